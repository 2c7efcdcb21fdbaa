"""The game's asset scripts' shared pieces: our seeded generator and noise, colour helpers, the
PNG front and the straight-alpha canvas the sprites and menu pictures are painted on."""
import json
import math
import os

from embedded import png


# The game's size, which the program is made at as well (assets/game_size.json).
with open(os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "game_size.json")) as _f:
    _size = json.load(_f)
W, H = _size["width"], _size["height"]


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
# The PNG writer's front: the game's pixel layouts.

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
