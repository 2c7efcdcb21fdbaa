"""The menu pictures: the button, the map buttons and the menu background."""
import math

from embedded import raster
from game.common import Canvas, H, Rng, W, mix, rgb_to_rgba, wave1d
from game.font import draw_title_text
from game.sprites import paint_actor, paint_ball
from game.maps import blend_rgb, paint_cloud, paint_disc_glow, paint_layer, vertical_gradient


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
            shadow = raster.rounded_box(ox + 6, 8, ox + 176, 73, 16)
            c.shape(ox, 0, ox + 180, 75, shadow, (0, 0, 0, 90), feather=3.0)
        outer = raster.rounded_box(ox + 4, 3 + press, ox + 176, 70 + press, 15)
        c.shape(ox, 0, ox + 180, 75, outer, border + (255,))
        inner = raster.rounded_box(ox + 8, 7 + press, ox + 172, 66 + press, 11)

        def face(x, y, d, top=top, bottom=bottom, press=press):
            t = max(0.0, min(1.0, (y - 7 - press) / 59.0))
            col = mix(top, bottom, t)
            if f == 2 and y - press < 14:
                col = mix(col, (120, 70, 20), 0.35 * (14 - (y - press)) / 7)
            return col + (255,)
        c.shape(ox, 0, ox + 180, 75, inner, face)
        gloss = raster.rounded_box(ox + 14, 10 + press, ox + 166, 30 + press, 9)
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
        outer = raster.rounded_box(ox + 2, 2 + press, ox + 248, 138 + press if press == 0 else 138, 12)
        c.shape(ox, 0, ox + 250, 140, outer, (26, 20, 18, 255))
        ring = raster.rounded_box(ox + 4, 4 + press, ox + 246, 136, 10)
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
                dot = raster.circle(x0 + mx, y0 + my, 3.2)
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
            body = raster.rounded_box(lx - 22, ly - 6, lx + 22, ly + 30, 6)
            c.shape(lx - 26, ly - 10, lx + 26, ly + 34, lambda x, y: body(x, y) - 1.5, (20, 20, 24, 255))
            c.shape(lx - 26, ly - 10, lx + 26, ly + 34, body,
                    lambda x, y, d: mix((250, 210, 90), (190, 130, 30), (y - ly + 6) / 36) + (255,))
            hole = raster.union(raster.circle(lx, ly + 8, 4.5), raster.rounded_box(lx - 2, ly + 8, lx + 2, ly + 21, 1.5))
            c.shape(lx - 8, ly, lx + 8, ly + 24, hole, (40, 30, 20, 255))
    return c


def make_menu_bg():
    # wider than the game, as the menus pan across it, and as high
    BW, BH = 1920, H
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
        dot = raster.circle(px, py, 4.0 - 2.2 * t)
        c.shape(px - 6, py - 6, px + 6, py + 6, dot, (255, 240, 200, int(230 * (1 - t * 0.5))))
    ring = lambda x, y: abs(math.hypot(x - ex, y - ey) - 62) - 5
    c.shape(ex - 80, ey - 80, ex + 80, ey + 80, ring, (255, 236, 190, 120), feather=3)
    burst = [(ex + math.cos(a) * (46 if k % 2 else 20), ey + math.sin(a) * (46 if k % 2 else 20))
             for k, a in enumerate(i * math.pi / 8 for i in range(16))]
    c.shape(ex - 60, ey - 60, ex + 60, ey + 60, raster.polygon(burst), (255, 170, 40, 240))
    c.shape(ex - 40, ey - 40, ex + 40, ey + 40, raster.circle(ex, ey, 16), (255, 244, 180, 255))
    # the name, on the title screen's part of the picture only: map select shows it from BW - W on,
    # where a sliver of the name would peek out behind its Back button
    before = bytes(c.px)
    draw_title_text(c, "Quobbler", 56, 36, 12.5, (255, 236, 96), (250, 128, 28), (40, 18, 10), depth=9,
                    depth_color=(140, 52, 18), outline_px=3.2, shadow=(10, 14, (0, 0, 0, 90)))
    shown = (BW - W) * 4
    for y in range(BH):
        row = slice(y * BW * 4 + shown, (y + 1) * BW * 4)
        if c.px[row] != before[row]:
            raise SystemExit("the name on the menu background reaches into map select's view at row %d" % y)
    return c
