#include "heron/geom/Rectangle.h"

#include <algorithm>

#include "heron/geom/Matrix.h"
#include "heron/geom/Point.h"

namespace heron::geom {

runtime::Ref<Rectangle> Rectangle::clone() const { return runtime::make<Rectangle>(x, y, width, height); }

bool Rectangle::contains(double px, double py) const {
    return px >= x && py >= y && px < x + width && py < y + height;
}

bool Rectangle::containsPoint(const Point& p) const { return contains(p.x, p.y); }

void Rectangle::copyFrom(const Rectangle& r) { setTo(r.x, r.y, r.width, r.height); }

bool Rectangle::equals(const Rectangle* r) const {
    if (r == this) return true;
    return r && x == r->x && y == r->y && width == r->width && height == r->height;
}

void Rectangle::offset(double dx, double dy) {
    x += dx;
    y += dy;
}

void Rectangle::setTo(double nx, double ny, double nwidth, double nheight) {
    x = nx;
    y = ny;
    width = nwidth;
    height = nheight;
}

void Rectangle::__contract(double bx, double by, double bwidth, double bheight) {
    if (width == 0 && height == 0) return;
    const double offsetX = bx > x ? bx - x : 0;
    const double offsetY = by > y ? by - y : 0;
    const double offsetRight = x + width > bx + bwidth ? (bx + bwidth) - (x + width) : 0;
    const double offsetBottom = y + height > by + bheight ? (by + bheight) - (y + height) : 0;
    x += offsetX;
    y += offsetY;
    width = (offsetRight - offsetX) + width;
    height = (offsetBottom - offsetY) + height;
}

void Rectangle::__expand(double bx, double by, double bwidth, double bheight) {
    if (width == 0 && height == 0) {
        setTo(bx, by, bwidth, bheight);
        return;
    }
    const double oldRight = x + width;
    const double oldBottom = y + height;
    if (bx < x) {
        x = bx;
        width = oldRight - bx;
    }
    if (by < y) {
        y = by;
        height = oldBottom - by;
    }
    if (oldRight < bx + bwidth) width = (bx + bwidth) - x;
    if (oldBottom < by + bheight) height = (by + bheight) - y;
}

const runtime::Ref<wren::math::Rectangle>& Rectangle::__toWrenRectangle() const {
    if (!__wrenRectangle) __wrenRectangle = runtime::make<wren::math::Rectangle>(0, 0, 0, 0);
    __wrenRectangle->setTo(x, y, width, height);
    return __wrenRectangle;
}

void Rectangle::__transform(Rectangle& rect, const Matrix& m) const {
    const double cx[4] = {x, x + width, x, x + width};
    const double cy[4] = {y, y, y + height, y + height};
    double minU = 0, maxU = 0, minV = 0, maxV = 0;
    for (int i = 0; i < 4; ++i) {
        const double u = m.a * cx[i] + m.c * cy[i];
        const double v = m.b * cx[i] + m.d * cy[i];
        if (i == 0) {
            minU = maxU = u;
            minV = maxV = v;
            continue;
        }
        minU = std::min(minU, u);
        maxU = std::max(maxU, u);
        minV = std::min(minV, v);
        maxV = std::max(maxV, v);
    }
    rect.setTo(minU + m.tx, minV + m.ty, maxU - minU, maxV - minV);
}

}  // namespace heron::geom
