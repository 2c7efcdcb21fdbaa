# The embedded pictures and the virtual pad's region text.
import math

from . import glyphs, png
from .raster import (Canvas, capsule, circle, clamp, ellipse, hex_colour, median_cut, polygon, rounded_box,
                     subtract, union)

# The framework logo: five filled polygons in a 100 x 100 box, bottom to top.
LOGO = [
    (0x00B922, [(50, 13), (51, 13), (87, 50), (87, 51), (51, 87), (50, 87), (13, 51), (13, 50), (50, 13)]),
    (0xFFC132, [(0, 0), (25, 0), (50, 13), (13, 50), (0, 25), (0, 0)]),
    (0xF5274E, [(100, 0), (75, 0), (51, 13), (87, 50), (100, 25), (100, 0)]),
    (0x3641FF, [(0, 100), (25, 100), (50, 87), (13, 51), (0, 75), (0, 100)]),
    (0x04CDFB, [(100, 100), (75, 100), (51, 87), (87, 51), (100, 75), (100, 100)]),
]


def _inside(points, x, y):
    inside = False
    n = len(points)
    for i in range(n):
        ax, ay = points[i]
        bx, by = points[(i + 1) % n]
        if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
            inside = not inside
    return inside


def _logo_samples(size, grid):
    """For each pixel of a size x size logo, the colour index hit by each of grid x grid
    samples (None for a gap); later polygons lie on top."""
    scale = 100.0 / size
    out = []
    for y in range(size):
        row = []
        for x in range(size):
            hits = []
            for sy in range(grid):
                for sx in range(grid):
                    px = (x + (sx + 0.5) / grid) * scale
                    py = (y + (sy + 0.5) / grid) * scale
                    hit = None
                    for i, (_, pts) in enumerate(LOGO):
                        if _inside(pts[:-1], px, py):
                            hit = i
                    hits.append(hit)
            row.append(hits)
        out.append(row)
    return out


def graphic_logo():
    """100 x 100, 8-bit palette with transparency: each pixel takes the colour that most of its
    samples hit, at the opacity of all its hits together (16 steps)."""
    levels = 15
    colours, alphas = [(0, 0, 0)], [0]
    for c, _ in LOGO:
        for k in range(1, levels + 1):
            colours.append(((c >> 16) & 255, (c >> 8) & 255, c & 255))
            alphas.append(int(k * 255 / levels + 0.5))
    indices = []
    for row in _logo_samples(100, 4):
        out = []
        for hits in row:
            found = [h for h in hits if h is not None]
            if not found:
                out.append(0)
                continue
            main = max(range(len(LOGO)), key=lambda i: (found.count(i), -i))
            k = int(len(found) * levels / len(hits) + 0.5)
            out.append(0 if k == 0 else 1 + main * levels + k - 1)
        indices.append(out)
    return png.palette(100, 100, indices, colours, alphas)


def logo_default():
    """16 x 16 RGBA: the logo small, each pixel the mean of its samples."""
    pixels = []
    for row in _logo_samples(16, 8):
        out = []
        for hits in row:
            found = [h for h in hits if h is not None]
            if not found:
                out.append((0, 0, 0, 0))
                continue
            rgb = [0, 0, 0]
            for h in found:
                c = LOGO[h][0]
                rgb[0] += (c >> 16) & 255
                rgb[1] += (c >> 8) & 255
                rgb[2] += c & 255
            out.append(tuple(int(v / len(found) + 0.5) for v in rgb) + (int(255 * len(found) / len(hits) + 0.5),))
        pixels.append(out)
    return png.rgba(16, 16, pixels)


def button():
    """80 x 80 grey with alpha: four frames of 80 x 20 (normal, highlight, pressed, disabled),
    each a grey box with a black outline and transparent corners."""
    # (face, top inner row, bottom inner row)
    frames = [(192, 232, 128), (211, 245, 150), (161, 112, 161), (192, 192, 192)]
    pixels = []
    for face, top, bottom in frames:
        for y in range(20):
            row = []
            for x in range(80):
                edge_x, edge_y = x in (0, 79), y in (0, 19)
                if edge_x and edge_y:
                    row.append((0, 0))
                elif edge_x or edge_y:
                    row.append((0, 255))
                elif y == 1:
                    row.append((top, 255))
                elif y == 18:
                    row.append((bottom, 255))
                else:
                    row.append((face, 255))
            pixels.append(row)
    return png.grey_alpha(80, 80, pixels)


def transition(kind):
    """544 x 32, 1-bit palette: seventeen 32 x 32 frames in which a shape grows from nothing
    until it covers the frame."""
    frames, size = 17, 32
    centre = size / 2
    indices = [[0] * (frames * size) for _ in range(size)]
    for f in range(frames):
        t = f / (frames - 1)
        for y in range(size):
            dy = abs(y + 0.5 - centre)
            for x in range(size):
                dx = abs(x + 0.5 - centre)
                if kind == "circle":
                    on = math.hypot(dx, dy) <= t * centre * math.sqrt(2)
                elif kind == "diamond":
                    on = dx + dy <= t * size
                else:
                    on = max(dx, dy) <= t * centre
                if f > 0 and on:
                    indices[y][f * size + x] = 1
    return png.palette(frames * size, size, indices, [(0, 0, 0), (255, 255, 255)], bit_depth=1)


def diagonal_gradient():
    """318 x 128, 8-bit palette: black at the top left to white at the bottom right, over a
    ramp of 256 greys."""
    w, h = 318, 128
    colours = [(v, v, v) for v in range(256)]
    indices = [[int((x + y) * 255 / (w + h - 2) + 0.5) for x in range(w)] for y in range(h)]
    return png.palette(w, h, indices, colours)


def cursor():
    """24 x 32 RGBA arrow with its tip in the top-left pixel: white inside a black outline,
    with a soft shadow down and to the right."""
    arrow = [(0, 0), (0, 23), (5.5, 18), (9.5, 27.5), (13.5, 26), (9.8, 17), (17, 17)]
    shape = polygon(arrow)
    shadow = polygon([(x + 1.5, y + 1.5) for x, y in arrow])
    c = Canvas(24, 32)
    c.fill(shadow, (0.0, 0.0, 0.0, 0.35))
    for y in range(32):
        for x in range(24):
            d = shape(x + 0.5, y + 0.5)
            if d <= 0.4:
                c.px[y][x] = [0.0, 0.0, 0.0, 1.0] if d > -1.1 else [1.0, 1.0, 1.0, 1.0]
    c.px[0][0] = [0.0, 0.0, 0.0, 1.0]
    return png.rgba(24, 32, c.bytes_rgba())


# The virtual pad's regions: name, x, y, width, height.
REGIONS = [
    ("base", 266, 46, 84, 84),
    ("thumb", 266, 131, 52, 52),
    ("a", 0, 0, 132, 45),
    ("b", 0, 46, 132, 45),
    ("c", 0, 92, 132, 45),
    ("down", 0, 138, 132, 45),
    ("left", 133, 0, 132, 45),
    ("right", 133, 46, 132, 45),
    ("up", 133, 92, 132, 45),
    ("x", 266, 0, 132, 45),
    ("y", 133, 138, 132, 45),
]


def region_text():
    return "".join("%s = %d %d %d %d\n" % r for r in REGIONS).encode("ascii")


def _letter(c, ch, cx, cy, scale, colour):
    rows = glyphs.rows(ch)
    w, h = len(rows[0]) * scale, glyphs.CAP_ROWS * scale
    left, top = round(cx - w / 2), round(cy - h / 2)
    for x, y in glyphs.ink(ch):
        box = rounded_box(left + x * scale, top + y * scale, left + (x + 1) * scale, top + (y + 1) * scale, 0.01)
        c.fill(box, colour, (left + x * scale, top + y * scale, left + (x + 1) * scale, top + (y + 1) * scale))


def virtual_pad():
    """399 x 183 RGBA: five lettered action buttons, four arrow buttons and an analog stick's
    base and thumb, each inside its region."""
    c = Canvas(399, 183)
    face = hex_colour(0x1C2433, 0.78)
    rim = hex_colour(0xE8EEF8, 0.92)
    ink = hex_colour(0xF4F7FC)
    accents = {"a": 0x4CD964, "b": 0xFF5A5F, "c": 0xFFC132, "x": 0x4AA8FF, "y": 0xC47CFF}
    arrows = {
        "up": [(-14, 9), (0, -9), (14, 9)],
        "down": [(-14, -9), (0, 9), (14, -9)],
        "left": [(9, -14), (-9, 0), (9, 14)],
        "right": [(-9, -14), (9, 0), (-9, 14)],
    }
    for name, x, y, w, h in REGIONS:
        box = (x, y, x + w, y + h)
        cx, cy = x + w / 2, y + h / 2
        if name == "base":
            c.fill(circle(cx, cy, 41), rim, box)
            c.fill(circle(cx, cy, 39), face, box)
            c.fill(subtract(circle(cx, cy, 28), circle(cx, cy, 26)), hex_colour(0xE8EEF8, 0.35), box)
            continue
        if name == "thumb":
            c.fill(circle(cx, cy, 25), hex_colour(0x0B0F18, 0.5), box)
            c.fill(circle(cx, cy, 23), lambda px, py: _ball(px, py, cx, cy, 23, 0xDDE6F2), box)
            continue
        c.fill(rounded_box(x + 1, y + 1, x + w - 1, y + h - 1, 10), rim, box)
        c.fill(rounded_box(x + 3, y + 3, x + w - 3, y + h - 3, 8), face, box)
        if name in accents:
            c.fill(circle(cx, cy, 17), hex_colour(accents[name]), box)
            c.fill(circle(cx, cy, 15), lambda px, py, a=accents[name]: _ball(px, py, cx, cy, 15, a), box)
            _letter(c, name.upper(), cx, cy, 3, ink)
        else:
            c.fill(polygon([(cx + dx, cy + dy) for dx, dy in arrows[name]]), ink, box)
    return png.rgba(399, 183, c.bytes_rgba())


def _ball(x, y, cx, cy, r, colour, light=(-0.45, -0.6, 0.66)):
    """Shaded sphere colour at (x, y): lit from the upper left, with a highlight."""
    dx, dy = (x - cx) / r, (y - cy) / r
    dz = math.sqrt(max(0.0, 1.0 - dx * dx - dy * dy))
    lx, ly, lz = light
    n = math.sqrt(lx * lx + ly * ly + lz * lz)
    lam = max(0.0, (dx * lx + dy * ly + dz * lz) / n)
    shine = lam ** 24
    base = hex_colour(colour)
    k = 0.38 + 0.7 * lam
    return tuple(clamp(base[i] * k + shine * 0.55) for i in range(3)) + (1.0,)


def _preloader_scene():
    """The preloader's picture, lit, as straight RGB floats: a standing actor (a shaft with a
    ball at each end) on a hill under a sky, on a rounded card."""
    w, h = 292, 687
    c = Canvas(w, h, (0.6, 0.6, 0.6, 1.0))
    card = rounded_box(0, 0, w, h, 26)
    top, bottom = hex_colour(0x2F6FD0), hex_colour(0xA7DBFF)

    def sky(x, y):
        t = y / h
        return tuple(top[i] + (bottom[i] - top[i]) * t for i in range(3)) + (1.0,)

    c.fill(card, sky)
    # Sun glow and clouds.
    c.fill(circle(226, 92, 34), lambda x, y: _ball(x, y, 226, 92, 34, 0xFFE27A, (0, 0, 1)), (180, 50, 270, 135))
    for cx, cy, r in [(58, 210, 22), (82, 200, 28), (110, 212, 20), (196, 300, 18), (218, 292, 24), (242, 302, 17)]:
        c.fill(circle(cx, cy, r), hex_colour(0xFFFFFF, 0.85), (cx - r - 2, cy - r - 2, cx + r + 2, cy + r + 2))
    # The hill.
    hill = subtract(ellipse(146, 760, 260, 160), rounded_box(-10, 688, 310, 900, 1))
    grass_top, grass_bottom = hex_colour(0x5BD25A), hex_colour(0x2E8B3A)

    def grass(x, y):
        t = clamp((y - 600) / 87)
        return tuple(grass_top[i] + (grass_bottom[i] - grass_top[i]) * t for i in range(3)) + (1.0,)

    c.fill(lambda x, y: max(hill(x, y), card(x, y)), grass, (0, 580, w, h))
    # Shadow of the actor on the hill.
    c.fill(ellipse(146, 618, 70, 10), (0.05, 0.2, 0.08, 0.45), (70, 600, 222, 632))
    # The shaft, shaded as a cylinder.
    shaft_colour = hex_colour(0x6C7A8C)

    def shaft(x, y):
        t = (x - 146) / 22
        k = 0.45 + 0.75 * max(0.0, 1 - (t + 0.35) ** 2)
        return tuple(clamp(shaft_colour[i] * k) for i in range(3)) + (1.0,)

    c.fill(rounded_box(124, 190, 168, 500, 10), shaft, (118, 185, 175, 505))
    for y in (260, 340, 420):
        c.fill(rounded_box(120, y - 7, 172, y + 7, 6), lambda x, yy: shaft(x, yy), (115, y - 10, 177, y + 10))
    # The two balls.
    c.fill(circle(146, 152, 76), lambda x, y: _ball(x, y, 146, 152, 76, 0xFF8A3D), (68, 74, 224, 230))
    c.fill(circle(146, 540, 76), lambda x, y: _ball(x, y, 146, 540, 76, 0xFF8A3D), (68, 462, 224, 618))
    # A face on the upper ball.
    for ex in (120, 172):
        c.fill(ellipse(ex, 140, 15, 19), hex_colour(0xFFFFFF), (ex - 17, 119, ex + 17, 161))
        c.fill(circle(ex + 3, 145, 8), hex_colour(0x1B2030), (ex - 6, 136, ex + 12, 154))
        c.fill(circle(ex + 6, 141, 2.5), hex_colour(0xFFFFFF), (ex, 137, ex + 10, 146))
    c.fill(subtract(capsule(126, 184, 166, 184, 6), rounded_box(110, 160, 182, 182, 1)), hex_colour(0x7A2E12),
           (115, 175, 178, 195))
    # A band round the lower ball.
    c.fill(lambda x, y: max(circle(146, 540, 76)(x, y), abs(y - 540) - 7), (1.0, 0.95, 0.8, 0.5),
           (68, 530, 224, 550))
    return c


def preloader_pictures():
    """The two pictures of the preloader screen, 292 x 687, 8-bit palette: A the scene at dusk,
    B the same scene lit."""
    scene = _preloader_scene()

    def to_bytes(rgb):
        return tuple(int(clamp(v) * 255 + 0.5) for v in rgb)

    lit = [[to_bytes(p[:3]) for p in row] for row in scene.px]
    # Dusk: dimmed and pushed towards blue.
    dark = [[to_bytes((p[0] * 0.26 + 0.02, p[1] * 0.28 + 0.03, p[2] * 0.42 + 0.08)) for p in row]
            for row in scene.px]
    out = []
    for pixels in (dark, lit):
        colours, indices = median_cut(pixels, 256)
        out.append(png.palette(292, 687, indices, colours))
    return out[0], out[1]
