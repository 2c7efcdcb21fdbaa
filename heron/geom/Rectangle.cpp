#include "heron/geom/Rectangle.h"

#include <cmath>

#include "heron/geom/Matrix.h"
#include "heron/geom/Point.h"
#include "runtime/ClassInfo.h"
#include "runtime/ValueConversions.h"

namespace heron::geom {

runtime::Ref<wren::utils::ObjectPool<Rectangle>> Rectangle::__pool =
    runtime::make<wren::utils::ObjectPool<Rectangle>>([] { return runtime::make<Rectangle>(); },
                                                      [](Rectangle* r) { r->setTo(0, 0, 0, 0); });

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
    // Unlike std::min and std::max, a NaN corner makes the bound NaN instead of being skipped.
    const auto lower = [](double p, double q) { return std::isnan(q) || q < p ? q : p; };
    const auto upper = [](double p, double q) { return std::isnan(q) || q > p ? q : p; };
    double minU = 0, maxU = 0, minV = 0, maxV = 0;
    for (int i = 0; i < 4; ++i) {
        const double u = m.a * cx[i] + m.c * cy[i];
        const double v = m.b * cx[i] + m.d * cy[i];
        if (i == 0) {
            minU = maxU = u;
            minV = maxV = v;
            continue;
        }
        minU = lower(minU, u);
        maxU = upper(maxU, u);
        minV = lower(minV, v);
        maxV = upper(maxV, v);
    }
    rect.setTo(minU + m.tx, minV + m.ty, maxU - minU, maxV - minV);
}

}  // namespace heron::geom

template class wren::utils::ObjectPool<heron::geom::Rectangle>;

RUNTIME_REGISTER_CLASS(heron::geom::Rectangle, "heron.geom.Rectangle", runtime::Object) {
    using heron::geom::Rectangle;
    using runtime::Args;
    using runtime::Value;
    auto rect = [](Args a, size_t i) { return runtime::argOr<runtime::Ref<Rectangle>>(a, i, nullptr); };
    c.field("x", &Rectangle::x).field("y", &Rectangle::y).field("width", &Rectangle::width).field("height", &Rectangle::height);
    c.property("left", &Rectangle::get_left, nullptr)
        .property("top", &Rectangle::get_top, nullptr)
        .property("right", &Rectangle::get_right, nullptr)
        .property("bottom", &Rectangle::get_bottom, nullptr);
    c.method("clone", &Rectangle::clone)
        .method("contains", &Rectangle::contains)
        .method("offset", &Rectangle::offset)
        .method("setTo", &Rectangle::setTo)
        .method("__contract", &Rectangle::__contract)
        .method("__expand", &Rectangle::__expand)
        .method("__toWrenRectangle", &Rectangle::__toWrenRectangle);
    c.method("containsPoint", 1, [](Rectangle& r, Args a) -> Value {
        return r.containsPoint(*runtime::arg<runtime::Ref<heron::geom::Point>>(a, 0));
    });
    c.method("copyFrom", 1, [](Rectangle& r, Args a) -> Value {
        r.copyFrom(*runtime::arg<runtime::Ref<Rectangle>>(a, 0));
        return Value();
    });
    c.method("equals", 1, [rect](Rectangle& r, Args a) -> Value { return r.equals(rect(a, 0).get()); });
    c.method("__transform", 2, [](Rectangle& r, Args a) -> Value {
        r.__transform(*runtime::arg<runtime::Ref<Rectangle>>(a, 0),
                      *runtime::arg<runtime::Ref<heron::geom::Matrix>>(a, 1));
        return Value();
    });
    c.staticField("__pool", &Rectangle::__pool);
    c.staticField("__wrenRectangle", &Rectangle::__wrenRectangle);
    c.constructor([](Args a) {
        return runtime::make<Rectangle>(runtime::argOr(a, 0, 0.0), runtime::argOr(a, 1, 0.0), runtime::argOr(a, 2, 0.0),
                                        runtime::argOr(a, 3, 0.0));
    });
}
