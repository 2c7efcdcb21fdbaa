#!/usr/bin/env python3
"""Makes everything the game loads from beside its executable: the stage maps listed in maps.json
(description and three pictures each), the sprites, the menu pictures, the sounds, the menu font and the asset
manifest.

    make_game_assets.py --out BIN [--fontforge PROGRAM]

writes BIN/assets/... and BIN/manifest/default.json. Everything is drawn and synthesised here,
from fixed seeds and in a fixed order, so two runs give the same bytes. Only Python's standard
library is used; the font is built by a second run of this file under fontforge's Python
(`--font-only PATH`), which needs fontforge's own module.
"""
import argparse
import array
import importlib.util
import io
import json
import math
import os
import shutil
import subprocess
import sys
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from embedded import png  # noqa: E402  (the PNG writer the embedded resources use)

W, H = 1280, 720
FONT_FILE = "assets/fonts/Monkirta Pursuit NC.ttf"
FONT_CLASS = "__ASSET__assets_fonts_monkirta_pursuit_nc_ttf"
# Any fixed instant: the font tables carry a creation time, and it must not be the clock's.
FONT_EPOCH = "1700000000"


# ---------------------------------------------------------------------------------------------
# Randomness and noise: our own generator, so no Python release changes a picture.

class Rng:
    def __init__(self, seed):
        self.s = (seed * 0x9E3779B97F4A7C15 + 0x632BE59BD9B4E019) & 0xFFFFFFFFFFFFFFFF or 1

    def next(self):
        s = self.s
        s ^= (s << 13) & 0xFFFFFFFFFFFFFFFF
        s ^= s >> 7
        s ^= (s << 17) & 0xFFFFFFFFFFFFFFFF
        self.s = s
        return s

    def random(self):
        return (self.next() >> 11) / 9007199254740992.0

    def uniform(self, a, b):
        return a + (b - a) * self.random()

    def randint(self, a, b):
        return a + int(self.random() * (b - a + 1))


def smooth(t):
    return t * t * (3 - 2 * t)


def noise_tile(size, period, rng):
    """Tileable value noise in 0..1: `period` lattice cells across a `size` square."""
    lattice = [[rng.random() for _ in range(period)] for _ in range(period)]
    cell = size / period
    out = [0.0] * (size * size)
    xs = []
    for x in range(size):
        fx = x / cell
        ix = int(fx)
        xs.append((ix % period, (ix + 1) % period, smooth(fx - ix)))
    for y in range(size):
        fy = y / cell
        iy = int(fy)
        ty = smooth(fy - iy)
        r0 = lattice[iy % period]
        r1 = lattice[(iy + 1) % period]
        base = y * size
        for x in range(size):
            i0, i1, tx = xs[x]
            a = r0[i0] + (r0[i1] - r0[i0]) * tx
            b = r1[i0] + (r1[i1] - r1[i0]) * tx
            out[base + x] = a + (b - a) * ty
    return out


def fbm_tile(size, seed, periods=(4, 8, 16, 32), gains=(0.5, 0.25, 0.15, 0.1)):
    rng = Rng(seed)
    total = [0.0] * (size * size)
    norm = sum(gains)
    for period, gain in zip(periods, gains):
        layer = noise_tile(size, period, rng)
        for i in range(size * size):
            total[i] += layer[i] * gain
    return [v / norm for v in total]


def wave1d(rng, terms):
    """A smooth 1-D curve: a sum of sines with seeded phases; terms are (amplitude, wavelength)."""
    parts = [(a, 2 * math.pi / l, rng.uniform(0, 2 * math.pi)) for a, l in terms]
    return lambda x: sum(a * math.sin(x * k + p) for a, k, p in parts)


def clamp8(v):
    return 0 if v < 0 else 255 if v > 255 else int(v)


def mix(c0, c1, t):
    return tuple(c0[i] + (c1[i] - c0[i]) * t for i in range(len(c0)))


# ---------------------------------------------------------------------------------------------
# PNG and WAV writers.

def png_bytes(w, h, pixels, kind="rgba"):
    """kind: "rgba" (8-bit RGBA), "rgb" (8-bit RGB) or "bits" (1-bit grey, rows packed MSB first).
    The empty picture and the mask are opaque and only read: as RGB and as 1-bit grey they decode
    to the same opaque RGBA with a quarter, or nearly all, of the bytes less to inflate at every
    stage start."""
    stride, color, depth = {"rgba": (w * 4, 6, 8), "rgb": (w * 3, 2, 8), "bits": ((w + 7) // 8, 0, 1)}[kind]
    raw = b"".join(b"\x00" + bytes(pixels[y * stride:(y + 1) * stride]) for y in range(h))
    return png.encode(w, h, depth, color, raw, 6)


def rgb_to_rgba(rgb, count):
    out = bytearray(count * 4)
    out[0::4] = rgb[0::3]
    out[1::4] = rgb[1::3]
    out[2::4] = rgb[2::3]
    out[3::4] = b"\xff" * count
    return out


RATE = 44100


def wav_bytes(samples):
    pcm = array.array("h", (max(-32767, min(32767, int(round(s * 32767)))) for s in samples))
    if sys.byteorder == "big":
        pcm.byteswap()
    buf = io.BytesIO()
    with wave.open(buf, "wb") as f:
        f.setnchannels(1)
        f.setsampwidth(2)
        f.setframerate(RATE)
        f.writeframes(pcm.tobytes())
    return buf.getvalue()


# ---------------------------------------------------------------------------------------------
# A small RGBA canvas with straight alpha for the sprites and menu pictures.

class Canvas:
    def __init__(self, w, h, fill=(0, 0, 0, 0)):
        self.w, self.h = w, h
        self.px = bytearray(bytes(fill) * (w * h))

    def over(self, x, y, r, g, b, a):
        """Paints colour (r, g, b) with coverage a (0..1) over pixel (x, y)."""
        if a <= 0 or x < 0 or y < 0 or x >= self.w or y >= self.h:
            return
        if a > 1:
            a = 1.0
        i = (y * self.w + x) * 4
        p = self.px
        da = p[i + 3] / 255.0
        oa = a + da * (1 - a)
        if oa <= 0:
            return
        k = a / oa
        p[i] = clamp8(p[i] + (r - p[i]) * k + 0.5)
        p[i + 1] = clamp8(p[i + 1] + (g - p[i + 1]) * k + 0.5)
        p[i + 2] = clamp8(p[i + 2] + (b - p[i + 2]) * k + 0.5)
        p[i + 3] = clamp8(oa * 255 + 0.5)

    def shape(self, x0, y0, x1, y1, sdf, color, feather=1.0):
        """Fills the region where the signed distance `sdf(x, y)` (at pixel centres) is negative;
        `color` is a colour or a function of (x, y, d) giving one."""
        for y in range(max(0, int(y0)), min(self.h, int(math.ceil(y1)))):
            cy = y + 0.5
            for x in range(max(0, int(x0)), min(self.w, int(math.ceil(x1)))):
                d = sdf(x + 0.5, cy)
                a = 0.5 - d / feather
                if a <= 0:
                    continue
                c = color(x + 0.5, cy, d) if callable(color) else color
                alpha = c[3] / 255.0 if len(c) > 3 else 1.0
                self.over(x, y, c[0], c[1], c[2], min(1.0, a) * alpha)

    def png(self):
        return png_bytes(self.w, self.h, self.px)


def sd_circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def sd_round_rect(x0, y0, x1, y1, r):
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    hx, hy = (x1 - x0) / 2 - r, (y1 - y0) / 2 - r

    def f(x, y):
        qx = abs(x - cx) - hx
        qy = abs(y - cy) - hy
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r
    return f


def sd_capsule(ax, ay, bx, by, r):
    def f(x, y):
        px, py = x - ax, y - ay
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, (px * dx + py * dy) / (dx * dx + dy * dy)))
        return math.hypot(px - dx * t, py - dy * t) - r
    return f


def sd_union(*fs):
    return lambda x, y: min(f(x, y) for f in fs)


def sd_polygon(pts):
    n = len(pts)

    def f(x, y):
        d = float("inf")
        inside = False
        for i in range(n):
            ax, ay = pts[i]
            bx, by = pts[(i + 1) % n]
            ex, ey = bx - ax, by - ay
            wx, wy = x - ax, y - ay
            t = max(0.0, min(1.0, (wx * ex + wy * ey) / (ex * ex + ey * ey)))
            d = min(d, math.hypot(wx - ex * t, wy - ey * t))
            if (ay > y) != (by > y) and x < ax + (y - ay) * ex / ey:
                inside = not inside
        return -d if inside else d
    return f


# ---------------------------------------------------------------------------------------------
# The menu font: a chunky block face drawn on a grid. '#' is a full cell; r, 7, L and J are cells
# with the top-left, top-right, bottom-left or bottom-right corner cut off. Rows 0..6 stand on the
# baseline (row 0 is the cap height), rows 7 and 8 are the descender.

def _g(*rows):
    return list(rows) + [""] * (9 - len(rows))


GLYPHS = {
    "A": _g("r###7", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"),
    "B": _g("####7", "#...#", "#...#", "####7", "#...#", "#...#", "####J"),
    "C": _g("r###7", "#...#", "#....", "#....", "#....", "#...#", "L###J"),
    "D": _g("###7.", "#..L7", "#...#", "#...#", "#...#", "#..rJ", "###J."),
    "E": _g("#####", "#....", "#....", "####.", "#....", "#....", "#####"),
    "F": _g("#####", "#....", "#....", "####.", "#....", "#....", "#...."),
    "G": _g("r###7", "#...#", "#....", "#.###", "#...#", "#...#", "L###J"),
    "H": _g("#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"),
    "I": _g("###", ".#.", ".#.", ".#.", ".#.", ".#.", "###"),
    "J": _g("..###", "....#", "....#", "....#", "#...#", "#...#", "L###J"),
    "K": _g("#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"),
    "L": _g("#....", "#....", "#....", "#....", "#....", "#....", "#####"),
    "M": _g("#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"),
    "N": _g("#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"),
    "O": _g("r###7", "#...#", "#...#", "#...#", "#...#", "#...#", "L###J"),
    "P": _g("####7", "#...#", "#...#", "####J", "#....", "#....", "#...."),
    "Q": _g("r###7", "#...#", "#...#", "#...#", "#...#", "#..##", "L####", "....#"),
    "R": _g("####7", "#...#", "#...#", "####J", "#.#..", "#..#.", "#...#"),
    "S": _g("r###7", "#...#", "#....", "L###7", "....#", "#...#", "L###J"),
    "T": _g("#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."),
    "U": _g("#...#", "#...#", "#...#", "#...#", "#...#", "#...#", "L###J"),
    "V": _g("#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."),
    "W": _g("#...#", "#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#"),
    "X": _g("#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"),
    "Y": _g("#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."),
    "Z": _g("#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"),
    "a": _g(".....", ".....", "r###7", "....#", "r####", "#...#", "L####"),
    "b": _g("#....", "#....", "####7", "#...#", "#...#", "#...#", "####J"),
    "c": _g("....", "....", "r###", "#...", "#...", "#...", "L###"),
    "d": _g("....#", "....#", "r####", "#...#", "#...#", "#...#", "L####"),
    "e": _g(".....", ".....", "r###7", "#...#", "#####", "#....", "L####"),
    "f": _g(".r##", ".#..", "####", ".#..", ".#..", ".#..", ".#.."),
    "g": _g(".....", ".....", "r####", "#...#", "#...#", "#...#", "L####", "....#", "####J"),
    "h": _g("#....", "#....", "####7", "#...#", "#...#", "#...#", "#...#"),
    "i": _g("#", ".", "#", "#", "#", "#", "#"),
    "j": _g("..#", "...", "..#", "..#", "..#", "..#", "..#", "..#", "##J"),
    "k": _g("#...", "#...", "#..#", "#.#.", "##..", "#.#.", "#..#"),
    "l": _g("#.", "#.", "#.", "#.", "#.", "#.", "L#"),
    "m": _g(".....", ".....", "####7", "#.#.#", "#.#.#", "#.#.#", "#.#.#"),
    "n": _g(".....", ".....", "####7", "#...#", "#...#", "#...#", "#...#"),
    "o": _g(".....", ".....", "r###7", "#...#", "#...#", "#...#", "L###J"),
    "p": _g(".....", ".....", "####7", "#...#", "#...#", "#...#", "####J", "#....", "#...."),
    "q": _g(".....", ".....", "r####", "#...#", "#...#", "#...#", "L####", "....#", "....#"),
    "r": _g("....", "....", "#r##", "##..", "#...", "#...", "#..."),
    "s": _g(".....", ".....", "r####", "#....", "L###7", "....#", "####J"),
    "t": _g(".#..", ".#..", "####", ".#..", ".#..", ".#..", ".L##"),
    "u": _g(".....", ".....", "#...#", "#...#", "#...#", "#...#", "L####"),
    "v": _g(".....", ".....", "#...#", "#...#", "#...#", ".#.#.", "..#.."),
    "w": _g(".....", ".....", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."),
    "x": _g(".....", ".....", "#...#", ".#.#.", "..#..", ".#.#.", "#...#"),
    "y": _g(".....", ".....", "#...#", "#...#", "#...#", "#...#", "L####", "....#", "####J"),
    "z": _g(".....", ".....", "#####", "...#.", "..#..", ".#...", "#####"),
    "0": _g("r###7", "#..##", "#.#.#", "#.#.#", "##..#", "#...#", "L###J"),
    "1": _g(".##", "###", ".##", ".##", ".##", ".##", ".##"),
    "2": _g("r###7", "#...#", "....#", "...#.", "..#..", ".#...", "#####"),
    "3": _g("r###7", "#...#", "....#", "..##.", "....#", "#...#", "L###J"),
    "4": _g("#...#", "#...#", "#...#", "#####", "....#", "....#", "....#"),
    "5": _g("#####", "#....", "####7", "....#", "....#", "#...#", "L###J"),
    "6": _g("r###7", "#....", "#....", "####7", "#...#", "#...#", "L###J"),
    "7": _g("#####", "....#", "...#.", "..#..", "..#..", "..#..", "..#.."),
    "8": _g("r###7", "#...#", "#...#", "r###7", "#...#", "#...#", "L###J"),
    "9": _g("r###7", "#...#", "#...#", "L####", "....#", "....#", "L###J"),
    " ": _g("...", "...", "...", "...", "...", "...", "..."),
    ".": _g(".", ".", ".", ".", ".", ".", "#"),
    ",": _g("..", "..", "..", "..", "..", ".#", ".#", "#."),
    "!": _g("#", "#", "#", "#", "#", ".", "#"),
    "?": _g("r###7", "#...#", "....#", "...#.", "..#..", ".....", "..#.."),
    ":": _g(".", ".", ".", "#", ".", ".", "#"),
    ";": _g("..", "..", "..", ".#", "..", "..", ".#", "#."),
    "-": _g("....", "....", "....", "####", "....", "....", "...."),
    "+": _g(".....", "..#..", "..#..", "#####", "..#..", "..#..", "....."),
    "=": _g("....", "....", "####", "....", "####", "....", "...."),
    "_": _g(".....", ".....", ".....", ".....", ".....", ".....", ".....", "#####"),
    "'": _g("#", "#", ".", ".", ".", ".", "."),
    '"': _g("#.#", "#.#", "...", "...", "...", "...", "..."),
    "(": _g(".##", "#..", "#..", "#..", "#..", "#..", ".##"),
    ")": _g("##.", "..#", "..#", "..#", "..#", "..#", "##."),
    "[": _g("###", "#..", "#..", "#..", "#..", "#..", "###"),
    "]": _g("###", "..#", "..#", "..#", "..#", "..#", "###"),
    "/": _g("....#", "....#", "...#.", "..#..", ".#...", "#....", "#...."),
    "\\": _g("#....", "#....", ".#...", "..#..", "...#.", "....#", "....#"),
    "%": _g("##..#", "##.#.", "...#.", "..#..", ".#...", ".#.##", "#..##"),
    "&": _g(".##..", "#..#.", "#.#..", ".#...", "#.#.#", "#..#.", ".##.#"),
    "*": _g(".....", "#.#.#", ".###.", "#####", ".###.", "#.#.#", "....."),
    "#": _g(".....", ".#.#.", "#####", ".#.#.", "#####", ".#.#.", "....."),
    "<": _g("....", "...#", "..#.", ".#..", "..#.", "...#", "...."),
    ">": _g("....", "#...", ".#..", "..#.", ".#..", "#...", "...."),
    "@": _g("r###7", "#...#", "#.###", "#.#.#", "#.###", "#....", "L###J"),
    "`": _g("#.", ".#", "..", "..", "..", "..", ".."),
    "^": _g("..#..", ".#.#.", "#...#", ".....", ".....", ".....", "....."),
    "{": _g("..##", ".#..", ".#..", "#...", ".#..", ".#..", "..##"),
    "}": _g("##..", "..#.", "..#.", "...#", "..#.", "..#.", "##.."),
    "|": _g("#", "#", "#", "#", "#", "#", "#", "#", "#"),
    "~": _g(".....", ".....", ".##.#", "#.##.", ".....", ".....", "....."),
    "$": _g("..#..", "r###7", "#.#..", "L###7", "..#.#", "r###J", "..#.."),
}

FONT_CELL = 110          # font units per grid cell (em 1000)
FONT_GROW = 8            # each cell is grown this much on every side, so strokes are bold and joined
FONT_ASCENT, FONT_DESCENT = 960, 240
SPACE_CELLS = 3


def glyph_width(ch):
    rows = GLYPHS[ch]
    return max(len(r) for r in rows)


def glyph_advance_cells(ch):
    return SPACE_CELLS if ch == " " else glyph_width(ch) + 1


def cell_polygon(kind, col, row):
    """The cell's outline in grid units (x right, y down), grown about the cell's centre."""
    g = FONT_GROW / FONT_CELL
    x0, y0, x1, y1 = col - g, row - g, col + 1 + g, row + 1 + g
    tl, tr, br, bl = (x0, y0), (x1, y0), (x1, y1), (x0, y1)
    return {"#": [tl, tr, br, bl], "r": [tr, br, bl], "7": [tl, br, bl],
            "L": [tl, tr, br], "J": [tl, tr, bl]}.get(kind)


def glyph_polygons(ch):
    out = []
    for row, line in enumerate(GLYPHS[ch]):
        for col, kind in enumerate(line):
            poly = cell_polygon(kind, col, row)
            if poly:
                out.append(poly)
    return out


def build_font(path):
    """Runs under fontforge's Python."""
    import fontforge
    font = fontforge.font()
    font.encoding = "UnicodeFull"
    font.em = 1000
    font.familyname = "Monkirta Pursuit NC"
    font.fontname = "MonkirtaPursuitNC"
    font.fullname = "Monkirta Pursuit NC"
    font.weight = "Bold"
    font.version = "1.0"
    font.copyright = "Made for Quobbler by its asset script."
    for attr, value in (("ascent", FONT_ASCENT), ("descent", FONT_DESCENT),
                        ("hhea_ascent", FONT_ASCENT), ("hhea_descent", -FONT_DESCENT), ("hhea_linegap", 0),
                        ("os2_typoascent", FONT_ASCENT), ("os2_typodescent", -FONT_DESCENT),
                        ("os2_typolinegap", 0), ("os2_winascent", FONT_ASCENT),
                        ("os2_windescent", FONT_DESCENT)):
        setattr(font, attr, value)
    for attr in ("hhea_ascent_add", "hhea_descent_add", "os2_typoascent_add", "os2_typodescent_add",
                 "os2_winascent_add", "os2_windescent_add"):
        setattr(font, attr, False)
    font.os2_use_typo_metrics = True

    def draw(glyph, polys, left):
        pen = glyph.glyphPen()
        for poly in polys:
            pts = [(int(round(left + x * FONT_CELL)), int(round((7 - y) * FONT_CELL))) for x, y in poly]
            pen.moveTo(pts[0])
            for p in pts[1:]:
                pen.lineTo(p)
            pen.closePath()
        pen = None
        glyph.removeOverlap()
        glyph.correctDirection()

    notdef = font.createChar(-1, ".notdef")
    box = [[(0, 0), (4, 0), (4, 7), (0, 7)]]
    draw(notdef, [[(x + 0.0, y + 0.0) for x, y in box[0]]], FONT_CELL // 2)
    notdef.width = 5 * FONT_CELL
    for ch in sorted(GLYPHS):
        glyph = font.createChar(ord(ch))
        polys = glyph_polygons(ch) if ch != " " else []
        if polys:
            draw(glyph, polys, FONT_CELL // 2)
        glyph.width = glyph_advance_cells(ch) * FONT_CELL
    font.generate(path, flags=("opentype", "omit-instructions", "no-FFTM-table"))


def rasterize_text(text, cell, grow=0.0, sub=4):
    """Coverage (0..1 floats) of `text` in the font's shapes with `cell` pixels per grid cell,
    each cell grown by `grow` more pixels on every side; returns (w, h, cov, baseline)."""
    pad = int(math.ceil(grow + 2))
    cells = sum(glyph_advance_cells(c) for c in text) + 1
    w = int(math.ceil(cells * cell)) + 2 * pad
    h = int(math.ceil(9 * cell)) + 2 * pad
    sw, sh = w * sub, h * sub
    sup = bytearray(sw * sh)
    pen = 0.5
    for ch in text:
        for poly in glyph_polygons(ch):
            xs = [pad + (pen + x) * cell for x, _ in poly]
            ys = [pad + y * cell for _, y in poly]
            cx, cy = sum(xs) / len(xs), sum(ys) / len(ys)
            pts = []
            for x, y in zip(xs, ys):
                dx, dy = x - cx, y - cy
                pts.append(((x + (grow if dx > 0 else -grow)) * sub, (y + (grow if dy > 0 else -grow)) * sub))
            fill_polygon(sup, sw, sh, pts, 1)
        pen += glyph_advance_cells(ch)
    cov = [0.0] * (w * h)
    norm = 1.0 / (sub * sub)
    for y in range(h):
        rows = [sup[(y * sub + k) * sw:(y * sub + k + 1) * sw] for k in range(sub)]
        acc = [0] * sw
        for r in rows:
            if any(r):
                acc = [a + b for a, b in zip(acc, r)]
        if not any(acc):
            continue
        base = y * w
        for x in range(w):
            s = sum(acc[x * sub:(x + 1) * sub])
            if s:
                cov[base + x] = s * norm
    return w, h, cov, pad + 7 * cell


def fill_polygon(buf, bw, bh, pts, value):
    """Scanline fill at pixel centres into a one-byte-per-pixel buffer."""
    ys = [p[1] for p in pts]
    y0 = max(0, int(math.floor(min(ys))))
    y1 = min(bh - 1, int(math.ceil(max(ys))))
    n = len(pts)
    edges = [(pts[i], pts[(i + 1) % n]) for i in range(n) if pts[i][1] != pts[(i + 1) % n][1]]
    fill = bytes([value])
    for y in range(y0, y1 + 1):
        yc = y + 0.5
        xs = []
        for (ax, ay), (bx, by) in edges:
            if (ay <= yc < by) or (by <= yc < ay):
                xs.append(ax + (yc - ay) * (bx - ax) / (by - ay))
        xs.sort()
        for k in range(0, len(xs) - 1, 2):
            xa = max(0, int(math.ceil(xs[k] - 0.5)))
            xb = min(bw, int(math.ceil(xs[k + 1] - 0.5)))
            if xb > xa:
                buf[y * bw + xa:y * bw + xb] = fill * (xb - xa)


def draw_title_text(canvas, text, x, y, cell, fill_top, fill_bottom, outline, depth=0, depth_color=None,
                    outline_px=2.0, shadow=None):
    """Chunky lettering with an outline, an optional extruded side and a vertical fill gradient;
    (x, y) is the top-left of the text box."""
    w, h, body, _ = rasterize_text(text, cell)
    _, _, rim, _ = rasterize_text(text, cell, grow=outline_px)
    pad_diff = int(math.ceil(outline_px + 2)) - 2
    # the rim raster has a wider pad: line it up with the body
    rw = w + 2 * pad_diff

    def rim_at(px, py):
        qx, qy = px + pad_diff, py + pad_diff
        if 0 <= qx < rw and 0 <= qy < h + 2 * pad_diff:
            return rim[qy * rw + qx]
        return 0.0

    if shadow:
        sx, sy, sc = shadow
        for py in range(-pad_diff, h + pad_diff):
            for px in range(-pad_diff, w + pad_diff):
                a = rim_at(px, py)
                if a > 0:
                    canvas.over(x + px + sx, y + py + sy, sc[0], sc[1], sc[2], a * sc[3] / 255.0)
    for k in range(depth, 0, -1):
        for py in range(-pad_diff, h + pad_diff):
            for px in range(-pad_diff, w + pad_diff):
                a = rim_at(px, py)
                if a > 0:
                    c = outline if k == depth else depth_color
                    canvas.over(x + px + k, y + py + k, c[0], c[1], c[2], a)
    for py in range(-pad_diff, h + pad_diff):
        for px in range(-pad_diff, w + pad_diff):
            a = rim_at(px, py)
            if a > 0:
                canvas.over(x + px, y + py, outline[0], outline[1], outline[2], a)
    top = int(math.ceil(outline_px + 2))
    span = max(1.0, 7 * cell)
    for py in range(h):
        t = max(0.0, min(1.0, (py - top) / span))
        c = mix(fill_top, fill_bottom, t)
        for px in range(w):
            a = body[py * w + px]
            if a > 0:
                canvas.over(x + px, y + py, c[0], c[1], c[2], a)
    return w, h


# ---------------------------------------------------------------------------------------------
# Sprites.

def make_aimer():
    # Drawn at half size with its top-left corner 22 pixels up and left of the pointer, so the
    # centre of this 88-pixel square lands on the pointer.
    c = Canvas(88, 88)
    cx = cy = 44.0
    ring = lambda x, y: abs(math.hypot(x - cx, y - cy) - 26.0) - 3.2
    ticks = [sd_round_rect(cx - 3.2, 3.0, cx + 3.2, 23.0, 2.4), sd_round_rect(cx - 3.2, 65.0, cx + 3.2, 85.0, 2.4),
             sd_round_rect(3.0, cy - 3.2, 23.0, cy + 3.2, 2.4), sd_round_rect(65.0, cy - 3.2, 85.0, cy + 3.2, 2.4)]
    body = sd_union(ring, *ticks)
    c.shape(0, 0, 88, 88, lambda x, y: body(x, y) - 3.2, (20, 24, 32, 210), feather=2.0)
    c.shape(0, 0, 88, 88, body, (255, 255, 255, 255), feather=2.0)
    dot = sd_circle(cx, cy, 5.2)
    c.shape(32, 32, 56, 56, lambda x, y: dot(x, y) - 2.4, (20, 24, 32, 220), feather=2.0)
    c.shape(32, 32, 56, 56, dot, (255, 70, 50, 255), feather=2.0)
    return c


def make_dust():
    c = Canvas(32, 32)
    rng = Rng(7)
    blobs = [(16 + rng.uniform(-6.5, 6.5), 16 + rng.uniform(-6.5, 6.5), rng.uniform(4.0, 6.5)) for _ in range(8)]
    for y in range(32):
        for x in range(32):
            px, py = x + 0.5, y + 0.5
            v = 0.0
            for bx, by, br in blobs:
                d = math.hypot(px - bx, py - by) / br
                if d < 1.6:
                    v += (1.6 - d) ** 2
            dist = math.hypot(px - 16, py - 16)
            edge = max(0.0, 1 - dist / 15.5)
            a = min(1.0, v * 0.7) * min(1.0, edge * 2.5)
            if a <= 0:
                continue
            shade = 0.78 + 0.22 * max(0.0, min(1.0, (20 - py + (16 - px) * 0.4) / 16))
            c.over(x, y, 226 * shade, 214 * shade, 190 * shade, a * 0.9)
    return c


def make_bullet():
    c = Canvas(28, 16)
    body = sd_union(sd_round_rect(5, 4, 20, 12, 3.5),
                    sd_polygon([(18, 4), (22, 4.4), (26.5, 8), (22, 11.6), (18, 12)]))
    fins = sd_union(sd_polygon([(2, 1.5), (6, 1.5), (10, 5), (5, 5)]),
                    sd_polygon([(2, 14.5), (6, 14.5), (10, 11), (5, 11)]))
    c.shape(0, 0, 28, 16, lambda x, y: fins(x, y) - 0.8, (20, 20, 26, 255))
    c.shape(0, 0, 28, 16, fins, (180, 40, 36, 255))
    c.shape(0, 0, 28, 16, lambda x, y: body(x, y) - 0.9, (20, 20, 26, 255))

    def metal(x, y, d):
        t = (y - 4) / 8.0
        v = 0.55 + 0.6 * math.exp(-((t - 0.3) / 0.22) ** 2) - 0.25 * t
        if 12 <= x <= 14.2:
            return (200 * v + 20, 60 * v, 50 * v, 255)
        return (120 * v + 30, 130 * v + 30, 140 * v + 36, 255)
    c.shape(0, 0, 28, 16, body, metal)
    return c


def make_shockwave():
    size = 512
    c = Canvas(size, size)
    r_out, r_in = 256.0, 196.0
    for y in range(size):
        py = y + 0.5 - 256
        if abs(py) > r_out:
            continue
        span = math.sqrt(max(0.0, r_out * r_out - py * py))
        inner = math.sqrt(max(0.0, r_in * r_in - py * py)) if abs(py) < r_in else 0.0
        for x in range(int(256 - span) - 1, int(256 + span) + 1):
            if x < 0 or x >= size:
                continue
            px = x + 0.5 - 256
            if abs(px) < inner - 1:
                continue
            r = math.hypot(px, py)
            if r > r_out + 0.5 or r < r_in:
                continue
            t = (r - r_in) / (r_out - r_in)
            a = 0.85 * t ** 2.2
            a *= min(1.0, r_out + 0.5 - r)
            whit = t ** 4
            c.over(x, y, 255, 226 + 29 * whit, 170 + 85 * whit, a)
    return c


def make_power(full):
    c = Canvas(100, 44)

    def half(x):
        return 3.0 + 8.0 * max(0.0, min(1.0, (x - 2) / 96))

    def wedge(x, y):
        cx = max(4.0, min(95.0, x))
        return max(abs(y - 22.0) - half(cx), 2 - x, x - 98)
    c.shape(0, 0, 100, 44, lambda x, y: wedge(x, y) - 1.8, (16, 16, 22, 235))
    if full:
        def color(x, y, d):
            t = max(0.0, min(1.0, (x - 2) / 96))
            base = mix((60, 220, 70), (255, 220, 40), t * 2) if t < 0.5 else mix((255, 220, 40), (240, 50, 40), t * 2 - 1)
            hi = 1.0 + 0.45 * max(0.0, 1 - abs((y - 22.0) / max(1.0, half(x)) + 0.45) * 2.2)
            return (min(255, base[0] * hi), min(255, base[1] * hi), min(255, base[2] * hi), 255)
        c.shape(0, 0, 100, 44, wedge, color)
    else:
        c.shape(0, 0, 100, 44, wedge, (70, 74, 88, 170))
        c.shape(0, 0, 100, 44, lambda x, y: abs(wedge(x, y) + 1.2) - 0.6, (200, 206, 220, 120))
    return c


def paint_actor(c, ox, oy, s, facing=0, tint=(236, 150, 64)):
    """The shaft of an actor at scale s, its top-left at (ox, oy) in canvas pixels; facing is 1
    (right), -1 (left) or 0 (at the player: the game never mirrors its sprites)."""
    body = sd_capsule(ox + 20 * s, oy + 12 * s, ox + 20 * s, oy + 49 * s, 10 * s)
    c.shape(ox + 6 * s, oy - 2 * s, ox + 34 * s, oy + 62 * s, lambda x, y: body(x, y) - 1.4 * s, (34, 22, 18, 255))

    def skin(x, y, d):
        u = (x - ox) / s - 20
        v = 0.62 + 0.5 * max(0.0, 1 - ((u + 3.5) / 9) ** 2) - 0.12 * ((y - oy) / s) / 60
        if abs((y - oy) / s - 33) < 2.5:
            return (70 * v + 20, 60 * v + 16, 80 * v + 20, 255)
        return (tint[0] * v, tint[1] * v, tint[2] * v, 255)
    c.shape(ox + 8 * s, oy, ox + 32 * s, oy + 61 * s, body, skin)
    d = facing
    for ex in (16.5, 24.0):
        eye = sd_circle(ox + (ex + (1.2 * d)) * s, oy + 13 * s, 3.4 * s)
        c.shape(ox, oy, ox + 40 * s, oy + 30 * s, eye, (250, 250, 246, 255))
        pupil = sd_circle(ox + (ex + 1.2 * d + 1.4 * d) * s, oy + 13.5 * s, 1.7 * s)
        c.shape(ox, oy, ox + 40 * s, oy + 30 * s, pupil, (24, 24, 30, 255))
    brow = sd_capsule(ox + 14 * s, oy + 8.2 * s, ox + 27 * s, oy + 8.2 * s + 1.2 * d * s, 0.9 * s)
    c.shape(ox, oy, ox + 40 * s, oy + 20 * s, brow, (40, 24, 18, 255))


def paint_ball(c, ox, oy, s, base=(70, 92, 128)):
    cx, cy, r = ox + 12 * s, oy + 12 * s, 11.2 * s
    ball = sd_circle(cx, cy, r)
    c.shape(ox, oy, ox + 24 * s, oy + 24 * s, lambda x, y: ball(x, y) - 1.0 * s, (24, 24, 34, 255))

    def shade(x, y, d):
        lx, ly = (x - cx) / r, (y - cy) / r
        z = math.sqrt(max(0.0, 1 - lx * lx - ly * ly))
        light = max(0.0, -0.45 * lx - 0.6 * ly + 0.65 * z)
        v = 0.35 + 0.8 * light
        shine = max(0.0, light - 0.82) * 4.0
        stripe = 1.0 if abs(lx * 0.7 + ly * 0.7) < 0.16 else 0.0
        col = mix(base, (235, 200, 80), stripe * 0.8)
        return (min(255, col[0] * v + 255 * shine), min(255, col[1] * v + 255 * shine), min(255, col[2] * v + 255 * shine), 255)
    c.shape(ox, oy, ox + 24 * s, oy + 24 * s, ball, shade)


def make_shaft():
    c = Canvas(40, 60)
    paint_actor(c, 0, 0, 1.0)
    return c


def make_ball(left):
    c = Canvas(24, 24)
    paint_ball(c, 0, 0, 1.0, (62, 82, 118) if left else (74, 98, 136))
    return c


# ---------------------------------------------------------------------------------------------
# Ground textures: full-screen RGB planes built from tiles.

TILE = 128


def tile_to_screen(tile, tw, th, dx=0, dy=0):
    """Repeats an RGB tile over the screen."""
    rows = []
    reps = W // tw + 2
    for y in range(th):
        line = bytes(tile[y * tw * 3:(y + 1) * tw * 3]) * reps
        rows.append(line)
    out = bytearray(W * H * 3)
    for y in range(H):
        line = rows[(y + dy) % th]
        s = (dx % tw) * 3
        out[y * W * 3:(y + 1) * W * 3] = line[s:s + W * 3]
    return out


def modulate_large(buf, seed, depth=0.22, step=8):
    """Breaks up tile repetition: brightness drifts smoothly over the screen."""
    rng = Rng(seed)
    f1 = wave1d(rng, [(1.0, 410), (0.6, 230), (0.4, 130)])
    f2 = wave1d(rng, [(1.0, 370), (0.6, 190), (0.4, 110)])
    levels = 48
    tables = [bytes(clamp8(v * (1 - depth + depth * 2 * k / (levels - 1))) for v in range(256)) for k in range(levels)]
    for y in range(H):
        for bx in range(0, W, step):
            v = 0.5 + 0.25 * (f1(bx + 0.37 * y) + f2(y * 1.3 - 0.21 * bx)) / 2
            k = max(0, min(levels - 1, int(v * levels)))
            s = (y * W + bx) * 3
            e = (y * W + min(W, bx + step)) * 3
            buf[s:e] = buf[s:e].translate(tables[k])
    return buf


def noise_texture(base, lo, hi, fbm, specks=None, seed=1, strata=None):
    rng = Rng(seed)
    t = bytearray(TILE * TILE * 3)
    for i in range(TILE * TILE):
        n = fbm[i]
        k = lo + (hi - lo) * n
        if strata:
            y = i // TILE
            k *= 1 + strata * math.sin(y * 2 * math.pi / 32 + n * 6)
        t[i * 3] = clamp8(base[0] * k)
        t[i * 3 + 1] = clamp8(base[1] * k)
        t[i * 3 + 2] = clamp8(base[2] * k)
    if specks:
        count, colors, rmin, rmax = specks
        for _ in range(count):
            cx, cy = rng.uniform(0, TILE), rng.uniform(0, TILE)
            r = rng.uniform(rmin, rmax)
            col = colors[rng.randint(0, len(colors) - 1)]
            for y in range(int(cy - r - 2), int(cy + r + 3)):
                for x in range(int(cx - r - 2), int(cx + r + 3)):
                    d = math.hypot(x + 0.5 - cx, (y + 0.5 - cy) * 1.3) - r
                    a = max(0.0, min(1.0, 0.5 - d))
                    if a <= 0:
                        continue
                    xx, yy = x % TILE, y % TILE
                    i = (yy * TILE + xx) * 3
                    lit = 1.15 if (y + 0.5 - cy) < -r * 0.3 else 0.85 if (y + 0.5 - cy) > r * 0.4 else 1.0
                    for ch in range(3):
                        t[i + ch] = clamp8(t[i + ch] + (col[ch] * lit - t[i + ch]) * a)
    return t


def brick_texture(bw, bh, mortar, palette, mortar_color, fbm, seed, offset=None):
    rng = Rng(seed)
    offset = bw // 2 if offset is None else offset
    t = bytearray(TILE * TILE * 3)
    colors = {}
    for y in range(TILE):
        row = y // bh
        yy = y % bh
        shift = offset if row % 2 else 0
        for x in range(TILE):
            xx = (x + shift) % TILE
            col = xx // bw
            xb = xx % bw
            key = (row, col)
            if key not in colors:
                base = palette[rng.randint(0, len(palette) - 1)]
                k = rng.uniform(0.85, 1.12)
                colors[key] = (base[0] * k, base[1] * k, base[2] * k)
            n = 0.82 + 0.36 * fbm[y * TILE + x]
            i = (y * TILE + x) * 3
            if yy < mortar or xb < mortar:
                c = (mortar_color[0] * n, mortar_color[1] * n, mortar_color[2] * n)
            else:
                c = colors[key]
                lit = 1.0
                if yy == mortar or xb == mortar:
                    lit = 1.22
                elif yy == bh - 1 or xb == bw - 1:
                    lit = 0.72
                c = (c[0] * n * lit, c[1] * n * lit, c[2] * n * lit)
            t[i], t[i + 1], t[i + 2] = clamp8(c[0]), clamp8(c[1]), clamp8(c[2])
    return t


class Textures:
    """The ground materials, each a full-screen RGB plane, made once and shared by the maps."""

    def __init__(self):
        self.fa = fbm_tile(TILE, 11)
        self.fb = fbm_tile(TILE, 12, periods=(2, 4, 8, 16, 32), gains=(0.4, 0.3, 0.2, 0.12, 0.08))
        self.cache = {}

    def get(self, name):
        if name in self.cache:
            return self.cache[name]
        fa, fb = self.fa, self.fb
        if name == "dirt":
            tile = noise_texture((124, 84, 52), 0.7, 1.25, fa, (70, [(150, 130, 110), (96, 74, 56), (170, 150, 120)], 1.0, 3.2), 21)
            buf = modulate_large(tile_to_screen(tile, TILE, TILE), 31)
        elif name == "rock":
            tile = noise_texture((118, 116, 124), 0.62, 1.28, fb, (26, [(90, 88, 96), (150, 148, 150)], 2.0, 6.0), 22, strata=0.08)
            buf = modulate_large(tile_to_screen(tile, TILE, TILE, 40, 17), 32)
        elif name == "cave":
            tile = noise_texture((150, 128, 118), 0.6, 1.25, fb, (36, [(120, 100, 92), (180, 160, 146), (90, 170, 190)], 1.5, 5.0), 23)
            buf = modulate_large(tile_to_screen(tile, TILE, TILE, 13, 70), 33, depth=0.3)
        elif name == "sand":
            tile = noise_texture((218, 192, 134), 0.82, 1.12, fa, (90, [(190, 164, 112), (236, 218, 170), (170, 150, 120)], 0.6, 1.8), 24)
            buf = modulate_large(tile_to_screen(tile, TILE, TILE, 64, 9), 34, depth=0.1)
        elif name == "brick":
            tile = brick_texture(32, 16, 2, [(170, 70, 52), (156, 62, 46), (184, 84, 60), (140, 58, 48)], (196, 184, 160), fa, 25)
            buf = modulate_large(tile_to_screen(tile, TILE, TILE), 35, depth=0.12)
        elif name == "stone":
            tile = brick_texture(64, 32, 3, [(150, 148, 140), (136, 134, 130), (160, 156, 146), (126, 128, 132)], (70, 66, 62), fb, 26)
            buf = modulate_large(tile_to_screen(tile, TILE, TILE, 0, 16), 36, depth=0.14)
        elif name.startswith("grass"):
            hue = {"grass": (84, 168, 52), "grass_moss": (70, 132, 104), "grass_tropic": (96, 186, 64),
                   "grass_dusk": (78, 146, 56)}[name.replace("_light", "")]
            tile = noise_texture(hue, 0.72, 1.22, fa, None, 27)
            # vertical blades
            for y in range(TILE):
                for x in range(TILE):
                    i = (y * TILE + x) * 3
                    k = 0.9 + 0.2 * math.sin(x * 2.1 + fb[y * TILE + x] * 9)
                    for ch in range(3):
                        tile[i + ch] = clamp8(tile[i + ch] * k)
            buf = tile_to_screen(tile, TILE, TILE)
            if name.endswith("_light"):
                lift = bytes(clamp8(v * 1.22 + 24) for v in range(256))
                buf = buf.translate(lift)
        else:
            raise KeyError(name)
        self.cache[name] = buf
        return buf


# ---------------------------------------------------------------------------------------------
# Backdrops (what the air shows, identical in the full and the empty picture).

def vertical_gradient(stops, w=W, h=H):
    """stops: (y, colour) pairs in increasing y."""
    buf = bytearray(w * h * 3)
    for y in range(h):
        for i in range(len(stops) - 1):
            if stops[i][0] <= y <= stops[i + 1][0]:
                t = (y - stops[i][0]) / max(1, stops[i + 1][0] - stops[i][0])
                c = mix(stops[i][1], stops[i + 1][1], smooth(t))
                break
        else:
            c = stops[0][1] if y < stops[0][0] else stops[-1][1]
        buf[y * w * 3:(y + 1) * w * 3] = bytes((clamp8(c[0]), clamp8(c[1]), clamp8(c[2]))) * w
    return buf


def paint_layer(buf, w, h, surface, color_at):
    """Fills every column below its surface height; color_at(y) gives the row's colour, so a layer
    can darken with depth. Done row by row over bit rows, as Python pixel loops are slow."""
    starts = [[] for _ in range(h + 1)]
    for x in range(w):
        s = max(0, min(h, int(round(surface[x]))))
        starts[s].append(x)
    bits = 0
    for y in range(h):
        for x in starts[y]:
            bits |= 1 << x
        if not bits:
            continue
        c = color_at(y)
        px = bytes((clamp8(c[0]), clamp8(c[1]), clamp8(c[2])))
        s = format(bits, "0%db" % w)[::-1]
        for a, b in runs(s):
            buf[(y * w + a) * 3:(y * w + b) * 3] = px * (b - a)


def blend_rgb(buf, w, x, y, c, a):
    if a <= 0:
        return
    i = (y * w + x) * 3
    buf[i] = clamp8(buf[i] + (c[0] - buf[i]) * a)
    buf[i + 1] = clamp8(buf[i + 1] + (c[1] - buf[i + 1]) * a)
    buf[i + 2] = clamp8(buf[i + 2] + (c[2] - buf[i + 2]) * a)


def paint_cloud(buf, w, h, cx, cy, size, rng, color=(255, 255, 255), alpha=0.85):
    puffs = [(cx + rng.uniform(-1.2, 1.2) * size, cy + rng.uniform(-0.25, 0.2) * size, size * rng.uniform(0.45, 0.8))
             for _ in range(6)]
    x0 = int(cx - 2.2 * size)
    x1 = int(cx + 2.2 * size)
    y0 = int(cy - 1.2 * size)
    y1 = int(cy + 0.7 * size)
    for y in range(max(0, y0), min(h, y1)):
        for x in range(max(0, x0), min(w, x1)):
            v = 0.0
            for px, py, pr in puffs:
                d = ((x - px) ** 2 + ((y - py) * 1.6) ** 2) / (pr * pr)
                if d < 1:
                    v = max(v, 1 - d)
            if v <= 0:
                continue
            flat = min(1.0, max(0.0, (cy + 0.35 * size - y) / (0.25 * size)))
            a = min(1.0, v * 3) * alpha * flat
            shade = 0.86 + 0.14 * min(1.0, max(0.0, (cy - y) / size + 0.5))
            blend_rgb(buf, w, x, y, (color[0] * shade, color[1] * shade, color[2] * shade), a)


def paint_disc_glow(buf, w, h, cx, cy, r, color, glow):
    for y in range(max(0, int(cy - glow)), min(h, int(cy + glow))):
        for x in range(max(0, int(cx - glow)), min(w, int(cx + glow))):
            d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
            if d < r + 1:
                blend_rgb(buf, w, x, y, color, min(1.0, r + 0.5 - d + 0.5))
            elif d < glow:
                blend_rgb(buf, w, x, y, color, 0.35 * (1 - (d - r) / (glow - r)) ** 2)


def backdrop_sky(style, seed):
    rng = Rng(seed)
    if style == "day":
        buf = vertical_gradient([(0, (58, 118, 214)), (420, (150, 198, 242)), (720, (214, 236, 250))])
        paint_disc_glow(buf, W, H, 1040, 120, 34, (255, 248, 214), 150)
        far = [(168, 186, 222), (132, 160, 206)]
        bases = [430, 500]
    elif style == "tropic":
        buf = vertical_gradient([(0, (30, 140, 226)), (380, (128, 210, 246)), (600, (222, 246, 250)), (720, (222, 246, 250))])
        paint_disc_glow(buf, W, H, 200, 110, 40, (255, 250, 220), 170)
        far = [(150, 200, 220), (112, 176, 190)]
        bases = [520, 560]
    else:
        buf = vertical_gradient([(0, (34, 30, 84)), (260, (150, 76, 124)), (470, (246, 140, 96)), (720, (255, 204, 128))])
        paint_disc_glow(buf, W, H, 660, 470, 60, (255, 236, 170), 240)
        far = [(120, 70, 120), (84, 50, 96)]
        bases = [450, 520]
    for layer, (col, base) in enumerate(zip(far, bases)):
        f = wave1d(rng, [(46, 520), (26, 230), (12, 97), (5, 41)])
        surface = [base + f(x) - (30 if layer == 0 else 0) for x in range(W)]
        top_col = col
        paint_layer(buf, W, H, surface, lambda y, c=top_col: c)
    for _ in range(6 if style != "dusk" else 4):
        cx, cy = rng.uniform(60, W - 60), rng.uniform(60, 260)
        size = rng.uniform(28, 52)
        tint = (255, 255, 255) if style != "dusk" else (255, 200, 190)
        paint_cloud(buf, W, H, cx, cy, size, rng, tint, 0.8)
    return buf


def backdrop_cave(textures, seed):
    rng = Rng(seed)
    # the far wall of the cave: a dark gradient with broad, soft blotches (smooth on purpose: the
    # stage decodes this picture at every start, and fine noise makes it slower to inflate)
    buf = vertical_gradient([(0, (18, 15, 32)), (360, (40, 34, 60)), (720, (24, 20, 38))])
    modulate_large(buf, seed, depth=0.45, step=8)
    # soft shafts of light from cracks in the roof
    for cx in (300, 700, 1010):
        for y in range(0, H):
            half = 20 + y * 0.12
            for x in range(int(cx + y * 0.25 - half), int(cx + y * 0.25 + half)):
                if 0 <= x < W:
                    k = 1 - abs(x - (cx + y * 0.25)) / half
                    blend_rgb(buf, W, x, y, (150, 170, 210), 0.06 * k * (1 - y / H))
    # glowing crystal clusters
    for _ in range(14):
        cx, cy = rng.uniform(40, W - 40), rng.uniform(180, 640)
        color = [(90, 220, 240), (200, 120, 250), (120, 250, 170)][rng.randint(0, 2)]
        paint_disc_glow(buf, W, H, cx, cy, 0, color, rng.uniform(18, 34))
        for _ in range(rng.randint(2, 4)):
            ang = rng.uniform(-2.4, -0.7)
            ln = rng.uniform(8, 18)
            tip = (cx + math.cos(ang) * ln, cy + math.sin(ang) * ln)
            poly = [(cx - 3, cy + 2), tip, (cx + 3, cy + 2)]
            sdf = sd_polygon(poly)
            for y in range(int(min(p[1] for p in poly)) - 1, int(max(p[1] for p in poly)) + 2):
                for x in range(int(min(p[0] for p in poly)) - 1, int(max(p[0] for p in poly)) + 2):
                    if 0 <= x < W and 0 <= y < H:
                        a = max(0.0, min(1.0, 0.5 - sdf(x + 0.5, y + 0.5)))
                        blend_rgb(buf, W, x, y, (min(255, color[0] + 40), min(255, color[1] + 40), min(255, color[2] + 40)), a * 0.9)
    return buf


# ---------------------------------------------------------------------------------------------
# Bit rows: a row of the stage as one integer, bit x for column x.

FULL_ROW = (1 << W) - 1
BIT_TABLE = bytes(0x30 if i == 0 else 0x31 for i in range(256))


def runs(s, ch="1"):
    other = "0" if ch == "1" else "1"
    out = []
    i = s.find(ch)
    while i != -1:
        j = s.find(other, i)
        if j == -1:
            j = len(s)
        out.append((i, j))
        i = s.find(ch, j)
    return out


def byte_runs(b, ch=b"1"):
    other = b"0" if ch == b"1" else b"1"
    out = []
    i = b.find(ch)
    while i != -1:
        j = b.find(other, i)
        if j == -1:
            j = len(b)
        out.append((i, j))
        i = b.find(ch, j)
    return out


def bits_of(row_bytes):
    return int(row_bytes.translate(BIT_TABLE)[::-1], 2)


def bit_string(n):
    return format(n, "0%db" % W)[::-1]


# ---------------------------------------------------------------------------------------------
# Maps.

AIR = 0
MATERIALS = ["", "dirt", "rock", "cave", "sand", "brick", "stone"]
DIRT, ROCK, CAVE, SAND, BRICK, STONE = 1, 2, 3, 4, 5, 6


class Geometry:
    def __init__(self):
        self.m = bytearray(W * H)

    def column(self, x, y0, y1, v):
        y0 = max(0, int(round(y0)))
        y1 = min(H, int(round(y1)))
        if 0 <= x < W and y1 > y0:
            self.m[y0 * W + x:(y1 - 1) * W + x + 1:W] = bytes([v]) * (y1 - y0)

    def below(self, surface, v, bottom=None, x0=0, x1=W):
        for x in range(max(0, x0), min(W, x1)):
            s = surface(x) if callable(surface) else surface[x]
            if s is None:
                continue
            b = H if bottom is None else (bottom(x) if callable(bottom) else bottom)
            self.column(x, s, b, v)

    def above(self, surface, v, x0=0, x1=W):
        for x in range(max(0, x0), min(W, x1)):
            s = surface(x) if callable(surface) else surface[x]
            if s is not None:
                self.column(x, 0, s, v)

    def polygon(self, pts, v):
        fill_polygon(self.m, W, H, pts, v)

    def ellipse(self, cx, cy, rx, ry, v, only=None):
        for y in range(max(0, int(cy - ry)), min(H, int(cy + ry) + 1)):
            t = (y + 0.5 - cy) / ry
            if abs(t) >= 1:
                continue
            half = rx * math.sqrt(1 - t * t)
            a = max(0, int(math.ceil(cx - half - 0.5)))
            b = min(W, int(math.ceil(cx + half - 0.5)))
            if b <= a:
                continue
            if only is None:
                self.m[y * W + a:y * W + b] = bytes([v]) * (b - a)
            else:
                for x in range(a, b):
                    if self.m[y * W + x] in only:
                        self.m[y * W + x] = v

    def rect(self, x0, y0, x1, y1, v):
        self.polygon([(x0, y0), (x1, y0), (x1, y1), (x0, y1)], v)

    def solid(self, x, y):
        return 0 <= x < W and 0 <= y < H and self.m[y * W + x] != 0

    def first_ground(self, x, y_from):
        for y in range(max(0, y_from), H):
            if self.m[y * W + x]:
                return y
        return None


def place_spawn(geo, x, y_from):
    """The actor's shaft is 40 x 60 with its body in columns x+10..x+30; it is placed 2 px above
    the highest ground under those columns, so it drops onto it at the start."""
    tops = [geo.first_ground(c, y_from) for c in range(x + 10, x + 31)]
    top = min(t for t in tops if t is not None)
    y = top - 61
    for yy in range(y, y + 60):
        for c in range(x + 10, x + 31):
            if geo.solid(c, yy):
                raise SystemExit("spawn (%d, %d) is inside the ground at (%d, %d)" % (x, y, c, yy))
    return {"x": x, "y": y}


def map_hills(geo, rng):
    hill = lambda x: 230 * math.exp(-((x - 660) / 190.0) ** 2)
    waves = wave1d(rng, [(22, 310), (10, 131), (4, 53)])
    # a shoulder on the left, a dip before the big hill, a ridge on the right
    shoulder = lambda x: (40 / (1 + math.exp((x - 300) / 40.0)) + 50 * math.exp(-((x - 960) / 70.0) ** 2)
                          - 50 * math.exp(-((x - 1120) / 80.0) ** 2))
    dip = lambda x: 70 * math.exp(-((x - 420) / 70.0) ** 2)
    surface = [520 - hill(x) - shoulder(x) + dip(x) + waves(x) for x in range(W)]
    # a cliff at the right edge over a chasm
    for x in range(1196, W):
        surface[x] = None
    geo.below(surface, DIRT)
    rockline = wave1d(rng, [(14, 170), (7, 61)])
    geo.below([None if s is None else s + 150 + rockline(x) for x, s in enumerate(surface)], ROCK)
    # boulders bedded in the slopes and a rocky overhang on the hill's left flank
    for cx, rx, ry in ((330, 30, 18), (880, 24, 15), (1000, 34, 20), (60, 26, 16)):
        geo.ellipse(cx, surface[cx] + ry * 0.55, rx, ry, ROCK)
    geo.polygon([(474, 448), (560, 384), (604, 398), (544, 436), (496, 458)], ROCK)
    sp = [place_spawn(geo, 150, 300), place_spawn(geo, 1100, 300)]
    layout = {"walk": [{"x0": 20, "x1": 1180, "y": 200}],
              "pits": [{"x0": 1196, "x1": 1280}], "ceilings": [], "walls": []}
    return sp, layout


def map_cave(geo, rng):
    roof = wave1d(rng, [(26, 380), (12, 150), (6, 57)])
    geo.above([96 + roof(x) for x in range(W)], CAVE)
    # stalactites
    for cx in (190, 420, 560, 760, 880, 1130):
        ln = rng.uniform(60, 120)
        wd = rng.uniform(22, 40)
        top = 96 + roof(cx) - 10
        geo.polygon([(cx - wd, top), (cx + wd, top), (cx + wd * 0.25, top + ln * 0.7), (cx, top + ln),
                     (cx - wd * 0.3, top + ln * 0.6)], CAVE)
    # the side walls
    lw = wave1d(rng, [(10, 170), (5, 60)])
    for y in range(H):
        w = int(38 + lw(y))
        geo.m[y * W:y * W + w] = bytes([CAVE]) * w
        w2 = int(34 + lw(y + 333))
        geo.m[(y + 1) * W - w2:(y + 1) * W] = bytes([CAVE]) * w2
    # the floor, with a mound in the middle
    floor = wave1d(rng, [(14, 260), (6, 90)])
    fs = [618 + floor(x) - 84 * math.exp(-((x - 640) / 130.0) ** 2) for x in range(W)]
    geo.below(fs, CAVE)
    # overhanging ledges from both walls
    geo.polygon([(0, 292), (300, 290), (360, 300), (392, 318), (330, 338), (250, 352), (150, 384), (60, 420), (0, 440)], CAVE)
    geo.polygon([(W, 372), (960, 370), (908, 384), (880, 400), (930, 418), (1040, 436), (1160, 470), (W, 500)], CAVE)
    # a pillar from the roof with a bulb that overhangs the mound
    geo.polygon([(600, 80), (680, 80), (668, 190), (700, 236), (660, 262), (620, 262), (582, 236), (612, 190)], CAVE)
    sp = [place_spawn(geo, 130, 200), place_spawn(geo, 480, 400), place_spawn(geo, 1060, 340)]
    layout = {"walk": [{"x0": 40, "x1": 340, "y": 200}, {"x0": 60, "x1": 1220, "y": 520},
                       {"x0": 950, "x1": 1215, "y": 300}],
              "pits": [], "ceilings": [{"x0": 0, "x1": W}], "walls": [{"y0": 0, "y1": H}]}
    return sp, layout


WATERLINE = 592


def map_islands(geo, rng):
    bed = wave1d(rng, [(10, 300), (5, 97)])
    geo.below([684 + bed(x) * 0.5 for x in range(W)], ROCK)
    geo.below([676 + bed(x) * 0.5 for x in range(W)], SAND, bottom=lambda x: 690 + bed(x) * 0.5)
    islands = [(128, 72, 376), (470, 70, 334), (812, 72, 388), (1150, 70, 352)]
    for cx, half, top in islands:
        wob = wave1d(rng, [(5, 90), (3, 37)])

        def surf(x, cx=cx, half=half, top=top, wob=wob):
            u = (x - cx) / half
            if abs(u) >= 1.25:
                return None
            drop = 420 * (abs(u) - 1) ** 1.15 if abs(u) > 1 else 0.0
            return top + 10 * u * u + drop + wob(x)
        geo.below(surf, SAND, x0=cx - 2 * half, x1=cx + 2 * half)
        geo.below(lambda x, s=surf: None if s(x) is None else s(x) + 46, ROCK, x0=cx - 2 * half, x1=cx + 2 * half)
    # a natural arch over the lagoon between the second and the third island, its feet on their
    # shoulders
    top, bottom = [], []
    xl, xr = 516, 772
    yl = geo.first_ground(xl, 300) + 6
    yr = geo.first_ground(xr, 300) + 6
    for i in range(21):
        t = i / 20.0
        x = xl + (xr - xl) * t
        crest = yl + (yr - yl) * t - 64 * math.sin(math.pi * t)
        top.append((x, crest))
        bottom.append((x, crest + 30 + 40 * (1 - math.sin(math.pi * t)) ** 2))
    geo.polygon(top + bottom[::-1], SAND)
    # the sea has worn notches into the islands' flanks
    for cx, half, top_y in islands:
        for side in (-1, 1):
            edge = cx + side * half * 1.2
            for k in range(3):
                ny = rng.uniform(top_y + 130, 600)
                geo.ellipse(edge + side * rng.uniform(2, 10), ny, rng.uniform(12, 22), rng.uniform(14, 30), AIR)
    # a sea stack
    geo.polygon([(950, 700), (962, 600), (976, 566), (998, 556), (1014, 580), (1020, 640), (1030, 700)], ROCK)
    sp = [place_spawn(geo, cx - 20, 300) for cx, _, _ in islands]
    layout = {"walk": [{"x0": cx - int(half * 0.8), "x1": cx + int(half * 0.8), "y": 300} for cx, half, _ in islands],
              "pits": [], "ceilings": [], "walls": []}
    return sp, layout


def map_fortress(geo, rng):
    ground = wave1d(rng, [(10, 280), (5, 90)])
    gs = [644 + ground(x) for x in range(W)]
    # the moat dips between the two keeps
    for x in range(W):
        u = (x - 640) / 86.0
        if abs(u) < 1:
            gs[x] = max(gs[x], 644 + 44 * (1 - u * u) ** 0.5)
    geo.below(gs, DIRT)
    geo.below([s + 42 + ground(x * 1.7) for x, s in enumerate(gs)], ROCK)
    # curtain walls, towers, merlons and a bridge over the moat
    geo.polygon([(150, 470), (524, 470), (524, 650), (150, 650)], STONE)
    geo.polygon([(756, 470), (1130, 470), (1130, 650), (756, 650)], STONE)
    geo.polygon([(136, 300), (270, 300), (270, 650), (136, 650)], STONE)
    geo.polygon([(1010, 300), (1144, 300), (1144, 650), (1010, 650)], STONE)
    for x0 in (136, 1010):
        for k in range(4):
            geo.rect(x0 + k * 36, 276, x0 + k * 36 + 22, 300, STONE)
    for x in range(294, 500, 44):
        geo.rect(x, 452, x + 22, 470, STONE)
    for x in range(790, 990, 44):
        geo.rect(x, 452, x + 22, 470, STONE)
    geo.polygon([(520, 470), (760, 470), (760, 492), (700, 496), (640, 506), (580, 496), (520, 492)], BRICK)
    # tower windows and the gate arches
    for x0 in (136, 1010):
        for wy in (350, 400):
            geo.rect(x0 + 58, wy, x0 + 76, wy + 26, AIR)
            geo.ellipse(x0 + 67, wy, 9, 9, AIR)
    for gx in (360, 920):
        geo.rect(gx - 28, 560, gx + 28, 650, AIR)
        geo.ellipse(gx, 560, 28, 28, AIR)
    sp = [place_spawn(geo, 170, 200), place_spawn(geo, 400, 400), place_spawn(geo, 840, 400),
          place_spawn(geo, 1070, 200)]
    layout = {"walk": [{"x0": 150, "x1": 250, "y": 200}, {"x0": 280, "x1": 1000, "y": 400},
                       {"x0": 1030, "x1": 1130, "y": 200}],
              "pits": [], "ceilings": [], "walls": []}
    return sp, layout


# The grounds that the entries of maps.json name; their grass materials and water are named too.
GROUNDS = {"hills": map_hills, "cave": map_cave, "islands": map_islands, "fortress": map_fortress}


def load_maps():
    """The stage maps in play order, from the table the program compiles in as well."""
    with open(os.path.join(HERE, "maps.json")) as f:
        return json.load(f)


def compose_map(geo, textures, backdrop, grass_name, seed, water=None, grassy=(DIRT, SAND)):
    """Returns the full and the empty pictures as RGB planes."""
    m = geo.m
    rows = [bytes(m[y * W:(y + 1) * W]) for y in range(H)]
    G = [bits_of(r) for r in rows]
    A = [FULL_ROW ^ g for g in G]
    grassable_table = bytes(0x31 if i in grassy else 0x30 for i in range(256))
    GR = [int(r.translate(grassable_table)[::-1], 2) for r in rows]
    full = bytearray(backdrop)
    present = sorted(set(m))
    for mat in present:
        if mat == AIR:
            continue
        tex = textures.get(MATERIALS[mat])
        table = bytes(0x31 if i == mat else 0x30 for i in range(256))
        for y in range(H):
            for a, b in byte_runs(rows[y].translate(table)):
                s, e = (y * W + a) * 3, (y * W + b) * 3
                full[s:e] = tex[s:e]
    # seams between materials and a shaded band inside every outline, so shapes read clearly
    seam_dark = bytes(clamp8(v * 0.62) for v in range(256))
    band_dark = bytes(clamp8(v * 0.84) for v in range(256))
    lip_light = bytes(clamp8(v * 1.18 + 10) for v in range(256))
    mats = {}
    for mat in present:
        if mat != AIR:
            table = bytes(0x31 if i == mat else 0x30 for i in range(256))
            mats[mat] = [int(r.translate(table)[::-1], 2) for r in rows]

    def erode(rowsets, y):
        g = rowsets[y]
        up = rowsets[y - 1] if y > 0 else FULL_ROW
        down = rowsets[y + 1] if y + 1 < H else FULL_ROW
        return g & up & down & (((g << 1) | 1) & FULL_ROW) & ((g >> 1) | (1 << (W - 1)))
    E1 = [erode(G, y) for y in range(H)]
    E2 = [erode(E1, y) for y in range(H)]
    E3 = [erode(E2, y) for y in range(H)]
    for y in range(H):
        band = E1[y] & ~E3[y]
        lip = G[y] & ~GR[y] & (A[y - 1] if y > 0 else 0)
        seam = 0
        if len(mats) > 1:
            for mat, mrows in mats.items():
                mine = mrows[y]
                if not mine:
                    continue
                other_up = (G[y - 1] & ~mats[mat][y - 1]) if y > 0 else 0
                other = G[y] & ~mine
                seam |= mine & (other_up | ((other << 1) & FULL_ROW) | (other >> 1))
        for bits, table in ((band, band_dark), (seam, seam_dark), (lip, lip_light)):
            if bits:
                for a, b in runs(bit_string(bits)):
                    s, e = (y * W + a) * 3, (y * W + b) * 3
                    full[s:e] = full[s:e].translate(table)
    # grass on the tops of soil, with ragged depth per column
    rng = Rng(seed)
    depth = [rng.randint(5, 11) for _ in range(W)]
    colmask = [0] * 13
    for k in range(1, 13):
        colmask[k] = int("".join("1" if depth[x] >= k else "0" for x in range(W))[::-1], 2)
    grass = textures.get(grass_name)
    grass_light = textures.get(grass_name + "_light")
    soil_dark = bytes(clamp8(v * 0.62) for v in range(256))
    shade_dark = bytes(clamp8(v * 0.7) for v in range(256))
    for y in range(H):
        g = G[y]
        if not g:
            continue
        near = 0
        for k in range(1, 12):
            if y - k < 0:
                break
            near |= A[y - k] & colmask[k]
        blade = g & GR[y] & near
        top = g & GR[y] & ((A[y - 1] if y >= 1 else 0) | (A[y - 2] if y >= 2 else 0))
        under = 0
        if y >= 1:
            for k in range(1, 13):
                if y - k < 0:
                    break
                under |= A[y - k] & (colmask[k - 1] if k > 1 else 0) & ~colmask[k] & ((1 << W) - 1)
        root = g & GR[y] & under & ~blade
        overhang = g & ~blade & ((A[y + 1] if y + 1 < H else 0) | (A[y + 2] if y + 2 < H else 0) |
                                 (A[y + 3] if y + 3 < H else 0))
        for bits, src in ((blade, grass), (top, grass_light)):
            if bits:
                for a, b in runs(bit_string(bits)):
                    s, e = (y * W + a) * 3, (y * W + b) * 3
                    full[s:e] = src[s:e]
        for bits, table in ((root, soil_dark), (overhang, shade_dark)):
            if bits:
                for a, b in runs(bit_string(bits)):
                    s, e = (y * W + a) * 3, (y * W + b) * 3
                    full[s:e] = full[s:e].translate(table)
    # soft edges: ground pixels that touch air are mixed with what is behind them
    for y in range(H):
        g = G[y]
        if not g:
            continue
        up = G[y - 1] if y > 0 else FULL_ROW
        down = G[y + 1] if y + 1 < H else FULL_ROW
        left = ((g << 1) | 1) & FULL_ROW
        right = (g >> 1) | (1 << (W - 1))
        edge = g & ~(up & down & left & right)
        if not edge:
            continue
        s = bit_string(edge)
        x = s.find("1")
        while x != -1:
            n = 0
            for yy in (y - 1, y, y + 1):
                for xx in (x - 1, x, x + 1):
                    if 0 <= xx < W and 0 <= yy < H:
                        n += 1 if m[yy * W + xx] else 0
                    else:
                        n += 1
            alpha = 0.3 + 0.62 * (n - 1) / 8
            i = (y * W + x) * 3
            for ch in range(3):
                gv = full[i + ch] * 0.8
                full[i + ch] = clamp8(backdrop[i + ch] + (gv - backdrop[i + ch]) * alpha + 0.5)
            x = s.find("1", x + 1)
    if water:
        water(full, G)
    # the empty picture: the same where air, a darker back wall where ground; every channel of the
    # back wall differs from the full picture's
    empty = bytearray(full)
    tr = bytes(3 if v == 0 else int(v * 0.34) for v in range(256))
    tg = bytes(3 if v == 0 else int(v * 0.38) for v in range(256))
    tb = bytes(10 if v == 0 else min(v - 1, int(v * 0.5 + 6)) for v in range(256))
    for y in range(H):
        for a, b in runs(bit_string(G[y])):
            s, e = (y * W + a) * 3, (y * W + b) * 3
            empty[s:e:3] = full[s:e:3].translate(tr)
            empty[s + 1:e:3] = full[s + 1:e:3].translate(tg)
            empty[s + 2:e:3] = full[s + 2:e:3].translate(tb)
    return full, empty


def lagoon_water(full, G):
    tr = bytes(clamp8(v * 0.5 + 8) for v in range(256))
    tg = bytes(clamp8(v * 0.7 + 34) for v in range(256))
    tb = bytes(clamp8(v * 0.72 + 62) for v in range(256))
    for y in range(WATERLINE, H):
        s, e = y * W * 3, (y + 1) * W * 3
        full[s:e:3] = full[s:e:3].translate(tr)
        full[s + 1:e:3] = full[s + 1:e:3].translate(tg)
        full[s + 2:e:3] = full[s + 2:e:3].translate(tb)
    for y in range(WATERLINE - 1, WATERLINE + 3):
        for x in range(W):
            if not (G[y] >> x) & 1:
                blend_rgb(full, W, x, y, (235, 250, 255), 0.55 if y < WATERLINE + 1 else 0.25)
    rng = Rng(99)
    for _ in range(60):
        x0 = rng.randint(0, W - 40)
        y = rng.randint(WATERLINE + 8, H - 20)
        ln = rng.randint(10, 36)
        for x in range(x0, x0 + ln):
            if not (G[y] >> x) & 1:
                blend_rgb(full, W, x, y, (220, 245, 255), 0.22 * math.sin(math.pi * (x - x0) / ln))


def moat_water(full, G):
    top = 660
    tr = bytes(clamp8(v * 0.45 + 10) for v in range(256))
    tg = bytes(clamp8(v * 0.6 + 30) for v in range(256))
    tb = bytes(clamp8(v * 0.6 + 56) for v in range(256))
    for y in range(top, H):
        s, e = (y * W + 548) * 3, (y * W + 732) * 3
        full[s:e:3] = full[s:e:3].translate(tr)
        full[s + 1:e:3] = full[s + 1:e:3].translate(tg)
        full[s + 2:e:3] = full[s + 2:e:3].translate(tb)
    for x in range(548, 732):
        if not (G[top] >> x) & 1:
            blend_rgb(full, W, x, top, (230, 240, 255), 0.5)


def build_maps(textures):
    out = {}
    waters = {None: None, "lagoon": lagoon_water, "moat": moat_water}
    for index, entry in enumerate(load_maps()):
        name, sky, grass = entry["name"], entry["backdrop"], entry["grass"]
        rng = Rng(100 + index)
        geo = Geometry()
        spawns, layout = GROUNDS[entry["ground"]](geo, rng)
        if sky == "cave":
            backdrop = backdrop_cave(textures, 200 + index)
        else:
            backdrop = backdrop_sky(sky, 200 + index)
        full, empty = compose_map(geo, textures, backdrop, grass, 300 + index, waters[entry["water"]],
                                  tuple(MATERIALS.index(m) for m in entry["grassy"]))
        # one bit per pixel, white where there is ground
        mask = b"".join(int(bytes(geo.m[y * W:(y + 1) * W]).translate(BIT_TABLE), 2).to_bytes(W // 8, "big")
                        for y in range(H))
        out[name] = {"geo": geo, "full": full, "empty": empty, "mask": mask, "spawns": spawns, "layout": layout,
                     "title": entry["title"]}
    return out


# ---------------------------------------------------------------------------------------------
# Menu pictures.

def make_button():
    c = Canvas(720, 75)
    faces = [((255, 214, 92), (240, 150, 34), (60, 34, 20)),
             ((255, 236, 140), (255, 184, 60), (70, 40, 22)),
             ((226, 162, 48), (196, 112, 24), (50, 28, 16)),
             ((200, 200, 200), (140, 140, 140), (80, 80, 80))]
    for f, (top, bottom, border) in enumerate(faces):
        ox = f * 180
        press = 3 if f == 2 else 0
        if f != 2:
            shadow = sd_round_rect(ox + 6, 8, ox + 176, 73, 16)
            c.shape(ox, 0, ox + 180, 75, shadow, (0, 0, 0, 90), feather=3.0)
        outer = sd_round_rect(ox + 4, 3 + press, ox + 176, 70 + press, 15)
        c.shape(ox, 0, ox + 180, 75, outer, border + (255,))
        inner = sd_round_rect(ox + 8, 7 + press, ox + 172, 66 + press, 11)

        def face(x, y, d, top=top, bottom=bottom, press=press):
            t = max(0.0, min(1.0, (y - 7 - press) / 59.0))
            col = mix(top, bottom, t)
            if f == 2 and y - press < 14:
                col = mix(col, (120, 70, 20), 0.35 * (14 - (y - press)) / 7)
            return col + (255,)
        c.shape(ox, 0, ox + 180, 75, inner, face)
        gloss = sd_round_rect(ox + 14, 10 + press, ox + 166, 30 + press, 9)
        c.shape(ox, 0, ox + 180, 75, gloss, (255, 255, 255, 70 if f != 3 else 40))
        if f == 1:
            rim = lambda x, y: abs(inner(x, y) + 1.5) - 1.2
            c.shape(ox, 0, ox + 180, 75, rim, (255, 255, 220, 200))
    return c


def make_map_button(info):
    full = info["full"]
    c = Canvas(1000, 140)
    tw, th = 234, 124
    thumb = bytearray(tw * th * 3)
    for v in range(th):
        for u in range(tw):
            acc = [0, 0, 0]
            for sy in (0.25, 0.75):
                for sx in (0.25, 0.75):
                    x = min(W - 1, int((u + sx) * W / tw))
                    y = min(H - 1, int((v + sy) * H / th))
                    i = (y * W + x) * 3
                    acc[0] += full[i]
                    acc[1] += full[i + 1]
                    acc[2] += full[i + 2]
            j = (v * tw + u) * 3
            thumb[j], thumb[j + 1], thumb[j + 2] = acc[0] // 4, acc[1] // 4, acc[2] // 4
    # spawn markers on the thumbnail
    marks = [((s["x"] + 20) * tw / W, (s["y"] + 30) * th / H) for s in info["spawns"]]
    borders = [(250, 200, 70), (255, 244, 150), (160, 110, 40), (110, 110, 110)]
    for f in range(4):
        ox = f * 250
        press = 2 if f == 2 else 0
        outer = sd_round_rect(ox + 2, 2 + press, ox + 248, 138 + press if press == 0 else 138, 12)
        c.shape(ox, 0, ox + 250, 140, outer, (26, 20, 18, 255))
        ring = sd_round_rect(ox + 4, 4 + press, ox + 246, 136, 10)
        c.shape(ox, 0, ox + 250, 140, ring, borders[f] + (255,))
        x0, y0 = ox + 8, 8 + press
        for v in range(th - press):
            for u in range(tw):
                j = (v * tw + u) * 3
                r, g, b = thumb[j], thumb[j + 1], thumb[j + 2]
                if f == 1:
                    r, g, b = min(255, r * 1.12 + 12), min(255, g * 1.12 + 12), min(255, b * 1.12 + 12)
                elif f == 2:
                    r, g, b = r * 0.8, g * 0.8, b * 0.8
                elif f == 3:
                    grey = 0.3 * r + 0.59 * g + 0.11 * b
                    r = g = b = grey * 0.55 + 30
                # rounded corners of the picture
                cu = min(u, tw - 1 - u)
                cv = min(v, th - 1 - v)
                a = 1.0
                if cu < 6 and cv < 6:
                    a = max(0.0, min(1.0, 6.5 - math.hypot(6 - cu, 6 - cv)))
                c.over(x0 + u, y0 + v, r, g, b, a)
        if f != 3:
            for mx, my in marks:
                dot = sd_circle(x0 + mx, y0 + my, 3.2)
                c.shape(x0 + mx - 6, y0 + my - 6, x0 + mx + 6, y0 + my + 6, lambda x, y, d=dot: d(x, y) - 1.2, (20, 20, 20, 220))
                c.shape(x0 + mx - 6, y0 + my - 6, x0 + mx + 6, y0 + my + 6, dot, (255, 90, 60, 255))
        # the map's name in the bottom-left corner
        label = info["title"]
        cell = 2.3
        tx, ty = x0 + 6, y0 + th - 9 * cell - 10
        colour = (255, 255, 255) if f != 3 else (200, 200, 200)
        draw_title_text(c, label, int(tx), int(ty), cell, colour, mix(colour, (210, 210, 200), 0.6),
                        (20, 16, 14), depth=2, depth_color=(20, 16, 14), outline_px=1.6)
        if f == 3:
            lx, ly = ox + 125, 70
            shackle = lambda x, y: abs(math.hypot(x - lx, max(0.0, (ly - 4) - y) if y < ly - 4 else 0) - 13) - 3.2 \
                if y < ly - 4 else max(abs(abs(x - lx) - 13) - 3.2, y - ly - 2)
            c.shape(lx - 24, ly - 36, lx + 24, ly + 4, lambda x, y: shackle(x, y) - 1.5, (20, 20, 24, 255))
            c.shape(lx - 24, ly - 36, lx + 24, ly + 4, shackle, (196, 200, 210, 255))
            body = sd_round_rect(lx - 22, ly - 6, lx + 22, ly + 30, 6)
            c.shape(lx - 26, ly - 10, lx + 26, ly + 34, lambda x, y: body(x, y) - 1.5, (20, 20, 24, 255))
            c.shape(lx - 26, ly - 10, lx + 26, ly + 34, body,
                    lambda x, y, d: mix((250, 210, 90), (190, 130, 30), (y - ly + 6) / 36) + (255,))
            hole = sd_union(sd_circle(lx, ly + 8, 4.5), sd_round_rect(lx - 2, ly + 8, lx + 2, ly + 21, 1.5))
            c.shape(lx - 8, ly, lx + 8, ly + 24, hole, (40, 30, 20, 255))
    return c


def make_menu_bg():
    BW, BH = 1920, 720
    rng = Rng(500)
    buf = vertical_gradient([(0, (22, 26, 70)), (300, (70, 90, 170)), (560, (236, 160, 120)), (720, (255, 210, 150))], BW, BH)
    # stars in the upper sky, fewer towards the right
    for _ in range(160):
        x, y = rng.randint(0, BW - 1), rng.randint(0, 240)
        a = rng.uniform(0.3, 0.9) * (1 - y / 260)
        blend_rgb(buf, BW, x, y, (255, 250, 230), a)
    paint_disc_glow(buf, BW, BH, 1420, 560, 70, (255, 232, 170), 300)
    for col, base, amp in (((138, 106, 160), 500, 40), ((96, 74, 128), 560, 30)):
        f = wave1d(rng, [(amp, 600), (amp * 0.5, 260), (amp * 0.2, 90)])
        paint_layer(buf, BW, BH, [base + f(x) for x in range(BW)], lambda y, c=col: c)
    for _ in range(5):
        paint_cloud(buf, BW, BH, rng.uniform(100, 1800), rng.uniform(120, 300), rng.uniform(30, 50), rng,
                    (255, 206, 200), 0.5)
    # the foreground hills: lively on the left, calm on the right
    near = wave1d(rng, [(50, 420), (24, 170), (8, 61)])
    surface = []
    for x in range(BW):
        calm = min(1.0, max(0.0, (x - 700) / 600.0))
        surface.append(600 + near(x) * (1 - 0.75 * calm) - 70 * math.exp(-((x - 230) / 160.0) ** 2) + 40 * calm)
    paint_layer(buf, BW, BH, surface, lambda y: mix((60, 120, 54), (26, 56, 36), min(1.0, max(0.0, (y - 520) / 200))))
    for x in range(BW):
        s = int(surface[x])
        for k in range(5):
            if 0 <= s + k < BH:
                blend_rgb(buf, BW, x, s + k, (140, 210, 90), 0.7 - k * 0.12)
    c = Canvas(BW, BH)
    c.px = rgb_to_rgba(buf, BW * BH)
    # a duel on the left: two actors, a shot's arc and a blast
    ax, ay = 200, int(surface[220]) - 118
    paint_actor(c, ax, ay, 2.0, facing=1, tint=(236, 150, 64))
    paint_ball(c, ax + 28, ay + 72, 2.0, (74, 98, 136))
    paint_ball(c, ax + 6, ay + 72, 2.0, (62, 82, 118))
    bx = 1160
    by = int(surface[bx + 40]) - 116
    paint_actor(c, bx, by, 1.9, facing=-1, tint=(120, 180, 236))
    paint_ball(c, bx + 27, by + 68, 1.9, (74, 98, 136))
    paint_ball(c, bx + 6, by + 68, 1.9, (62, 82, 118))
    sx, sy = ax + 40, ay - 10
    ex, ey = 1000, int(surface[1000]) - 10
    for i in range(1, 30):
        t = i / 30.0
        px = sx + (ex - sx) * t
        py = sy + (ey - sy) * t - 300 * math.sin(math.pi * t)
        dot = sd_circle(px, py, 4.0 - 2.2 * t)
        c.shape(px - 6, py - 6, px + 6, py + 6, dot, (255, 240, 200, int(230 * (1 - t * 0.5))))
    ring = lambda x, y: abs(math.hypot(x - ex, y - ey) - 62) - 5
    c.shape(ex - 80, ey - 80, ex + 80, ey + 80, ring, (255, 236, 190, 120), feather=3)
    burst = [(ex + math.cos(a) * (46 if k % 2 else 20), ey + math.sin(a) * (46 if k % 2 else 20))
             for k, a in enumerate(i * math.pi / 8 for i in range(16))]
    c.shape(ex - 60, ey - 60, ex + 60, ey + 60, sd_polygon(burst), (255, 170, 40, 240))
    c.shape(ex - 40, ey - 40, ex + 40, ey + 40, sd_circle(ex, ey, 16), (255, 244, 180, 255))
    # the name
    draw_title_text(c, "Quobbler", 56, 36, 14.2, (255, 236, 96), (250, 128, 28), (40, 18, 10), depth=9,
                    depth_color=(140, 52, 18), outline_px=3.2, shadow=(10, 14, (0, 0, 0, 90)))
    return c


# ---------------------------------------------------------------------------------------------
# Sounds.

def envelope(n, attack, decay_tau, rate=RATE):
    out = []
    a = max(1, int(attack * rate))
    for i in range(n):
        t = i / rate
        e = min(1.0, i / a) * math.exp(-max(0.0, t - attack) / decay_tau)
        out.append(e)
    return out


def noise(n, rng):
    return [rng.uniform(-1, 1) for _ in range(n)]


def lowpass(x, cutoff):
    """One-pole low-pass; cutoff may be a list (per sample) or a number, in Hz."""
    y = 0.0
    out = []
    per = isinstance(cutoff, list)
    k = 1 - math.exp(-2 * math.pi * (cutoff if not per else 1000) / RATE)
    for i, v in enumerate(x):
        if per:
            k = 1 - math.exp(-2 * math.pi * cutoff[i] / RATE)
        y += k * (v - y)
        out.append(y)
    return out


def highpass(x, cutoff):
    lp = lowpass(x, cutoff)
    return [a - b for a, b in zip(x, lp)]


def bandpass(x, lo, hi):
    return lowpass(highpass(x, lo), hi)


def sweep(n, f0, f1, shape="exp", wave_fn=math.sin, phase=0.0):
    out = []
    ph = phase
    for i in range(n):
        t = i / max(1, n - 1)
        f = f0 * (f1 / f0) ** t if shape == "exp" else f0 + (f1 - f0) * t
        ph += 2 * math.pi * f / RATE
        out.append(wave_fn(ph))
    return out


def normalise(x, peak=0.9):
    m = max(1e-9, max(abs(v) for v in x))
    return [v * peak / m for v in x]


def fade(x, ms_in=2.0, ms_out=8.0):
    n = len(x)
    a = max(1, int(ms_in * RATE / 1000))
    b = max(1, int(ms_out * RATE / 1000))
    return [v * min(1.0, i / a) * min(1.0, (n - 1 - i) / b) for i, v in enumerate(x)]


def soft_clip(x, drive=1.5):
    return [math.tanh(v * drive) for v in x]


def snd_explosion():
    rng = Rng(600)
    n = int(1.5 * RATE)
    cut = [300 + 4200 * math.exp(-i / RATE / 0.12) for i in range(n)]
    body = lowpass(noise(n, rng), cut)
    body = lowpass(body, 2600)
    env = envelope(n, 0.004, 0.38)
    thump = sweep(int(0.5 * RATE), 110, 32)
    tenv = envelope(len(thump), 0.003, 0.16)
    crack = [0.0] * n
    for _ in range(70):
        at = int(rng.uniform(0.01, 0.7) * RATE)
        amp = rng.uniform(0.2, 0.7) * math.exp(-at / RATE / 0.3)
        for k in range(int(0.004 * RATE)):
            if at + k < n:
                crack[at + k] += amp * rng.uniform(-1, 1) * (1 - k / (0.004 * RATE))
    crack = lowpass(crack, 6000)
    mixed = [body[i] * env[i] * 3.2 + crack[i] * 1.6 + (thump[i] * tenv[i] * 0.9 if i < len(thump) else 0) for i in range(n)]
    return fade(normalise(soft_clip(mixed, 1.8), 0.92), 1, 60)


def snd_slap():
    rng = Rng(601)
    n = int(0.16 * RATE)
    x = bandpass(noise(n, rng), 700, 3200)
    env = envelope(n, 0.001, 0.022)
    thud = sweep(n, 190, 90)
    tenv = envelope(n, 0.001, 0.04)
    return fade(normalise([x[i] * env[i] * 2.5 + thud[i] * tenv[i] * 0.8 for i in range(n)], 0.9), 0.5, 20)


def snd_step(k):
    rng = Rng(610 + k)
    dur = [0.070, 0.085, 0.096, 0.064, 0.112, 0.100][k]
    n = int(dur * RATE)
    cutoff = [900, 1300, 700, 1600, 1050, 820][k]
    x = lowpass(noise(n, rng), cutoff)
    x = highpass(x, 120)
    env = envelope(n, 0.002, dur * 0.28)
    thud = sweep(n, [150, 130, 170, 120, 160, 140][k], 70)
    tenv = envelope(n, 0.001, dur * 0.2)
    grit = [rng.uniform(-1, 1) * (0.25 if rng.random() < 0.03 else 0) for _ in range(n)]
    out = [x[i] * env[i] * 3.0 + thud[i] * tenv[i] * 0.6 + grit[i] * env[i] for i in range(n)]
    return fade(normalise(out, 0.7 + 0.03 * k), 1, 12)


def snd_jump():
    n = int(0.3 * RATE)
    tone = sweep(n, 230, 760)
    sub = sweep(n, 115, 380)
    env = envelope(n, 0.004, 0.12)
    vib = [1 + 0.15 * math.sin(2 * math.pi * 28 * i / RATE) for i in range(n)]
    out = [(tone[i] * 0.7 + math.copysign(min(1.0, abs(sub[i]) * 2.5), sub[i]) * 0.25) * env[i] * vib[i] for i in range(n)]
    return fade(normalise(out, 0.8), 2, 30)


def snd_launch():
    rng = Rng(620)
    n = int(0.55 * RATE)
    boom = sweep(n, 160, 48)
    benv = envelope(n, 0.002, 0.09)
    hiss = highpass(noise(n, rng), 500)
    hiss = lowpass(lowpass(hiss, [3800 - 3000 * i / n for i in range(n)]), 5000)
    henv = [min(1.0, i / (0.02 * RATE)) * math.exp(-i / RATE / 0.16) for i in range(n)]
    pop = bandpass(noise(n, rng), 300, 2400)
    penv = envelope(n, 0.0005, 0.012)
    out = [boom[i] * benv[i] * 1.2 + hiss[i] * henv[i] * 1.8 + pop[i] * penv[i] * 1.6 for i in range(n)]
    return fade(normalise(soft_clip(out, 1.3), 0.88), 1, 40)


def snd_charge():
    n = int(1.45 * RATE)
    out = []
    ph = 0.0
    for i in range(n):
        t = i / RATE
        # the pitch climbs to full power at one second, then keeps creeping up while the
        # fire control is still held
        f = 150 * 2 ** (2.35 * t) if t <= 1.0 else 150 * 2 ** 2.35 * 2 ** (0.45 * (t - 1.0))
        ph += 2 * math.pi * f / RATE
        amp = 0.45 + 0.35 * min(1.0, t)
        trem = 1.0 if t < 1.0 else 0.75 + 0.25 * math.cos(2 * math.pi * 14 * (t - 1.0))
        v = math.sin(ph) + 0.18 * math.sin(2 * ph) + 0.08 * math.sin(3 * ph)
        out.append(v * amp * trem)
    return fade(normalise(out, 0.75), 15, 25)


def snd_ui_click():
    rng = Rng(630)
    n = int(0.024 * RATE)
    tone = sweep(n, 2600, 1900)
    env = envelope(n, 0.0005, 0.005)
    tick = highpass(noise(n, rng), 3000)
    tenv = envelope(n, 0.0002, 0.0012)
    return fade(normalise([tone[i] * env[i] + tick[i] * tenv[i] * 0.6 for i in range(n)], 0.7), 0.2, 3)


def snd_ui_select():
    out = []
    for f, dur, gap in ((784, 0.07, 0.0), (1175, 0.12, 0.0)):
        n = int(dur * RATE)
        env = envelope(n, 0.002, dur * 0.45)
        for i in range(n):
            ph = 2 * math.pi * f * i / RATE
            v = math.sin(ph) * 0.75 + math.copysign(1.0, math.sin(ph)) * 0.12 + math.sin(2 * ph) * 0.1
            out.append(v * env[i])
    return fade(normalise(out, 0.75), 1, 20)


SOUNDS = [("explosion", snd_explosion), ("slap", snd_slap)] + \
         [("step_%d" % (k + 1), (lambda k=k: snd_step(k))) for k in range(6)] + \
         [("jump", snd_jump), ("launch", snd_launch), ("charge", snd_charge),
          ("ui_click", snd_ui_click), ("ui_select", snd_ui_select)]


# ---------------------------------------------------------------------------------------------
# Output.

def write_file(root, rel, data):
    path = os.path.join(root, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    try:
        with open(path, "rb") as f:
            if f.read() == data:
                return
    except OSError:
        pass
    with open(path + ".tmp", "wb") as f:
        f.write(data)
    os.replace(path + ".tmp", path)


def framework_entries():
    """The framework's own manifest entries, when the embedded-resources script provides them."""
    path = os.path.join(HERE, "framework_manifest.py")
    if not os.path.exists(path):
        return []
    loader_spec = importlib.util.spec_from_file_location("framework_manifest", path)
    module = importlib.util.module_from_spec(loader_spec)
    loader_spec.loader.exec_module(module)
    return [dict(e) for e in getattr(module, "ENTRIES", [])]


def build_font_file(root, fontforge):
    out = os.path.join(root, FONT_FILE)
    os.makedirs(os.path.dirname(out), exist_ok=True)
    env = dict(os.environ, SOURCE_DATE_EPOCH=FONT_EPOCH)
    if fontforge and os.path.basename(fontforge).startswith("fontforge"):
        cmd = [fontforge, "-quiet", "-lang=py", "-script", os.path.abspath(__file__), "--font-only", out + ".tmp"]
    else:
        cmd = [fontforge or "/usr/bin/python3", os.path.abspath(__file__), "--font-only", out + ".tmp"]
    subprocess.run(cmd, check=True, env=env, stdout=subprocess.DEVNULL)
    with open(out + ".tmp", "rb") as f:
        data = f.read()
    os.remove(out + ".tmp")
    write_file(root, FONT_FILE, data)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", help="the folder of the executable")
    parser.add_argument("--fontforge", help="fontforge, or a Python that can import fontforge")
    parser.add_argument("--font-only", help="build only the font into this file (under fontforge)")
    parser.add_argument("--stamp", help="a file touched when everything is written")
    args = parser.parse_args()
    if args.font_only:
        build_font(args.font_only)
        return
    if not args.out:
        parser.error("--out is required")
    root = args.out
    files = {}

    def put(rel, data):
        files[rel] = data
        write_file(root, rel, data)

    fontforge = args.fontforge or shutil.which("fontforge") or "/usr/bin/python3"
    build_font_file(root, fontforge)
    with open(os.path.join(root, FONT_FILE), "rb") as f:
        files[FONT_FILE] = f.read()

    put("assets/images/aimer.png", make_aimer().png())
    put("assets/images/dust.png", make_dust().png())
    put("assets/images/bullet.png", make_bullet().png())
    put("assets/images/shockwave.png", make_shockwave().png())
    put("assets/images/power_empty.png", make_power(False).png())
    put("assets/images/power_full.png", make_power(True).png())
    put("assets/images/actor/act_shaft.png", make_shaft().png())
    put("assets/images/actor/act_ball_left.png", make_ball(True).png())
    put("assets/images/actor/act_ball_right.png", make_ball(False).png())

    textures = Textures()
    maps = build_maps(textures)
    for name, info in maps.items():
        # the full picture keeps an alpha channel, as the stage writes its alpha from the damage mask
        put("assets/images/map/%s/full.png" % name, png_bytes(W, H, rgb_to_rgba(info["full"], W * H)))
        put("assets/images/map/%s/empty.png" % name, png_bytes(W, H, info["empty"], "rgb"))
        put("assets/images/map/%s/mask.png" % name, png_bytes(W, H, info["mask"], "bits"))
        desc = {"spawn": info["spawns"], "layout": info["layout"]}
        put("assets/data/map/%s.json" % name, (json.dumps(desc, indent=1) + "\n").encode())
        put("assets/images/menu/btn_map_%s.png" % name, make_map_button(info).png())
    put("assets/images/menu/button.png", make_button().png())
    put("assets/images/menu/menu-bg.png", make_menu_bg().png())

    for name, fn in SOUNDS:
        put("assets/sounds/%s.wav" % name, wav_bytes(fn()))

    kinds = {".png": "IMAGE", ".wav": "SOUND", ".ttf": "FONT", ".json": "TEXT"}
    entries = []
    seen = set()
    for entry in framework_entries():
        entries.append(entry)
        seen.add(entry.get("id"))
    for rel in sorted(files):
        if rel in seen:
            raise SystemExit("manifest: %s is listed by the framework as well" % rel)
        entry = {"id": rel, "path": rel, "size": len(files[rel]), "type": kinds[os.path.splitext(rel)[1]],
                 "preload": True}
        if rel == FONT_FILE:
            entry["className"] = FONT_CLASS
        entries.append(entry)
    manifest = {"name": None, "rootPath": "../", "assets": entries}
    put("manifest/default.json", (json.dumps(manifest, indent=1) + "\n").encode())
    # the build compares the manifest's time with the scripts', so it is touched even when unchanged
    os.utime(os.path.join(root, "manifest/default.json"))
    if args.stamp:
        with open(args.stamp, "w") as f:
            f.write("\n".join(sorted(files)) + "\n")


if __name__ == "__main__":
    main()
