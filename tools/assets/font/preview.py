#!/usr/bin/python3
"""Draws a glyph stream to a PNG for looking at: every glyph large with its triangle edges and
its box, then a few lines set the way the text pages set them (advance = box right + 0.023).

    preview.py [FONT.BIN] OUT.png
"""

import os
import sys

from PIL import Image, ImageDraw

GLYPHS = "-abcdefghijklmnopqrstuvwxyz!/@:.0123456789"
SAMPLE = ["isoline 2027", "a three-day gathering for real-time", "graphics and music: demos, intros",
          "14-16 may 2027 @ the old grain silo", "www.isoline.example  orga@isoline.example",
          "jumpy quiz: fix byg! 0123456789 /:."]


def read_stream(data):
    glyphs, pos = [], 0

    def signed(b):
        return b - 256 if b > 127 else b
    for _ in GLYPHS:
        n, t = data[pos], data[pos + 1]
        pos += 2
        points = [(signed(data[pos + 2 * k]), signed(data[pos + 2 * k + 1])) for k in range(n)]
        pos += 2 * n
        tris = [tuple(data[pos + 3 * k + j] for j in range(3)) for k in range(t)]
        pos += 3 * t
        glyphs.append((points, tris))
    if pos != len(data):
        raise ValueError("%d bytes left over" % (len(data) - pos))
    return glyphs


def main():
    args = sys.argv[1:]
    if len(args) == 1:
        args.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..",
                                    "assets", "font.bin"))
    if len(args) != 2 or args[0] in ("-h", "--help"):
        print(__doc__.strip())
        return 0 if args and args[0] in ("-h", "--help") else 2
    with open(args[0], "rb") as f:
        glyphs = read_stream(f.read())

    scale, cell_w, cell_h, per_row = 2, 290, 290, 7
    rows = (len(glyphs) + per_row - 1) // per_row
    text_scale = 0.55
    text_h = int(len(SAMPLE) * 0.45 * 255 * text_scale) + 40
    image = Image.new("RGB", (cell_w * per_row, cell_h * rows + text_h), "white")
    draw = ImageDraw.Draw(image)
    for g, (points, tris) in enumerate(glyphs):
        ox = (g % per_row) * cell_w + 60
        oy = (g // per_row) * cell_h + 255

        def at(p):
            return (ox + p[0] * scale, oy - p[1] * scale)
        for y in (0, 24, 112):
            draw.line([at((-25, y)), at((115, y))], fill=(200, 220, 255))
        for tri in tris:
            corners = [at(points[i]) for i in tri]
            draw.polygon(corners, fill=(30, 30, 30), outline=(240, 120, 0))
        xs = [p[0] for p in points]
        draw.text((ox - 50, oy - 250), "%s  n%d t%d" % (GLYPHS[g], len(points), len(tris)),
                  fill=(0, 0, 160))
        draw.line([at((max(xs), 0)), at((max(xs), 115))], fill=(255, 180, 180))

    # lines set like a text page: a space is 0.2, each glyph advances by its box's right + 0.023
    top = cell_h * rows + 10
    for line_no, line in enumerate(SAMPLE):
        pen = 0.0
        base = top + (line_no + 1) * 0.45 * 255 * text_scale
        for ch in line:
            if ch not in GLYPHS:
                pen += 0.2
                continue
            points, tris = glyphs[GLYPHS.index(ch)]
            x1 = max(p[0] for p in points) / 255 + 0.03
            for tri in tris:
                corners = [(10 + (pen * 255 + points[i][0]) * text_scale,
                            base - points[i][1] * text_scale) for i in tri]
                draw.polygon(corners, fill=(0, 0, 0))
            pen += x1 + 0.023
        draw.text((10 + pen * 255 * text_scale + 10, base - 30), "%.2f" % pen, fill=(200, 0, 0))
    image.save(args[1])
    return 0


if __name__ == "__main__":
    sys.exit(main())
