"""Nudges the points a simplified glyph kept so that its edges straddle the outline.

Points picked from a curve make an inscribed polygon: every bowl comes out a little thin on the
outside and a little fat on the inside. Moving each point by a unit or two (integer steps) to
where the squared distances from the original outline points to its two edges are smallest
halves that error without adding a point. A move is taken only while the rings stay simple,
keep their orientation, stay apart, and the glyph's extent stays what it was (so baseline,
ascender and box do not move).
"""

from planar import cross, point_in_triangle_closed, ring_area2, segments_touch
from simplify import distance_to_segment

MAX_SHIFT = 2          # farthest a point may move from where it was picked, per axis
ROUNDS = 4             # passes over all points


def _span_error(dense, weights, start, end, a, b):
    """Sum of squared weighted distances from dense[start..end] (cyclic, inclusive) to a-b."""
    total = 0.0
    k = start
    while True:
        d = weights[k] * distance_to_segment(dense[k], a, b)
        total += d * d
        if k == end:
            return total
        k = (k + 1) % len(dense)


def _move_allowed(rings, r, j, target, extent):
    x0, y0, x1, y1 = extent
    if not (x0 <= target[0] <= x1 and y0 <= target[1] <= y1):
        return False
    ring = rings[r]
    n = len(ring)
    if any(target == p for other in rings for p in other):
        return False
    a, v, b = ring[j - 1], ring[j], ring[(j + 1) % n]
    moved = ring[:j] + [target] + ring[j + 1:]
    before, after = ring_area2(ring), ring_area2(moved)
    if after == 0 or (after > 0) != (before > 0):
        return False
    if cross(a, target, b) == 0:
        return False
    for s, other in enumerate(rings):
        m = len(other)
        for i in range(m):
            p, q = other[i], other[(i + 1) % m]
            if s == r and i in ((j - 1) % n, j):
                continue
            for end, new_edge in ((a, (a, target)), (b, (target, b))):
                shares = s == r and end in (p, q)
                if shares:
                    # a neighbouring edge may meet the new one only at their common end
                    far = q if p == end else p
                    near = new_edge[1] if new_edge[0] == end else new_edge[0]
                    if cross(end, far, near) == 0 and \
                            (far[0] - end[0]) * (near[0] - end[0]) + (far[1] - end[1]) * (near[1] - end[1]) > 0:
                        return False
                    continue
                if segments_touch(new_edge[0], new_edge[1], p, q):
                    return False
        for i, p in enumerate(other):
            if s == r and i in ((j - 1) % n, j, (j + 1) % n):
                continue
            for tri in ((a, v, target), (v, b, target)):
                if cross(*tri) != 0 and point_in_triangle_closed(p, *tri):
                    return False
    return True


def fit(contours, rings, kept):
    """contours: the dense outline as (points, weights) pairs; rings: the simplified rings;
    kept[r][j] is the index in contours[r] that rings[r][j] was picked from.
    Returns new rings with the same point counts."""
    rings = [list(r) for r in rings]
    xs = [p[0] for c, _ in contours for p in c]
    ys = [p[1] for c, _ in contours for p in c]
    extent = (min(xs), min(ys), max(xs), max(ys))
    for _ in range(ROUNDS):
        moved_any = False
        for r, ring in enumerate(rings):
            dense, weights = contours[r]
            n = len(ring)
            for j in range(n):
                ka, kv, kb = kept[r][j - 1], kept[r][j], kept[r][(j + 1) % n]
                home = dense[kv]
                a, b = ring[j - 1], ring[(j + 1) % n]

                def error(p):
                    return (_span_error(dense, weights, ka, kv, a, p)
                            + _span_error(dense, weights, kv, kb, p, b))
                best, best_error = ring[j], error(ring[j])
                for dx in range(-MAX_SHIFT, MAX_SHIFT + 1):
                    for dy in range(-MAX_SHIFT, MAX_SHIFT + 1):
                        target = (home[0] + dx, home[1] + dy)
                        if target == best:
                            continue
                        e = error(target)
                        if e < best_error - 1e-9 and _move_allowed(rings, r, j, target, extent):
                            best, best_error = target, e
                if best != ring[j]:
                    ring[j] = best
                    moved_any = True
        if not moved_any:
            break
    return rings
