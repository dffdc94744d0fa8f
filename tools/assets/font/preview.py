#!/usr/bin/python3
"""Draws a glyph stream to a PNG for looking at: every glyph large with its triangle edges and
its box, a few lines set the way the text pages set them (advance = box right + 0.023), and the
same lines roughly as the production shows them: each glyph baked into a 32 x 32 atlas tile with
its relief rim, then drawn as a quad of about 90 pixels per unit over a dark background.
"""

import argparse
import os
import sys

from PIL import Image, ImageDraw

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir))  # atomic_write
from atomic_write import atomic_output  # noqa: E402

GLYPHS = "-abcdefghijklmnopqrstuvwxyz!/@:.0123456789"
SAMPLE = ["isoline 2027", "a three-day gathering for real-time", "graphics and music: demos, intros",
          "14-16 may 2027 @ the old grain silo", "www.isoline.example  orga@isoline.example",
          "jumpy quiz: fix byg! 0123456789 /:."]


def read_stream(data):
    """The 42 records as (points, triangles); raises ValueError on a malformed stream."""
    glyphs, pos = [], 0

    def take(count):
        nonlocal pos
        if pos + count > len(data):
            raise ValueError("the stream ends inside glyph %r" % GLYPHS[len(glyphs)])
        chunk = [b - 256 if b > 127 else b for b in data[pos:pos + count]]
        pos += count
        return chunk
    for char in GLYPHS:
        n, t = take(2)
        if n < 3 or t < 1:
            raise ValueError("glyph %r has %d vertices and %d triangles" % (char, n, t))
        xy = take(2 * n)
        points = [(xy[2 * k], xy[2 * k + 1]) for k in range(n)]
        idx = take(3 * t)
        tris = [tuple(idx[3 * k:3 * k + 3]) for k in range(t)]
        if any(not 0 <= i < n for i in idx):
            raise ValueError("glyph %r refers to a vertex it does not have" % char)
        glyphs.append((points, tris))
    if pos != len(data):
        raise ValueError("%d bytes after the last glyph" % (len(data) - pos))
    return glyphs


MARGIN = 0.03 * 255        # box margin around a glyph's extent
RIM = 0.025 * 255          # offset of the four relief copies
RIM_COPIES = (((RIM, RIM), (255, 255, 255)), ((-RIM, -RIM), (0, 0, 0)),
              ((-RIM, RIM), (128, 128, 128)), ((RIM, -RIM), (0, 0, 0)))


def bake_tile(points, tris):
    """The glyph's atlas tile: its box drawn into 128 x 128 pixels (as the 0.51 frustum does),
    the relief copies first and the face on top, reduced to 32 x 32 with coverage alpha."""
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    x0, x1 = min(xs) - MARGIN, max(xs) + MARGIN
    y0, y1 = min(ys) - MARGIN, max(ys) + MARGIN
    big = Image.new("RGB", (128, 128), (0, 255, 0))
    d = ImageDraw.Draw(big)

    def px(p, off):
        u = (p[0] + off[0] - (x0 + x1) / 2) / (x1 - x0)
        v = (p[1] + off[1] - (y0 + y1) / 2) / (y1 - y0)
        return (64 + u * 64 / 0.51, 64 - v * 64 / 0.51)
    for off, colour in RIM_COPIES + (((0, 0), None),):
        for tri in tris:
            corners = [px(points[i], off) for i in tri]
            if colour is None:  # the face: a light sky above a darker horizon, like the sphere map
                cy = sum(points[i][1] for i in tri) / 3
                level = int(150 + 90 * (cy - y0) / (y1 - y0))
                colour_face = (level, level, min(255, level + 25))
                d.polygon(corners, fill=colour_face)
            else:
                d.polygon(corners, fill=colour)
    tile = Image.new("RGBA", (32, 32))
    src = big.load()
    dst = tile.load()
    for by in range(32):
        for bx in range(32):
            total, count = [0, 0, 0], 0
            for yy in range(4):
                for xx in range(4):
                    r, g, b = src[bx * 4 + xx, by * 4 + yy]
                    if r == 0 and g == 255:
                        continue
                    total = [total[0] + r, total[1] + g, total[2] + b]
                    count += 1
            if count:
                dst[bx, by] = (total[0] // count, total[1] // count, total[2] // count, (255 * count) >> 4)
    return tile, (x0, y0, x1, y1)


def as_shown(glyphs, pixels_per_unit=90):
    tiles = [bake_tile(points, tris) for points, tris in glyphs]
    line_h = 0.45 * pixels_per_unit
    image = Image.new("RGBA", (2030, int(line_h * (len(SAMPLE) + 1)) + 20), (25, 35, 60, 255))
    for line_no, line in enumerate(SAMPLE):
        pen = 0.0
        base = 20 + (line_no + 1) * line_h
        for ch in line:
            if ch not in GLYPHS:
                pen += 0.2
                continue
            tile, (x0, y0, x1, y1) = tiles[GLYPHS.index(ch)]
            w = max(1, round((x1 - x0) / 255 * pixels_per_unit))
            h = max(1, round((y1 - y0) / 255 * pixels_per_unit))
            quad = tile.resize((w, h), Image.BILINEAR)
            left = round(10 + (pen + x0 / 255) * pixels_per_unit)
            top = round(base - y1 / 255 * pixels_per_unit)
            image.alpha_composite(quad, (left, top))
            pen += x1 / 255 + 0.023
    return image.convert("RGB")


def main():
    parser = argparse.ArgumentParser(description="Draw a glyph font stream to a PNG.")
    parser.add_argument("output", help="PNG file to write")
    parser.add_argument("--font", default=os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                       "..", "..", "..", "assets", "font.bin"),
                        help="glyph stream to draw (default: assets/font.bin of this repository)")
    args = parser.parse_args()
    try:
        with open(args.font, "rb") as f:
            glyphs = read_stream(f.read())
        image = draw(glyphs)
        with atomic_output(args.output) as f:
            image.save(f, "PNG")
    except (OSError, ValueError) as error:
        print("preview: %s" % error, file=sys.stderr)
        return 1
    return 0


def draw(glyphs):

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
    shown = as_shown(glyphs)
    final = Image.new("RGB", (image.width, image.height + shown.height), "white")
    final.paste(image, (0, 0))
    final.paste(shown, (0, image.height))
    return final


if __name__ == "__main__":
    sys.exit(main())
