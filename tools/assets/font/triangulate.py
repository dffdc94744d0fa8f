"""Triangulates a glyph: simple rings, outer ones with their holes, into clockwise triangles.

Each hole is joined to its outer ring by a bridge (a cut of zero width whose two ends appear
twice in the walk), the walk is cut into ears, always the best-shaped ear first, and interior
edges are then flipped until no triangle has a neighbour's far corner inside its circumcircle
(edges of the outline never flip). The result tiles the glyph exactly: no gaps, no overlaps.
"""

import math

from planar import cross, point_in_ring, point_in_triangle_closed, ring_area2, segments_touch


def _nesting(rings):
    """Parent ring index (or None) of every ring: its smallest container."""
    parents = []
    for i, ring in enumerate(rings):
        best = None
        for j, other in enumerate(rings):
            if i != j and point_in_ring(ring[0], other):
                if best is None or abs(ring_area2(other)) < abs(ring_area2(rings[best])):
                    best = j
        parents.append(best)
    return parents


def _depth(parents, i):
    d = 0
    while parents[i] is not None:
        i = parents[i]
        d += 1
    return d


def _bridge(walk, points, hole, blockers, used):
    """Splices hole (vertex indices, clockwise) into walk (counter-clockwise) by the shortest
    bridge that crosses no edge of blockers (lists of index rings)."""
    candidates = []
    for hi in hole:
        for wpos, wi in enumerate(walk):
            if wi in used:
                continue
            h, w = points[hi], points[wi]
            candidates.append(((h[0] - w[0]) ** 2 + (h[1] - w[1]) ** 2, hi, wpos))
    candidates.sort()
    for _, hi, wpos in candidates:
        wi = walk[wpos]
        h, w = points[hi], points[wi]
        clear = True
        for ring in blockers:
            for k, a in enumerate(ring):
                b = ring[(k + 1) % len(ring)]
                if hi in (a, b) or wi in (a, b):
                    # an edge at either end only matters if the bridge runs along it
                    end = h if hi in (a, b) else w
                    far = points[b] if points[a] == end else points[a]
                    if cross(h, w, far) == 0 and min(h[0], w[0]) <= far[0] <= max(h[0], w[0]) \
                            and min(h[1], w[1]) <= far[1] <= max(h[1], w[1]):
                        clear = False
                        break
                    continue
                if segments_touch(h, w, points[a], points[b]):
                    clear = False
                    break
            if not clear:
                break
        if not clear:
            continue
        # the bridge must leave w into the walk's interior: inside the angle at w
        prev_pt, next_pt = points[walk[wpos - 1]], points[walk[(wpos + 1) % len(walk)]]
        if not _inside_angle(prev_pt, w, next_pt, h):
            continue
        hpos = hole.index(hi)
        loop = hole[hpos:] + hole[:hpos] + [hi]
        used.update((hi, wi))
        return walk[:wpos + 1] + loop + walk[wpos:]
    raise ValueError("no bridge found for a hole")


def _inside_angle(prev_pt, at, next_pt, target):
    """target lies strictly inside the interior angle at `at` of a counter-clockwise walk."""
    if cross(prev_pt, at, next_pt) > 0:  # convex corner
        return cross(prev_pt, at, target) > 0 and cross(at, next_pt, target) > 0
    return not (cross(prev_pt, at, target) <= 0 and cross(at, next_pt, target) <= 0)


def _min_angle(a, b, c):
    def angle(p, q, r):
        v1 = (q[0] - p[0], q[1] - p[1])
        v2 = (r[0] - p[0], r[1] - p[1])
        return abs(math.atan2(v1[0] * v2[1] - v1[1] * v2[0], v1[0] * v2[0] + v1[1] * v2[1]))
    return min(angle(a, b, c), angle(b, c, a), angle(c, a, b))


def _clip_ears(walk, points):
    """Counter-clockwise triangles of a weakly simple counter-clockwise walk."""
    walk = list(walk)
    triangles = []
    while len(walk) > 3:
        best = None
        n = len(walk)
        for k in range(n):
            ia, ib, ic = walk[k - 1], walk[k], walk[(k + 1) % n]
            a, b, c = points[ia], points[ib], points[ic]
            if cross(a, b, c) <= 0:
                continue
            blocked = False
            for m in range(n):
                im = walk[m]
                if im in (ia, ib, ic):
                    continue
                if point_in_triangle_closed(points[im], a, b, c):
                    blocked = True
                    break
            if blocked:
                continue
            quality = _min_angle(a, b, c)
            if best is None or quality > best[0]:
                best = (quality, k)
        if best is None:
            raise ValueError("ear clipping found no ear")
        k = best[1]
        triangles.append((walk[k - 1], walk[k], walk[(k + 1) % n]))
        del walk[k]
    if cross(*(points[i] for i in walk)) > 0:
        triangles.append(tuple(walk))
    return triangles


def _in_circle(a, b, c, d):
    """> 0 when d lies inside the circumcircle of counter-clockwise a, b, c."""
    rows = [(p[0] - d[0], p[1] - d[1]) for p in (a, b, c)]
    m = [(x, y, x * x + y * y) for x, y in rows]
    return (m[0][0] * (m[1][1] * m[2][2] - m[2][1] * m[1][2])
            - m[0][1] * (m[1][0] * m[2][2] - m[2][0] * m[1][2])
            + m[0][2] * (m[1][0] * m[2][1] - m[2][0] * m[1][1]))


def _flip_edges(triangles, points, fixed):
    triangles = [list(t) for t in triangles]
    for _ in range(10000):
        owner = {}
        for ti, t in enumerate(triangles):
            for k in range(3):
                owner[(t[k], t[(k + 1) % 3])] = ti
        flipped = False
        for (a, b), ti in sorted(owner.items()):
            if frozenset((a, b)) in fixed or (b, a) not in owner:
                continue
            tj = owner[(b, a)]
            t, u = triangles[ti], triangles[tj]
            c = next(v for v in t if v not in (a, b))
            d = next(v for v in u if v not in (a, b))
            pa, pb, pc, pd = (points[i] for i in (a, b, c, d))
            # t = (a, b, c) and u = (b, a, d), both counter-clockwise; flip to (c, d, b), (d, c, a)
            if _in_circle(pa, pb, pc, pd) <= 0:
                continue
            if cross(pc, pd, pb) <= 0 or cross(pd, pc, pa) <= 0:
                continue
            triangles[ti] = [c, d, b]
            triangles[tj] = [d, c, a]
            flipped = True
            break
        if not flipped:
            return [tuple(t) for t in triangles]
    raise ValueError("edge flipping did not settle")


def inked_area2(rings):
    """Twice the area the rings enclose: outer rings count, holes (odd depth) subtract."""
    parents = _nesting(rings)
    return sum(abs(ring_area2(r)) * (-1) ** _depth(parents, i) for i, r in enumerate(rings))


def triangulate(rings):
    """Vertices (list of points) and clockwise triangles (index triples) covering the rings."""
    points = []
    index = {}
    ring_indices = []
    for ring in rings:
        idx = []
        for p in ring:
            if p not in index:
                index[p] = len(points)
                points.append(p)
            idx.append(index[p])
        ring_indices.append(idx)

    parents = _nesting(rings)
    fixed = set()
    for idx in ring_indices:
        for k in range(len(idx)):
            fixed.add(frozenset((idx[k], idx[k - 1])))

    triangles = []
    for i, ring in enumerate(rings):
        if _depth(parents, i) % 2:
            continue
        outer = ring_indices[i] if ring_area2(ring) > 0 else ring_indices[i][::-1]
        holes = []
        for j, hole_ring in enumerate(rings):
            if parents[j] == i:
                holes.append(ring_indices[j] if ring_area2(hole_ring) < 0 else ring_indices[j][::-1])
        walk = outer
        used = set()
        pending = sorted(holes, key=lambda h: -max(points[v][0] for v in h))
        while pending:
            hole = pending.pop(0)
            # earlier bridges are edges of the walk, so later ones cannot cross them
            walk = _bridge(walk, points, hole, [walk, hole] + pending, used)
        triangles.extend(_clip_ears(walk, points))

    triangles = _flip_edges(triangles, points, fixed)
    clockwise = [(a, c, b) for a, b, c in triangles]
    return points, clockwise
