"""The stage maps: ground textures, backdrops, the ground shapes of maps.json and the three
pictures and the description of each map."""
import json
import math
import os

from embedded import raster
from game.common import H, Rng, W, clamp8, fbm_tile, fill_polygon, mix, smooth, wave1d

ASSETS = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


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
            sdf = raster.polygon(poly)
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
    """The (start, end) spans of ch in a row of "0" and "1", given as text or as bytes."""
    other = "0" if ch == "1" else "1"
    if isinstance(s, bytes):
        ch, other = ch.encode(), other.encode()
    out = []
    i = s.find(ch)
    while i != -1:
        j = s.find(other, i)
        if j == -1:
            j = len(s)
        out.append((i, j))
        i = s.find(ch, j)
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
        # What a map paints behind its ground, into the backdrop (f(buf)), and over its ground
        # once the materials are drawn (f(full, G)); neither changes the mask.
        self.behind = []
        self.over = []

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
    for x in range(CLIFF_RIM, W):
        surface[x] = None
    geo.below(surface, DIRT)
    rockline = wave1d(rng, [(14, 170), (7, 61)])
    geo.below([None if s is None else s + 150 + rockline(x) for x, s in enumerate(surface)], ROCK)
    pit = cliff_face(geo, rng, surface[CLIFF_RIM - 1])
    # boulders bedded in the slopes and a rocky overhang on the hill's left flank
    for cx, rx, ry in ((330, 30, 18), (880, 24, 15), (1000, 34, 20), (60, 26, 16)):
        cy = surface[cx] + ry * 0.55
        geo.ellipse(cx, cy, rx, ry, ROCK)
        # on a slope the boulder's lower half stands out of the ground on its downhill side: rock
        # fills the gap under it down to the ground, so that no boulder overhangs the slope
        for x in range(cx - rx, cx + rx + 1):
            if surface[x] is not None and surface[x] > cy:
                geo.column(x, cy, surface[x] + 1, ROCK)
    geo.polygon([(474, 448), (560, 384), (604, 398), (544, 436), (496, 458)], ROCK)
    sp = [place_spawn(geo, 150, 300), place_spawn(geo, 1100, 300)]
    layout = {"walk": [{"x0": 20, "x1": 1180, "y": 200}],
              "pits": [{"x0": pit, "x1": W}], "ceilings": [], "walls": []}
    return sp, layout


# The hills' chasm lies right of this column, the ground's last at the cliff's rim.
CLIFF_RIM = 1196


def cliff_face(geo, rng, top):
    """Cuts the straight edge of the ground at CLIFF_RIM into a face of rock under a lip of soil:
    blocks of strata set in and out, each stepping to the next at a ledge, the rock showing in a
    band beside the face. Paints the far wall of the chasm behind it and the shade that deepens
    down the face. Returns the first column that has no ground at the bottom of the stage."""
    soil = int(top) + 30
    # the face's inset from the rim, row by row: each block leans a little and has a rough edge
    inset = [0.0] * H
    rough = wave1d(rng, [(1.4, 29), (0.8, 11)])
    ledges = []
    y = soil
    depth = rng.uniform(16, 22)
    while y < H:
        tall = int(rng.uniform(20, 46))
        lean = rng.uniform(-0.3, 0.15)
        for k in range(min(tall, H - y)):
            inset[y + k] = depth + lean * k + rough(y + k)
        y += tall
        ledges.append(y)
        # in and out by turns, so that the face stays near the rim
        step = rng.uniform(8, 18)
        if depth > 22:
            step = -step
        elif depth >= 12 and rng.random() >= 0.5:
            step = -step
        depth = max(3.0, min(40.0, depth + step))
    # the soil overhangs the rock a little, rounding off at its foot
    for yy in range(int(top) - 2, soil):
        t = max(0.0, (yy - top) / (soil - top))
        inset[yy] = 2 + (inset[soil] - 2) * t ** 3
    face = [CLIFF_RIM] * H
    for yy in range(max(0, int(top) - 2), H):
        face[yy] = CLIFF_RIM - int(round(max(0.0, inset[yy])))
    # the face's rock reaches in under the soil as far as a line that sinks away from the face
    seam = wave1d(rng, [(7, 140), (3, 47)])
    for yy in range(max(0, int(top) - 2), H):
        row = yy * W
        f = face[yy]
        geo.m[row + f:row + W] = bytes(W - f)
        for x in range(max(0, f - 90), f):
            if geo.m[row + x] == DIRT and yy >= soil - 4 + seam(x) + (f - x) * 0.9:
                geo.m[row + x] = ROCK
    rim = wave1d(rng, [(7, 83), (4, 29), (2, 11)])
    strata = wave1d(rng, [(5, 90), (2, 31)])
    geo.behind.append(lambda buf: paint_chasm_wall(buf, top, min(face), rim, strata))
    geo.over.append(lambda full, G: shade_cliff(full, G, face, soil, ledges))
    return min(face[H - 30:])


def paint_chasm_wall(buf, top, x0, rim, strata):
    """The chasm's far wall, seen past the cliff: hazy rock under a ragged, lit rim some way below
    the cliff's top, its strata fading as it darkens to near black at the bottom."""
    haze = (132, 152, 190)
    deep = (8, 10, 18)
    for x in range(max(0, x0 - 8), W):
        r0 = int(top + 40 + rim(x) - (x - x0) * 0.12)
        for y in range(max(0, r0), H):
            d = (y - r0) / max(1, H - r0)
            light = (1 - d) ** 1.5
            layer = 0.95 + 0.05 * math.sin((y + strata(x)) * 0.26)
            edge = 1.25 if y - r0 < 2 else 1.0
            c = mix(deep, haze, min(1.0, light * layer * edge))
            i = (y * W + x) * 3
            # the rim softens into the sky
            a = min(1.0, (y - r0 + 1) / 3.0)
            for ch in range(3):
                buf[i + ch] = clamp8(buf[i + ch] + (c[ch] - buf[i + ch]) * a)


def shade_cliff(full, G, face, soil, ledges):
    """Light falls off down the chasm: the ground near the face darkens the deeper it lies. The
    blocks' joints run into the rock from each ledge, fading as they go."""
    for top in ledges:
        for y in (top - 1, top):
            if not 0 <= y < H:
                continue
            # each joint runs in as far as its own
            reach = 26 + (top * 7) % 17
            for x in range(max(0, face[y] - reach), face[y]):
                if (G[y] >> x) & 1:
                    k = 1 - (0.45 if y == top - 1 else 0.25) * (1 - (face[y] - x) / reach)
                    i = (y * W + x) * 3
                    for ch in range(3):
                        full[i + ch] = clamp8(full[i + ch] * k)
    for y in range(soil, H):
        d = min(1.0, (y - soil) / (H - soil))
        for x in range(max(0, face[y] - 48), face[y]):
            if not (G[y] >> x) & 1:
                continue
            near = 1 - (face[y] - x) / 48.0
            k = 1 - 0.55 * d * near - 0.12 * near
            i = (y * W + x) * 3
            for ch in range(3):
                full[i + ch] = clamp8(full[i + ch] * k)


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
    with open(os.path.join(ASSETS, "maps.json")) as f:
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
            for a, b in runs(rows[y].translate(table)):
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
    for paint in geo.over:
        paint(full, G)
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


MOAT = {"x0": 548, "x1": 732, "y": 660}


def moat_water(full, G):
    x0, x1, top = MOAT["x0"], MOAT["x1"], MOAT["y"]
    tr = bytes(clamp8(v * 0.45 + 10) for v in range(256))
    tg = bytes(clamp8(v * 0.6 + 30) for v in range(256))
    tb = bytes(clamp8(v * 0.6 + 56) for v in range(256))
    for y in range(top, H):
        s, e = (y * W + x0) * 3, (y * W + x1) * 3
        full[s:e:3] = full[s:e:3].translate(tr)
        full[s + 1:e:3] = full[s + 1:e:3].translate(tg)
        full[s + 2:e:3] = full[s + 2:e:3].translate(tb)
    for x in range(x0, x1):
        if not (G[top] >> x) & 1:
            blend_rgb(full, W, x, top, (230, 240, 255), 0.5)


# Each water of maps.json: its painter and the spans it fills, each from x0 to x1 below y. The
# spans go into the map's description, so that the stage knows as water what the picture shows.
WATERS = {None: (None, []), "lagoon": (lagoon_water, [{"x0": 0, "x1": W, "y": WATERLINE}]),
          "moat": (moat_water, [MOAT])}


def build_maps(textures):
    out = {}
    for index, entry in enumerate(load_maps()):
        name, sky, grass = entry["name"], entry["backdrop"], entry["grass"]
        rng = Rng(100 + index)
        geo = Geometry()
        spawns, layout = GROUNDS[entry["ground"]](geo, rng)
        if sky == "cave":
            backdrop = backdrop_cave(textures, 200 + index)
        else:
            backdrop = backdrop_sky(sky, 200 + index)
        for paint in geo.behind:
            paint(backdrop)
        paint_water, water = WATERS[entry["water"]]
        full, empty = compose_map(geo, textures, backdrop, grass, 300 + index, paint_water,
                                  tuple(MATERIALS.index(m) for m in entry["grassy"]))
        # one bit per pixel, white where there is ground
        mask = b"".join(int(bytes(geo.m[y * W:(y + 1) * W]).translate(BIT_TABLE), 2).to_bytes(W // 8, "big")
                        for y in range(H))
        out[name] = {"geo": geo, "full": full, "empty": empty, "mask": mask, "spawns": spawns, "layout": layout,
                     "water": water, "title": entry["title"]}
    return out
