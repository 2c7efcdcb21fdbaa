"""The sprites: the aimer, dust, bullet, shockwave, power bar and the actor's parts."""
import math

from embedded import raster
from game.common import Canvas, Rng, mix


# ---------------------------------------------------------------------------------------------
# Sprites.

def make_aimer():
    # Drawn at half size with its top-left corner 22 pixels up and left of the pointer, so the
    # centre of this 88-pixel square lands on the pointer.
    c = Canvas(88, 88)
    cx = cy = 44.0
    ring = lambda x, y: abs(math.hypot(x - cx, y - cy) - 26.0) - 3.2
    ticks = [raster.rounded_box(cx - 3.2, 3.0, cx + 3.2, 23.0, 2.4), raster.rounded_box(cx - 3.2, 65.0, cx + 3.2, 85.0, 2.4),
             raster.rounded_box(3.0, cy - 3.2, 23.0, cy + 3.2, 2.4), raster.rounded_box(65.0, cy - 3.2, 85.0, cy + 3.2, 2.4)]
    body = raster.union(ring, *ticks)
    c.shape(0, 0, 88, 88, lambda x, y: body(x, y) - 3.2, (20, 24, 32, 210), feather=2.0)
    c.shape(0, 0, 88, 88, body, (255, 255, 255, 255), feather=2.0)
    dot = raster.circle(cx, cy, 5.2)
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
    body = raster.union(raster.rounded_box(5, 4, 20, 12, 3.5),
                    raster.polygon([(18, 4), (22, 4.4), (26.5, 8), (22, 11.6), (18, 12)]))
    fins = raster.union(raster.polygon([(2, 1.5), (6, 1.5), (10, 5), (5, 5)]),
                    raster.polygon([(2, 14.5), (6, 14.5), (10, 11), (5, 11)]))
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
    body = raster.capsule(ox + 20 * s, oy + 12 * s, ox + 20 * s, oy + 49 * s, 10 * s)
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
        eye = raster.circle(ox + (ex + (1.2 * d)) * s, oy + 13 * s, 3.4 * s)
        c.shape(ox, oy, ox + 40 * s, oy + 30 * s, eye, (250, 250, 246, 255))
        pupil = raster.circle(ox + (ex + 1.2 * d + 1.4 * d) * s, oy + 13.5 * s, 1.7 * s)
        c.shape(ox, oy, ox + 40 * s, oy + 30 * s, pupil, (24, 24, 30, 255))
    brow = raster.capsule(ox + 14 * s, oy + 8.2 * s, ox + 27 * s, oy + 8.2 * s + 1.2 * d * s, 0.9 * s)
    c.shape(ox, oy, ox + 40 * s, oy + 20 * s, brow, (40, 24, 18, 255))


def paint_ball(c, ox, oy, s, base=(70, 92, 128)):
    cx, cy, r = ox + 12 * s, oy + 12 * s, 11.2 * s
    ball = raster.circle(cx, cy, r)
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
