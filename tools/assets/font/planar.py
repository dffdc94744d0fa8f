"""Exact integer predicates on points (x, y) with y upwards."""


def cross(o, a, b):
    """Twice the signed area of triangle o, a, b: > 0 counter-clockwise, < 0 clockwise."""
    return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])


def ring_area2(ring):
    """Twice the signed area of a closed ring: > 0 when counter-clockwise."""
    total = 0
    for i, p in enumerate(ring):
        q = ring[(i + 1) % len(ring)]
        total += p[0] * q[1] - q[0] * p[1]
    return total


def _on_segment(p, a, b):
    return min(a[0], b[0]) <= p[0] <= max(a[0], b[0]) and min(a[1], b[1]) <= p[1] <= max(a[1], b[1])


def segments_touch(a, b, c, d):
    """True when closed segments a-b and c-d share any point."""
    d1, d2 = cross(c, d, a), cross(c, d, b)
    d3, d4 = cross(a, b, c), cross(a, b, d)
    if ((d1 > 0 and d2 < 0) or (d1 < 0 and d2 > 0)) and ((d3 > 0 and d4 < 0) or (d3 < 0 and d4 > 0)):
        return True
    return ((d1 == 0 and _on_segment(a, c, d)) or (d2 == 0 and _on_segment(b, c, d)) or
            (d3 == 0 and _on_segment(c, a, b)) or (d4 == 0 and _on_segment(d, a, b)))


def point_in_ring(p, ring):
    """Even-odd test for a point not on the ring's boundary."""
    inside = False
    for i, a in enumerate(ring):
        b = ring[i - 1]
        if (a[1] > p[1]) != (b[1] > p[1]):
            # x of the crossing compared with p[0], kept in integers
            lhs = (p[0] - a[0]) * (b[1] - a[1])
            rhs = (b[0] - a[0]) * (p[1] - a[1])
            if (b[1] - a[1]) > 0:
                if lhs < rhs:
                    inside = not inside
            elif lhs > rhs:
                inside = not inside
    return inside


def point_in_triangle_closed(p, a, b, c):
    """p inside or on triangle a, b, c (any orientation, non-degenerate)."""
    d1, d2, d3 = cross(a, b, p), cross(b, c, p), cross(c, a, p)
    has_neg = d1 < 0 or d2 < 0 or d3 < 0
    has_pos = d1 > 0 or d2 > 0 or d3 > 0
    return not (has_neg and has_pos)


def triangles_overlap(t, u):
    """True when the interiors of two non-degenerate triangles intersect.

    Two convex shapes with disjoint interiors are separated by a line through one of their
    edges, so testing the six edge lines is enough; touching along an edge is not overlap."""
    for tri, other in ((t, u), (u, t)):
        sign = 1 if cross(*tri) > 0 else -1
        for i in range(3):
            a, b = tri[i], tri[(i + 1) % 3]
            if all(sign * cross(a, b, p) <= 0 for p in other):
                return False
    return True
