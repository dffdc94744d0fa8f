"""Glyph outlines from an OpenType font, flattened into integer contours.

Output units are those of the glyph stream: 1/255, baseline at y = 24, ascenders at y = 112,
the deepest descender at y = 0. Curves are cut into many short segments here; the simplifier
decides later which of the points survive.
"""

from fontTools.pens.basePen import BasePen
from fontTools.ttLib import TTFont

BASELINE = 24          # output y of the font's baseline
ASCENDER_TOP = 112     # output y of the tallest glyph of the set
DESCENDER_BOTTOM = 0   # output y of the deepest descender
CURVE_STEPS = 24       # straight pieces per Bezier segment before simplification
STRAIGHT_MIN = 100     # font units: a straight piece at least this long is a stem or a bar
STRAIGHT_WEIGHT = 2.0  # its ends may drift half as far as curve points


class _FlatteningPen(BasePen):
    """Collects closed contours as lists of (x, y, weight) in font units; the ends of long
    straight pieces weigh more, so that stems and bars stay straight when points go."""

    def __init__(self, glyph_set):
        super().__init__(glyph_set)
        self.contours = []
        self._current = None

    def _moveTo(self, pt):
        self._current = [(pt[0], pt[1], 1.0)]

    def _lineTo(self, pt):
        p0 = self._current[-1]
        if abs(pt[0] - p0[0]) + abs(pt[1] - p0[1]) >= STRAIGHT_MIN:
            self._current[-1] = (p0[0], p0[1], STRAIGHT_WEIGHT)
            self._current.append((pt[0], pt[1], STRAIGHT_WEIGHT))
        else:
            self._current.append((pt[0], pt[1], 1.0))

    def _curveToOne(self, p1, p2, p3):
        p0 = self._current[-1]
        for k in range(1, CURVE_STEPS + 1):
            t = k / CURVE_STEPS
            u = 1.0 - t
            a, b, c, d = u * u * u, 3 * u * u * t, 3 * u * t * t, t * t * t
            self._current.append((a * p0[0] + b * p1[0] + c * p2[0] + d * p3[0],
                                  a * p0[1] + b * p1[1] + c * p2[1] + d * p3[1], 1.0))

    def _qCurveToOne(self, p1, p2):
        p0 = self._current[-1]
        for k in range(1, CURVE_STEPS + 1):
            t = k / CURVE_STEPS
            u = 1.0 - t
            self._current.append((u * u * p0[0] + 2 * u * t * p1[0] + t * t * p2[0],
                                  u * u * p0[1] + 2 * u * t * p1[1] + t * t * p2[1], 1.0))

    def _closePath(self):
        if self._current and len(self._current) > 1:
            # the closing piece back to the start is a line too
            self._lineTo(self._current[0][:2])
        if self._current and len(self._current) > 2:
            self.contours.append(self._current)
        self._current = None

    _endPath = _closePath


def _remove_spikes(points, weights):
    """Drops points where the outline runs out along a line and straight back (a curve ending
    tangent to a stem it then retraces): such a spike encloses nothing, but its points would
    sit inside the stem's edge and split it."""
    i = 0
    while len(points) >= 3 and i < len(points):
        a, v, b = points[i - 1], points[i], points[(i + 1) % len(points)]
        turn = (v[0] - a[0]) * (b[1] - v[1]) - (v[1] - a[1]) * (b[0] - v[0])
        back = (v[0] - a[0]) * (b[0] - v[0]) + (v[1] - a[1]) * (b[1] - v[1])
        if a == v or (turn == 0 and back < 0):
            # drop v, then look again at the corner before it, which may now be a spike
            weights[i - 1] = max(weights[i - 1], weights[i])
            del points[i]
            del weights[i]
            i = max(i - 1, 0)
        else:
            i += 1


class FontOutlines:
    """Reads glyphs of one font and maps them into glyph-stream units."""

    def __init__(self, path, charset):
        self.font = TTFont(path)
        self.glyph_set = self.font.getGlyphSet()
        self.cmap = self.font.getBestCmap()
        top = max(self._bounds(charset)[3], 1)
        bottom = min(self._bounds(charset)[1], -1)
        self.scale = (ASCENDER_TOP - BASELINE) / top
        # Descenders are squeezed a little so that the deepest one lands on y = 0 exactly.
        self.descender_scale = (BASELINE - DESCENDER_BOTTOM) / -bottom

    def _raw(self, char):
        pen = _FlatteningPen(self.glyph_set)
        self.glyph_set[self.cmap[ord(char)]].draw(pen)
        return pen.contours

    def _bounds(self, chars):
        points = [p for ch in chars for c in self._raw(ch) for p in c]
        xs = [p[0] for p in points]
        ys = [p[1] for p in points]
        return min(xs), min(ys), max(xs), max(ys)

    def contours(self, char):
        """Integer contours of one glyph, each a (points, weights) pair, around the font's own
        origin, so the ink starts at the font's left side bearing (the hook of "j" reaches left
        of the pen). The text pages advance by the ink's right edge plus a fixed gap, so the
        right bearing plays no part."""
        result = []
        for contour in self._raw(char):
            points, weights = [], []
            for x, y, w in contour:
                ys = self.scale if y >= 0 else self.descender_scale
                q = (round(x * self.scale), round(BASELINE + y * ys))
                if points and points[-1] == q:
                    weights[-1] = max(weights[-1], w)
                else:
                    points.append(q)
                    weights.append(w)
            while len(points) > 1 and points[0] == points[-1]:
                points.pop()
                weights[0] = max(weights[0], weights.pop())
            _remove_spikes(points, weights)
            if len(points) >= 3:
                result.append((points, weights))
        return result
