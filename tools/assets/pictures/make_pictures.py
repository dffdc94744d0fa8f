#!/usr/bin/python3
"""Draws the seven embedded pictures of isoline 2027 and writes them as baseline JPEG files.

    /usr/bin/python3 tools/assets/pictures/make_pictures.py [OUTPUT_DIR]

OUTPUT_DIR defaults to the repository's assets/ folder; the files are picture-0.jpg .. picture-6.jpg.
The output is deterministic: the same packages give the same bytes, and a test checks that the committed
pictures are what this script makes.

Every picture is drawn at SS times its size in floating point and box-filtered down, which gives clean
anti-aliased edges without any filter that depends on the drawing order.

Layout contract with the program (rows and columns of the 256 x 256 pictures):
  picture 0/1/2  logo, cut into three pieces that fly in separately:
                 rows 0-74 wordmark, rows 74-139 year and tagline, rows 141-255 x columns 62-189 emblem.
                 Every piece keeps clear of its band's edges (the texture repeats, and the cut is hard).
                 The wordmark's band is drawn from a little left of the frame's left edge, and the year's
                 rules run out to its right edge: both keep FRAME_MARGIN texels clear of those ends, so
                 that the logo stands inside the frame instead of touching it.
  picture 5/6    banner in rows 0-110; columns 48-50 of those rows are stretched into a long bar to the
                 banner's left, so the banner's left part is plain body with the same profile all along.
Alpha pictures (1 and 6) are grey: the program reads their green component, white being opaque.
"""

import os
import sys

import numpy as np
from PIL import Image, ImageDraw, ImageFont

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir))  # atomic_write
from atomic_write import atomic_output  # noqa: E402

SS = 4  # supersampling factor
# Double precision throughout: the last bits of vectorised maths may differ between processors, and
# only far below the 1/255 steps of the output can such a difference never move a byte.
F64 = np.float64
FONT_DIR = "/usr/share/fonts/truetype/dejavu"

# Palette (linear 0..1 sRGB values, picked by eye).
NAVY = (0.035, 0.060, 0.110)
INK = (0.020, 0.035, 0.070)
TEAL_PALE = (0.880, 1.000, 0.975)
TEAL = (0.250, 0.840, 0.800)
TEAL_DEEP = (0.060, 0.420, 0.560)
AMBER_PALE = (1.000, 0.900, 0.560)
AMBER = (1.000, 0.660, 0.220)
ORANGE = (0.950, 0.360, 0.150)
WHITE = (1.0, 1.0, 1.0)


def font(name, size):
    return ImageFont.truetype(os.path.join(FONT_DIR, name), size)


# ---------------------------------------------------------------------------------------------------
# Coverage masks: float arrays in 0..1 at supersampled resolution.

def text_mask(text, face, box, tracking=0.0, max_squeeze=1.0, align="center"):
    """Coverage of `text` fitted into box (x0, y0, x1, y1, in final pixels) of a 256-wide canvas.

    The text keeps its proportions unless it is too wide, in which case it is narrowed by at most
    `max_squeeze` (a factor below 1) before it is scaled down as a whole. `tracking` adds space between
    letters in ems. The ink's tight bounds, not the font's line box, are fitted, so caps fill the box.
    """
    size = 200
    f = font(face, size)
    advance = [f.getlength(c) for c in text]
    width = int(sum(advance) + tracking * size * (len(text) - 1) + size)
    img = Image.new("L", (width, size * 2), 0)
    draw = ImageDraw.Draw(img)
    x = size / 2
    for c, a in zip(text, advance):
        draw.text((x, size / 2), c, font=f, fill=255)
        x += a + tracking * size
    ink = img.crop(img.getbbox())
    return fit(ink, box, max_squeeze, align)


def fit(ink, box, max_squeeze=1.0, align="center"):
    x0, y0, x1, y1 = [v * SS for v in box]
    bw, bh = x1 - x0, y1 - y0
    iw, ih = ink.size
    scale = bh / ih
    sx = scale
    if iw * sx > bw:
        sx = max(bw / iw, scale * max_squeeze)
        if iw * sx > bw:  # still too wide: shrink the whole thing
            k = bw / (iw * sx)
            sx *= k
            scale *= k
    w, h = max(1, round(iw * sx)), max(1, round(ih * scale))
    small = ink.resize((w, h), Image.LANCZOS)
    ox = {"center": x0 + (bw - w) / 2, "left": x0, "right": x1 - w}[align]
    oy = y0 + (bh - h) / 2
    out = np.zeros((256 * SS, 256 * SS), F64)
    ox, oy = int(round(ox)), int(round(oy))
    out[oy:oy + h, ox:ox + w] = np.asarray(small, F64) / 255.0
    return np.clip(out, 0.0, 1.0)


def grid(size=256):
    """Pixel-centre coordinates in final pixels, at supersampled resolution."""
    n = size * SS
    c = (np.arange(n, dtype=F64) + 0.5) / SS
    return np.meshgrid(c, c)  # x, y


def smoothstep(e0, e1, x):
    t = np.clip((x - e0) / (e1 - e0), 0.0, 1.0)
    return t * t * (3.0 - 2.0 * t)


def blur(mask, radius):
    """Gaussian blur, radius in final pixels."""
    if mask.ndim == 3:
        return np.stack([blur(mask[..., i], radius) for i in range(mask.shape[2])], axis=2)
    sigma = radius * SS
    reach = int(np.ceil(3 * sigma))
    taps = np.exp(-0.5 * (np.arange(-reach, reach + 1) / sigma) ** 2)
    taps = (taps / taps.sum()).astype(F64)
    out = mask.astype(F64)
    for axis in (0, 1):
        padded = np.pad(out, [(reach, reach) if a == axis else (0, 0) for a in (0, 1)])
        n = out.shape[axis]
        acc = np.zeros_like(out)
        for k, w in enumerate(taps):
            acc += w * (padded[k:k + n] if axis == 0 else padded[:, k:k + n])
        out = acc
    return out


def dilate(mask, radius):
    """Rounded dilation by about `radius` final pixels, with a soft edge."""
    b = blur(np.clip(mask * 4.0, 0.0, 1.0), radius * 0.6)
    return smoothstep(0.08, 0.35, b)


def rect_mask(x0, y0, x1, y1):
    x, y = grid()
    return (smoothstep(x0 - 0.5, x0 + 0.5, x) * (1 - smoothstep(x1 - 0.5, x1 + 0.5, x))
            * smoothstep(y0 - 0.5, y0 + 0.5, y) * (1 - smoothstep(y1 - 0.5, y1 + 0.5, y)))


def rounded_rect_mask(x0, y0, x1, y1, r):
    x, y = grid()
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    hx, hy = (x1 - x0) / 2 - r, (y1 - y0) / 2 - r
    dx = np.maximum(np.abs(x - cx) - hx, 0)
    dy = np.maximum(np.abs(y - cy) - hy, 0)
    d = np.sqrt(dx * dx + dy * dy) - r
    return 1 - smoothstep(-0.5, 0.5, d)


# ---------------------------------------------------------------------------------------------------
# Colour helpers: images are float arrays (h, w, 3).

def canvas(colour, size=256):
    return np.ones((size * SS, size * SS, 3), F64) * np.array(colour, F64)


def vgradient(stops, y0, y1, size=256):
    """Vertical gradient between rows y0 and y1 (final pixels) through the given colour stops."""
    _, y = grid(size)
    t = np.clip((y - y0) / (y1 - y0), 0.0, 1.0)
    n = len(stops) - 1
    out = np.zeros(y.shape + (3,), F64)
    for i in range(n):
        a, b = np.array(stops[i], F64), np.array(stops[i + 1], F64)
        lo, hi = i / n, (i + 1) / n
        seg = ((t >= lo) & (t <= hi)) if i == n - 1 else ((t >= lo) & (t < hi))
        u = ((t - lo) * n)[..., None]
        out = np.where(seg[..., None], a + (b - a) * u, out)
    return out


def shift(mask, dx, dy):
    """Moves a mask by whole supersampled pixels (dx, dy in final pixels), filling with 0."""
    sx, sy = int(round(dx * SS)), int(round(dy * SS))
    out = np.zeros_like(mask)
    h, w = mask.shape
    out[max(sy, 0):h + min(sy, 0), max(sx, 0):w + min(sx, 0)] = \
        mask[max(-sy, 0):h - max(sy, 0), max(-sx, 0):w - max(sx, 0)]
    return out


def bevel(img, mask, depth=1.0, light=0.45, dark=0.35):
    """Lights the upper edges of a shape and darkens its lower edges, as if embossed."""
    top = np.clip(mask - shift(mask, 0, depth), 0, 1)
    bottom = np.clip(mask - shift(mask, 0, -depth), 0, 1)
    img = over(img, canvas(WHITE), top * light)
    return over(img, canvas(INK), bottom * dark)


def over(dst, colour, alpha):
    a = alpha[..., None]
    return dst * (1 - a) + colour * a


def finish(img):
    """Supersampled float RGB -> final 8-bit PIL image (box filter)."""
    h, w = img.shape[:2]
    img = img.reshape(h // SS, SS, w // SS, SS, 3).mean(axis=(1, 3))
    return Image.fromarray(np.clip(np.round(img * 255.0), 0, 255).astype(np.uint8), "RGB")


def finish_grey(mask):
    m = np.clip(mask, 0.0, 1.0)
    return finish(np.repeat(m[..., None], 3, axis=2))


def save(img, path, quality):
    with atomic_output(path) as f:  # never leave a half-written picture behind
        img.save(f, "JPEG", quality=quality, subsampling=0, optimize=True, progressive=False)


# ---------------------------------------------------------------------------------------------------
# Pictures 0, 1, 2: the logo.

WORD_BAND = (0, 74)
YEAR_BAND = (74, 139)
EMBLEM_BOX = (62, 141, 189, 255)  # x0, y0, x1, y1 (exclusive ends)
# The emblem is shown as a square 48 x 48 piece although it is 127 x 114 pixels, so a pixel is this much
# taller than wide on screen; circles are drawn as ellipses that come out round.
EMBLEM_PIXEL_ASPECT = (48 / 114) / (48 / 127)
OUTLINE = 2.6  # dark rim around every piece of the logo, pixels
# Texels between the logo and the frame's edges. The wordmark's band is flown in with its column 0
# about 7 pixels left of the frame (column 9 landed on pixel 0-2 and the 'I' touched the edge);
# starting the word at column 28 leaves about 20 pixels. The year band's rules end as far in.
FRAME_MARGIN = 28


def terrain(x, y):
    """A small invented landscape for the emblem: a main hill, a lower one and a spur, in the unit disc."""
    def hill(cx, cy, sx, sy, h):
        return h * np.exp(-(((x - cx) / sx) ** 2 + ((y - cy) / sy) ** 2))
    return (hill(-0.16, -0.10, 0.46, 0.40, 1.00) + hill(0.40, 0.30, 0.27, 0.25, 0.58)
            + hill(-0.38, 0.46, 0.30, 0.20, 0.26))


def logo_layers():
    """Returns (colour, piece coverage, glow source, per-band window) for the logo."""
    x, y = grid()
    img = canvas(NAVY)
    pieces = np.zeros(x.shape, F64)  # coverage of the coloured parts
    glow_src = np.zeros(x.shape + (3,), F64)

    # Wordmark: ISOLINE across the full width.
    word = text_mask("ISOLINE", "DejaVuSans-Bold.ttf", (FRAME_MARGIN, 12, 247, 62), tracking=0.04, max_squeeze=0.86)
    word_fill = vgradient([TEAL_PALE, TEAL, TEAL_DEEP], 12, 62)
    # A thin darker cut through the letters: one contour line of the name.
    cut = (np.abs(y - 44.5) < 0.9).astype(F64)
    word_fill = word_fill * (1 - 0.45 * cut[..., None])
    img = over(img, word_fill, word)
    img = bevel(img, word, 1.0)
    pieces = np.maximum(pieces, word)
    glow_src += word[..., None] * np.array(TEAL, F64)

    # Year and tagline.
    year = text_mask("2027", "DejaVuSans-Bold.ttf", (70, 80, 186, 113), tracking=0.03)
    year_fill = vgradient([AMBER_PALE, AMBER, ORANGE], 80, 113)
    img = over(img, year_fill, year)
    img = bevel(img, year, 1.0)
    pieces = np.maximum(pieces, year)
    glow_src += year[..., None] * np.array(AMBER, F64)
    # Symmetric about the year; the right one ends short of the frame's right edge.
    rules = np.maximum(rect_mask(FRAME_MARGIN + 2, 95.5, 62, 97.5), rect_mask(194, 95.5, 254 - FRAME_MARGIN, 97.5))
    img = over(img, canvas(TEAL), rules)
    pieces = np.maximum(pieces, rules)
    glow_src += rules[..., None] * np.array(TEAL, F64) * 0.6
    tag = text_mask("DEMOS \u00b7 MUSIC \u00b7 GRAPHICS", "DejaVuSans-Bold.ttf", (40, 121, 216, 130),
                    tracking=0.18)
    img = over(img, canvas(TEAL_PALE), tag)
    pieces = np.maximum(pieces, tag)
    glow_src += tag[..., None] * np.array(TEAL, F64) * 0.5

    # Emblem: contour lines of a small landscape inside a ring.
    ex0, ey0, ex1, ey1 = EMBLEM_BOX
    cx, cy = (ex0 + ex1) / 2, (ey0 + ey1) / 2
    rx = 55.0
    ry = rx / EMBLEM_PIXEL_ASPECT
    u, v = (x - cx) / rx, (y - cy) / ry
    r = np.sqrt(u * u + v * v)
    disc = 1 - smoothstep(1 - 0.5 / rx, 1 + 0.5 / rx, r)
    # inside of the disc: dark, lifted a little towards the middle
    inner = canvas(NAVY) + (1 - np.clip(r, 0, 1))[..., None] * np.array((0.03, 0.06, 0.08), F64)
    img = over(img, inner, disc)
    h = terrain(u, v)
    levels = 9.0
    f = h * levels
    gy, gx = np.gradient(f)
    grad = np.sqrt(gx * gx + gy * gy) * SS + 1e-6  # per final pixel
    dist = np.abs(f - np.round(f)) / grad  # distance to the nearest contour, final pixels
    line = (1 - smoothstep(0.35, 0.95, dist)) * (1 - smoothstep(0.70, 0.84, r))
    height = np.clip(h / 1.0, 0.0, 1.0)[..., None]
    line_colour = (np.array(TEAL_DEEP, F64) * (1 - height) + np.array(TEAL, F64) * height)
    hot = np.clip((height - 0.55) / 0.4, 0, 1)
    line_colour = line_colour * (1 - hot) + np.array(AMBER, F64) * hot
    img = over(img, line_colour, line * disc)
    ring = (smoothstep(0.925 - 1.0 / rx, 0.925, r) * (1 - smoothstep(0.965, 0.965 + 1.0 / rx, r)))
    # compass ticks just inside the ring, as on a map's bezel
    tick_len = smoothstep(0.80, 0.80 + 1.0 / rx, r)
    ticks = np.maximum(1 - smoothstep(0.5, 1.1, np.abs(u * rx)), 1 - smoothstep(0.5, 1.1, np.abs(v * ry)))
    ring = np.maximum(ring, ticks * tick_len * (r < 0.95))
    img = over(img, canvas(TEAL), ring)
    # the summit marker
    pu, pv = -0.18, -0.12
    dot = 1 - smoothstep(0.055 - 0.6 / rx, 0.055 + 0.6 / rx, np.sqrt((u - pu) ** 2 + (v - pv) ** 2))
    img = over(img, canvas(AMBER_PALE), dot)
    emblem = disc
    pieces = np.maximum(pieces, disc)
    glow_src += (line[..., None] * line_colour + ring[..., None] * np.array(TEAL, F64)
                 + dot[..., None] * np.array(AMBER, F64))

    # Window of each band, so nothing (glow included) reaches a band's edge.
    def band(y0, y1, x0=0, x1=256, m=3.0):
        return (smoothstep(y0, y0 + m, y) * (1 - smoothstep(y1 - m, y1, y))
                * smoothstep(x0, x0 + m, x) * (1 - smoothstep(x1 - m, x1, x)))
    window = np.maximum.reduce([band(*WORD_BAND), band(*YEAR_BAND),
                                band(ey0, ey1, ex0, ex1)])
    return img, pieces, glow_src, window, emblem


def logo_pictures():
    img, pieces, glow_src, window, emblem = logo_layers()
    mask = np.maximum(dilate(pieces, OUTLINE), emblem) * window
    colour = finish(img)
    alpha = finish_grey(blur(mask, 0.5) * window)
    glow = (blur(glow_src, 1.5) * 0.55 + blur(glow_src, 4.0) * 0.9) * window[..., None]
    glow = 1 - np.exp(-glow * 1.4)  # soft saturation keeps hues, never clips hard
    return colour, alpha, finish(glow)


# ---------------------------------------------------------------------------------------------------
# Picture 3: a tiny reflection map for the metallic glyph faces.

def sphere_map():
    """Chrome environment: sky over a dark horizon line over warm ground, seen in a ball.

    The glyph faces sample most of the square, their tops near the top rows and their feet near the
    bottom rows, so the picture is painted as a slightly bowed landscape over the whole square rather
    than as an exact mirror ball, whose rim would all be horizon."""
    n = 32
    c = (np.arange(n * SS, dtype=F64) + 0.5) / (n * SS) * 2 - 1
    sx, sy = np.meshgrid(c, c)  # -1..1, sy downwards
    rx, ry = sx, -sy
    elev = ry + 0.08 + 0.14 * sx * sx  # horizon a little below the middle, bowed like a ball
    # Sky: deep blue overhead, paling to almost white at the horizon, as chrome shows it.
    t = np.clip(elev, 0, 1)[..., None] ** 0.7
    sky = np.array((0.93, 0.97, 1.00), F64) * (1 - t) + np.array((0.30, 0.50, 0.78), F64) * t
    # Ground: dark right below the horizon, a warm bronze further down.
    g = np.clip(-elev, 0, 1)[..., None] ** 0.8
    ground = np.array((0.10, 0.08, 0.09), F64) * (1 - g) + np.array((0.72, 0.52, 0.34), F64) * g
    horizon = smoothstep(-0.05, 0.03, elev)[..., None]
    img = ground * (1 - horizon) + sky * horizon
    # soft highlight up and to the left
    d2 = (rx + 0.40) ** 2 + (ry - 0.55) ** 2
    img = img + np.exp(-d2 / 0.06)[..., None] * 0.45
    return finish(np.clip(img, 0, 1))


# ---------------------------------------------------------------------------------------------------
# Picture 4: dark brushed panel.

def hash_noise(w, h, seed):
    """Zero-mean noise in about -1..1 from an integer hash of (x, y, seed): fixed forever, unlike a
    library generator's stream."""
    y, x = np.mgrid[0:h, 0:w].astype(np.uint64)
    v = (x * np.uint64(0x9E3779B1) + y * np.uint64(0x85EBCA77) + np.uint64(seed)) & np.uint64(0xFFFFFFFF)
    for _ in range(3):
        v = (v ^ (v >> np.uint64(15))) * np.uint64(0x2C1B3C6D) & np.uint64(0xFFFFFFFF)
        v = (v ^ (v >> np.uint64(12))) * np.uint64(0x297A2D39) & np.uint64(0xFFFFFFFF)
    v = v ^ (v >> np.uint64(15))
    return (v.astype(F64) / 4294967295.0) * 2.0 - 1.0


def panel():
    """Dark brushed metal with fine scanlines; it wraps in both directions."""
    n = 64 * SS
    # brushed: per-texel noise smeared along x (with wrap-around), so every row has its own long grain
    noise = hash_noise(64, 64, 2027)
    streak = np.zeros_like(noise)
    for k in range(-12, 13):
        streak += np.roll(noise, k, axis=1) * (1 - abs(k) / 13)
    streak += 0.35 * noise  # a little fine grain on top
    streak /= np.abs(streak).max()
    streak = np.repeat(np.repeat(streak, SS, axis=0), SS, axis=1)
    x = (np.arange(n, dtype=F64) + 0.5) / SS
    y = (np.arange(n, dtype=F64) + 0.5) / SS
    scan = (np.floor(y) % 2 == 0).astype(F64)[:, None]  # every other row slightly darker
    base = np.array((0.090, 0.105, 0.130), F64)
    img = np.ones((n, n, 3), F64) * base
    img = img * (1 + 0.40 * streak[..., None]) * (1 - 0.16 * scan[..., None])
    # a faint diagonal sheen, periodic so the panel still wraps
    phase = (x[None, :] + y[:, None]) / 64.0 * 2 * np.pi
    img = img + ((0.5 + 0.5 * np.cos(phase)) ** 3)[..., None] * np.array((0.035, 0.045, 0.055), F64)
    return finish(np.clip(img, 0, 1))


# ---------------------------------------------------------------------------------------------------
# Pictures 5 and 6: the banner with the dates and the place.

BANNER_ROWS = (0, 110)
BANNER_BODY = (8, 102)  # rows of the ribbon body
BANNER_END = 246  # the pointed end's tip, column


def banner_pictures():
    x, y = grid()
    top, bottom = BANNER_BODY
    mid = (top + bottom) / 2
    # body: same vertical profile for every column up to the end, so the stretched bar matches
    img = vgradient([(0.10, 0.16, 0.26), NAVY, (0.025, 0.04, 0.075)], top, bottom)
    # Pointed end: the two slanted edges meet at BANNER_END. d is the distance inside the outline, in
    # pixels, so the amber border runs at the same inset along every edge.
    slope = 0.42
    slant = (BANNER_END - x - slope * np.abs(y - mid)) / np.sqrt(1 + slope * slope)
    d = np.minimum(np.minimum(y - top, bottom - y), slant)
    body = smoothstep(-0.5, 0.5, d)
    border = smoothstep(2.5, 3.5, d) * (1 - smoothstep(4.5, 5.5, d))
    img = over(img, canvas(AMBER), border)
    inside_y = smoothstep(top - 0.5, top + 0.5, y) * (1 - smoothstep(bottom - 0.5, bottom + 0.5, y))

    text_x0 = 60  # columns 0-55 (the bar's JPEG blocks) stay plain
    text_x1 = 214
    dates = text_mask("14\u201316 MAY 2027", "DejaVuSans-Bold.ttf", (text_x0, 22, text_x1, 47),
                      tracking=0.02, max_squeeze=0.85)
    img = over(img, vgradient([WHITE, TEAL_PALE], 22, 47), dates)
    sep = rect_mask(text_x0, 55, text_x1, 56.2)
    img = over(img, canvas(TEAL_DEEP), sep)
    place = text_mask("SALTMERE", "DejaVuSans-Bold.ttf", (text_x0, 64, text_x1, 88), tracking=0.22)
    img = over(img, vgradient([AMBER_PALE, AMBER], 64, 88), place)

    rows = smoothstep(BANNER_ROWS[0], BANNER_ROWS[0] + 2, y) * (1 - smoothstep(BANNER_ROWS[1] - 2, BANNER_ROWS[1], y))
    alpha = body * rows
    img = img * body[..., None] + canvas(NAVY) * (1 - body[..., None])
    return finish(img), finish_grey(alpha)


# ---------------------------------------------------------------------------------------------------

def main(argv):
    args = argv[1:]
    if args and args[0] in ("-h", "--help"):
        print(__doc__.strip())
        return 0
    if len(args) > 1 or (args and args[0].startswith("-")):
        print("make_pictures.py: expected at most one argument, the output folder (see --help)",
              file=sys.stderr)
        return 2
    here = os.path.dirname(os.path.abspath(__file__))
    out = args[0] if args else os.path.normpath(os.path.join(here, "..", "..", "..", "assets"))
    os.makedirs(out, exist_ok=True)
    logo, logo_alpha, logo_glow = logo_pictures()
    banner, banner_alpha = banner_pictures()
    pictures = [  # (image, JPEG quality)
        (logo, 80), (logo_alpha, 88), (logo_glow, 90), (sphere_map(), 92), (panel(), 92),
        (banner, 90), (banner_alpha, 88),
    ]
    for i, (img, quality) in enumerate(pictures):
        path = os.path.join(out, "picture-%d.jpg" % i)
        save(img, path, quality)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
