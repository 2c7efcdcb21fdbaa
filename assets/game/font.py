"""The menu font: its grid glyphs, the font file fontforge builds from them, and their raster for
the lettering painted into pictures."""
import math

from game.common import fill_polygon, mix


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
