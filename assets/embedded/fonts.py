# The two embedded faces, built from the pixel letters of glyphs.py with fontforge:
#   "Cellpix Small": every pixel a square, proportional advances, crisp at 8 px (one font pixel
#                    per screen pixel) and blocky-clean when large;
#   "Debugsans":     the same skeletons drawn as round-ended strokes through the pixel centres,
#                    every letter in a cell of one width, for the debugger's columns.
# fontforge stamps the build time into the file; the caller fixes SOURCE_DATE_EPOCH before this
# module loads.
import math
import os

import fontforge

from . import glyphs

CELLPIX_EM = 1024
CELLPIX_PX = 128  # font units per pixel: at 8 px one font pixel is one screen pixel, while a line
                  # (eight pixels up, two down) is ten

DEBUG_EM = 1000
DEBUG_PX = 100
DEBUG_ADVANCE = 600
DEBUG_STROKE = 118


def _new_font(family, fontname, em, ascent, descent):
    """`ascent` and `descent` are the line's; the em keeps the same split inside its own size."""
    font = fontforge.font()
    font.encoding = "UnicodeBmp"
    font.ascent = round(em * ascent / (ascent + descent))
    font.descent = em - font.ascent
    font.familyname = family
    font.fontname = fontname
    font.fullname = family
    font.weight = "Regular"
    font.version = "1.0"
    font.copyright = "Made for Quobbler by its asset script."
    font.os2_winascent = ascent
    font.os2_windescent = descent
    font.os2_typoascent = ascent
    font.os2_typodescent = -descent
    font.os2_typolinegap = 0
    font.hhea_ascent = ascent
    font.hhea_descent = -descent
    font.hhea_linegap = 0
    font.hhea_ascent_add = False
    font.hhea_descent_add = False
    font.os2_winascent_add = False
    font.os2_windescent_add = False
    font.os2_typoascent_add = False
    font.os2_typodescent_add = False
    return font


def _square(pen, x0, y0, size):
    # Clockwise, as TrueType wants outer contours.
    pen.moveTo((x0, y0))
    pen.lineTo((x0, y0 + size))
    pen.lineTo((x0 + size, y0 + size))
    pen.lineTo((x0 + size, y0))
    pen.closePath()


def _generate(font, path):
    font.generate(path, flags=("omit-instructions", "no-FFTM-table", "no-hints"))
    font.close()
    with open(path, "rb") as f:
        return f.read()


def cellpix(path):
    px = CELLPIX_PX
    font = _new_font("Cellpix Small", "CellpixSmall", CELLPIX_EM, 8 * px, 2 * px)
    font.os2_panose = (2, 0, 5, 9, 0, 0, 0, 0, 0, 0)
    for ch in glyphs.GLYPHS:
        g = font.createChar(ord(ch))
        pen = g.glyphPen()
        for x, y in glyphs.ink(ch):
            _square(pen, x * px, (glyphs.CAP_ROWS - 1 - y) * px, px)
        pen = None
        if g.foreground:
            g.removeOverlap()
            g.simplify()
            g.correctDirection()
        g.width = (glyphs.width(ch) + 1) * px
    return _generate(font, path)


def _strokes(ch):
    """Segments between neighbouring inked pixels; a lone pixel is a dot."""
    on = set(glyphs.ink(ch))
    segments = []
    for x, y in sorted(on):
        linked = False
        for dx, dy in ((1, 0), (0, 1), (-1, 0), (0, -1)):
            if (x + dx, y + dy) in on:
                linked = True
                if (dx, dy) in ((1, 0), (0, 1)):
                    segments.append(((x, y), (x + dx, y + dy)))
        for dx, dy in ((1, 1), (-1, 1), (1, -1), (-1, -1)):
            # A diagonal only where no right-angle road joins the two pixels already.
            if (x + dx, y + dy) in on and (x + dx, y) not in on and (x, y + dy) not in on:
                linked = True
                if dy == 1:
                    segments.append(((x, y), (x + dx, y + dy)))
        if not linked:
            segments.append(((x, y), (x, y)))
    return segments


def _capsule(pen, a, b, r, steps=8):
    """A closed, clockwise outline round the segment a-b at distance r (a disc when a == b).
    The capsules of a letter overlap and stay separate contours: the rasteriser fills their
    union under the non-zero rule, which merging them in fontforge gets wrong for small shapes."""
    ax, ay = a
    bx, by = b
    angle = math.atan2(by - ay, bx - ax) if (ax, ay) != (bx, by) else 0.0
    points = []
    # Round the far end from one side to the other, then the near end back: clockwise with y up.
    for i in range(steps + 1):
        t = angle + math.pi / 2 - math.pi * i / steps
        points.append((round(bx + r * math.cos(t)), round(by + r * math.sin(t))))
    for i in range(steps + 1):
        t = angle - math.pi / 2 - math.pi * i / steps
        points.append((round(ax + r * math.cos(t)), round(ay + r * math.sin(t))))
    pen.moveTo(points[0])
    for p in points[1:]:
        pen.lineTo(p)
    pen.closePath()


def debugsans(path):
    px = DEBUG_PX
    font = _new_font("Debugsans", "Debugsans", DEBUG_EM, 8 * px, 2 * px)
    font.os2_panose = (2, 11, 6, 9, 0, 0, 0, 0, 0, 0)
    for ch in glyphs.GLYPHS:
        g = font.createChar(ord(ch))
        # Centre the letter in the cell.
        left = (DEBUG_ADVANCE - glyphs.width(ch) * px) / 2

        def at(p):
            x, y = p
            return (round(left + (x + 0.5) * px), round((glyphs.CAP_ROWS - 1 - y) * px + 0.5 * px))

        segments = _strokes(ch)
        if segments:
            pen = g.glyphPen()
            for a, b in segments:
                _capsule(pen, at(a), at(b), DEBUG_STROKE / 2)
            pen = None
        g.width = DEBUG_ADVANCE
    return _generate(font, path)


def build(out_dir):
    return {
        "cellpix8.ttf": cellpix(os.path.join(out_dir, "cellpix8.ttf")),
        "debugsans.ttf": debugsans(os.path.join(out_dir, "debugsans.ttf")),
    }
