"""Drops contour points of a glyph while its outline stays within a tolerance.

Greedy: the point whose removal moves the outline least (the largest weighted distance from any
of the original points it stood for to the new straight edge) goes first, over all contours of the glyph
at once, so that one tolerance gives every glyph the same finish. A removal is refused when the
new edge would touch another edge, swallow a point of another contour, or flip or flatten its
contour, so the result stays a set of simple, properly nested rings.
"""

import math

from planar import cross, point_in_triangle_closed, ring_area2, segments_touch


def distance_to_segment(p, a, b):
    ax, ay = b[0] - a[0], b[1] - a[1]
    px, py = p[0] - a[0], p[1] - a[1]
    length2 = ax * ax + ay * ay
    if length2 == 0:
        return math.hypot(px, py)
    t = max(0.0, min(1.0, (px * ax + py * ay) / length2))
    return math.hypot(px - t * ax, py - t * ay)


class _Ring:
    def __init__(self, points, weights):
        self.dense = points          # every original point, in order
        self.weights = weights       # how much a drift from each of them counts
        self.kept = list(range(len(points)))  # indices into dense, in order

    def points(self):
        return [self.dense[k] for k in self.kept]

    def removal_cost(self, j):
        """Outline error if kept point j goes."""
        n = len(self.kept)
        a, b = self.kept[j - 1], self.kept[(j + 1) % n]
        pa, pb = self.dense[a], self.dense[b]
        worst = 0.0
        k = (a + 1) % len(self.dense)
        while k != b:
            worst = max(worst, self.weights[k] * distance_to_segment(self.dense[k], pa, pb))
            k = (k + 1) % len(self.dense)
        return worst


def _removal_allowed(rings, r, j):
    ring = rings[r]
    n = len(ring.kept)
    if n <= 3:
        return False
    pts = ring.points()
    a, v, b = pts[j - 1], pts[j], pts[(j + 1) % n]
    after = pts[:j] + pts[j + 1:]
    before_area = ring_area2(pts)
    after_area = ring_area2(after)
    if after_area == 0 or (after_area > 0) != (before_area > 0):
        return False
    for s, other in enumerate(rings):
        opts = other.points()
        m = len(opts)
        for i in range(m):
            p, q = opts[i], opts[(i + 1) % m]
            if s == r:
                # skip the two edges being replaced and the ones sharing an end with the new edge
                if i in ((j - 1) % n, j) or (i + 1) % n == (j - 1) % n or i == (j + 1) % n:
                    continue
            if segments_touch(a, b, p, q):
                return False
        for i, p in enumerate(opts):
            if s == r and i in ((j - 1) % n, j, (j + 1) % n):
                continue
            if cross(a, v, b) != 0 and point_in_triangle_closed(p, a, v, b):
                return False
    # the new edge must not run back along its neighbours
    if n >= 4:
        pp, nn = pts[j - 2], pts[(j + 2) % n]
        if cross(pp, a, b) == 0 and (b[0] - a[0]) * (a[0] - pp[0]) + (b[1] - a[1]) * (a[1] - pp[1]) <= 0:
            return False
        if cross(a, b, nn) == 0 and (b[0] - a[0]) * (nn[0] - b[0]) + (b[1] - a[1]) * (nn[1] - b[1]) <= 0:
            return False
    return True


def simplify(contours, tolerance, max_vertices):
    """contours: (points, weights) pairs, the dense outline. Returns rings of at most
    max_vertices points in all, each within tolerance of its outline where the budget allows,
    and for each ring the indices of its points in its contour; raises when the budget cannot
    be met."""
    rings = [_Ring(points, weights) for points, weights in contours]
    costs = [[ring.removal_cost(j) for j in range(len(ring.kept))] for ring in rings]
    while True:
        total = sum(len(r.kept) for r in rings)
        order = sorted((costs[r][j], r, j) for r in range(len(rings)) for j in range(len(rings[r].kept)))
        chosen = None
        for cost, r, j in order:
            if cost > tolerance and total <= max_vertices:
                break
            if _removal_allowed(rings, r, j):
                chosen = (r, j)
                break
        if chosen is None:
            if total > max_vertices:
                raise ValueError("cannot reach %d vertices" % max_vertices)
            return [ring.points() for ring in rings], [list(ring.kept) for ring in rings]
        r, j = chosen
        ring = rings[r]
        del ring.kept[j]
        del costs[r][j]
        n = len(ring.kept)
        for k in ((j - 1) % n, j % n):
            costs[r][k] = ring.removal_cost(k)
