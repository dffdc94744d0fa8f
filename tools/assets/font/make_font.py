#!/usr/bin/python3
"""Makes assets/font.bin: the 42 glyph shapes as a stream of triangle records.

The outlines come from League Spartan SemiBold (SIL Open Font License 1.1, see LICENSE-font.txt;
Debian package fonts-league-spartan), a geometric sans. Each glyph is flattened, scaled so
that the baseline sits at y = 24, ascenders at y = 112 and the deepest descender at y = 0,
simplified to a few dozen points and cut into clockwise triangles.

The semi-bold weight rather than the bold one: the atlas bakes every glyph with a relief rim of
0.025 units on each diagonal, which adds about a third of a stem's weight and closed the small
counters (e, a, @) of the bold cut at the size the text pages show.

Record per glyph, in the order of GLYPHS: n (signed byte, vertex count), t (signed byte,
triangle count), n pairs of signed bytes (x, y) in 1/255 units, 3t signed bytes of vertex
numbers within the glyph. Same inputs, same bytes.
"""

import argparse
import os
import sys

from fontTools.ttLib import TTLibError

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir))  # atomic_write

from atomic_write import write_atomically  # noqa: E402
from fit import fit  # noqa: E402
from outline import FontOutlines  # noqa: E402
from planar import cross, triangles_overlap  # noqa: E402
from simplify import simplify  # noqa: E402
from triangulate import inked_area2, triangulate  # noqa: E402

GLYPHS = "-abcdefghijklmnopqrstuvwxyz!/@:.0123456789"
MAX_VERTICES = 48           # the program reserves 52 slots per glyph; keep a margin
TOLERANCE = 1.6             # largest outline error in 1/255 units where the budget allows
DEFAULT_FONT = "/usr/share/fonts/opentype/league-spartan/LeagueSpartan-SemiBold.otf"
REPO = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", ".."))


def build_glyph(outlines, char, tolerance):
    contours = outlines.contours(char)
    rings, kept = simplify(contours, tolerance, MAX_VERTICES)
    rings = fit(contours, rings, kept)
    points, triangles = triangulate(rings)
    check_glyph(char, rings, points, triangles)
    return points, triangles


def check_glyph(char, rings, points, triangles):
    """The triangles must tile the outline exactly: all clockwise and non-degenerate, pairwise
    free of overlap, every vertex used, no vertex inside another triangle's edge, and their
    areas adding up to the outline's area."""
    def fail(why):
        raise ValueError("glyph %r: %s" % (char, why))
    if not 3 <= len(points) <= MAX_VERTICES:
        fail("%d vertices" % len(points))
    if any(not -128 <= v <= 127 for p in points for v in p):
        fail("coordinate outside a signed byte")
    corners = [tuple(points[i] for i in t) for t in triangles]
    if any(cross(*c) >= 0 for c in corners):
        fail("triangle not clockwise or degenerate")
    for i in range(len(corners)):
        for j in range(i + 1, len(corners)):
            if triangles_overlap(corners[i], corners[j]):
                fail("triangles %d and %d overlap" % (i, j))
    if {i for t in triangles for i in t} != set(range(len(points))):
        fail("unused vertex")
    for c in corners:
        for k in range(3):
            a, b = c[k], c[(k + 1) % 3]
            for p in points:
                if p not in (a, b) and cross(a, b, p) == 0 and \
                        min(a[0], b[0]) <= p[0] <= max(a[0], b[0]) and min(a[1], b[1]) <= p[1] <= max(a[1], b[1]):
                    fail("vertex %r inside an edge" % (p,))
    covered = -sum(cross(*c) for c in corners)
    outline = inked_area2(rings)
    if covered != outline:
        fail("triangles cover %d, outline %d (twice the area)" % (covered, outline))


def encode(glyphs):
    out = bytearray()
    for points, triangles in glyphs:
        out += bytes([len(points), len(triangles)])
        for x, y in points:
            out += bytes([x & 0xFF, y & 0xFF])
        for t in triangles:
            out += bytes(t)
    return bytes(out)


def main():
    parser = argparse.ArgumentParser(description="Make the glyph font stream (assets/font.bin).")
    parser.add_argument("--output", default=os.path.join(REPO, "assets", "font.bin"),
                        help="file to write (default: assets/font.bin of this repository)")
    parser.add_argument("--font", default=DEFAULT_FONT, help="OpenType font to read the outlines from")
    parser.add_argument("--tolerance", type=float, default=TOLERANCE,
                        help="largest outline error in 1/255 units (default %(default)s)")
    parser.add_argument("--verbose", action="store_true", help="print each glyph's counts")
    args = parser.parse_args()
    try:
        outlines = FontOutlines(args.font, GLYPHS)
        glyphs = []
        for char in GLYPHS:
            points, triangles = build_glyph(outlines, char, args.tolerance)
            glyphs.append((points, triangles))
            if args.verbose:
                xs = [p[0] for p in points]
                ys = [p[1] for p in points]
                print("%s  %2d vertices %2d triangles  x %4d..%4d  y %4d..%4d"
                      % (char, len(points), len(triangles), min(xs), max(xs), min(ys), max(ys)))
        data = encode(glyphs)
        write_atomically(args.output, data)
    except (OSError, ValueError, KeyError, TTLibError) as error:
        print("make_font: %s" % error, file=sys.stderr)
        return 1
    if args.verbose:
        print("%d bytes, %d triangles" % (len(data), sum(len(t) for _, t in glyphs)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
