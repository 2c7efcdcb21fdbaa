# A small anti-aliased rasteriser over signed distance functions: a shape is a function from a
# point to its signed distance (negative inside), and a pixel is covered as far as its centre
# lies inside by up to half a pixel. Colours are straight-alpha floats 0..1.
import math


def clamp(v, lo=0.0, hi=1.0):
    return lo if v < lo else hi if v > hi else v


def coverage(d):
    return clamp(0.5 - d)


def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ellipse(cx, cy, rx, ry):
    # Scaled-circle distance: exact enough near the edge for gentle ellipses.
    k = min(rx, ry)
    return lambda x, y: (math.hypot((x - cx) / rx, (y - cy) / ry) - 1.0) * k


def rounded_box(x0, y0, x1, y1, r):
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    hx, hy = (x1 - x0) / 2 - r, (y1 - y0) / 2 - r

    def sdf(x, y):
        qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
        outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return outside + min(max(qx, qy), 0.0) - r

    return sdf


def capsule(ax, ay, bx, by, r):
    dx, dy = bx - ax, by - ay
    ll = dx * dx + dy * dy

    def sdf(x, y):
        t = 0.0 if ll == 0 else clamp(((x - ax) * dx + (y - ay) * dy) / ll)
        return math.hypot(x - ax - t * dx, y - ay - t * dy) - r

    return sdf


def polygon(points):
    pts = list(points)
    if pts[0] == pts[-1]:
        pts = pts[:-1]
    n = len(pts)

    def sdf(x, y):
        best = float("inf")
        inside = False
        for i in range(n):
            ax, ay = pts[i]
            bx, by = pts[(i + 1) % n]
            ex, ey = bx - ax, by - ay
            ll = ex * ex + ey * ey
            t = 0.0 if ll == 0 else clamp(((x - ax) * ex + (y - ay) * ey) / ll)
            d = math.hypot(x - ax - t * ex, y - ay - t * ey)
            if d < best:
                best = d
            if (ay > y) != (by > y) and x < ax + (y - ay) * ex / (by - ay):
                inside = not inside
        return -best if inside else best

    return sdf


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def subtract(shape, hole):
    return lambda x, y: max(shape(x, y), -hole(x, y))


class Canvas:
    def __init__(self, width, height, fill=(0.0, 0.0, 0.0, 0.0)):
        self.width, self.height = width, height
        self.px = [[list(fill) for _ in range(width)] for _ in range(height)]

    def blend(self, x, y, colour, a):
        if a <= 0.0:
            return
        p = self.px[y][x]
        r, g, b = colour[0], colour[1], colour[2]
        a *= colour[3] if len(colour) > 3 else 1.0
        out_a = a + p[3] * (1.0 - a)
        if out_a <= 0.0:
            return
        k = p[3] * (1.0 - a)
        p[0] = (r * a + p[0] * k) / out_a
        p[1] = (g * a + p[1] * k) / out_a
        p[2] = (b * a + p[2] * k) / out_a
        p[3] = out_a

    def fill(self, shape, paint, box=None):
        """paint: a colour, or a function (x, y) -> colour for shading."""
        x0, y0, x1, y1 = box if box else (0, 0, self.width, self.height)
        x0, y0 = max(0, int(x0)), max(0, int(y0))
        x1, y1 = min(self.width, int(math.ceil(x1))), min(self.height, int(math.ceil(y1)))
        shade = paint if callable(paint) else None
        for y in range(y0, y1):
            cy = y + 0.5
            for x in range(x0, x1):
                cx = x + 0.5
                a = coverage(shape(cx, cy))
                if a > 0.0:
                    self.blend(x, y, shade(cx, cy) if shade else paint, a)

    def bytes_rgba(self):
        def b(v):
            return int(clamp(v) * 255.0 + 0.5)
        return [[(b(p[0]), b(p[1]), b(p[2]), b(p[3])) for p in row] for row in self.px]


def hex_colour(value, alpha=1.0):
    return ((value >> 16 & 255) / 255.0, (value >> 8 & 255) / 255.0, (value & 255) / 255.0, alpha)


def median_cut(pixels, count):
    """Straight (r, g, b) byte tuples -> (palette, index rows). Colours are grouped into at most
    `count` boxes, each split at the weighted median of a channel; every colour maps to the mean
    of its box."""
    freq = {}
    for row in pixels:
        for c in row:
            freq[c] = freq.get(c, 0) + 1
    boxes = [sorted(freq.items())]
    while len(boxes) < count:
        # The box whose split most lowers the error: wide and much used. Large gradients (a
        # sky) thereby get enough steps not to band.
        best, best_score = None, 0
        for i, box in enumerate(boxes):
            if len(box) < 2:
                continue
            used = sum(n for _, n in box)
            for ch in range(3):
                vals = [c[ch] for c, _ in box]
                span = max(vals) - min(vals)
                if span * span * used > best_score:
                    best, best_score = (i, ch), span * span * used
        if best is None:
            break
        i, ch = best
        box = sorted(boxes[i], key=lambda item: (item[0][ch], item[0]))
        total = sum(n for _, n in box)
        run, cut = 0, 1
        for k, (_, n) in enumerate(box):
            run += n
            if run * 2 >= total:
                cut = min(max(k + 1, 1), len(box) - 1)
                break
        boxes[i:i + 1] = [box[:cut], box[cut:]]
    palette, index_of = [], {}
    for i, box in enumerate(boxes):
        total = sum(n for _, n in box)
        palette.append(tuple(int(sum(c[ch] * n for c, n in box) / total + 0.5) for ch in range(3)))
        for c, _ in box:
            index_of[c] = i
    return palette, [[index_of[c] for c in row] for row in pixels]
