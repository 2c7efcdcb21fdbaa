#include "wren/math/Rectangle.h"

#include "runtime/ClassInfo.h"

#include <algorithm>

namespace wren::math {

RUNTIME_REGISTER_CLASS(Rectangle, "wren.math.Rectangle", runtime::Object) {
    c.field("height", &Rectangle::height).field("width", &Rectangle::width);
    c.field("x", &Rectangle::x).field("y", &Rectangle::y);
    c.property("right", &Rectangle::get_right, nullptr);
    c.property("bottom", &Rectangle::get_bottom, nullptr);
    c.method("intersection", 2, [](Rectangle& self, runtime::Args a) -> runtime::Value {
        auto other = runtime::arg<runtime::Ref<Rectangle>>(a, 0);
        return self.intersection(*other, runtime::argOr<runtime::Ref<Rectangle>>(a, 1, nullptr));
    });
    c.method("offset", &Rectangle::offset);
    c.method("setEmpty", &Rectangle::setEmpty);
    c.method("setTo", &Rectangle::setTo);
    c.method("get_bottom", &Rectangle::get_bottom);
    c.method("get_right", &Rectangle::get_right);
    c.constructor([](runtime::Args a) {
        return runtime::make<Rectangle>(runtime::argOr(a, 0, 0.0), runtime::argOr(a, 1, 0.0), runtime::argOr(a, 2, 0.0),
                                        runtime::argOr(a, 3, 0.0));
    });
}

void Rectangle::setTo(double x_, double y_, double width_, double height_) {
    x = x_;
    y = y_;
    width = width_;
    height = height_;
}

void Rectangle::setEmpty() { setTo(0, 0, 0, 0); }

void Rectangle::offset(double dx, double dy) {
    x += dx;
    y += dy;
}

runtime::Ref<Rectangle> Rectangle::intersection(const Rectangle& other, runtime::Ref<Rectangle> result) const {
    if (!result) result = runtime::make<Rectangle>();
    // Every input is read before the result is written: the result may be either operand.
    const double x0 = std::max(x, other.x);
    const double x1 = std::min(get_right(), other.get_right());
    const double y0 = std::max(y, other.y);
    const double y1 = std::min(get_bottom(), other.get_bottom());
    if (x1 <= x0 || y1 <= y0) {
        result->setEmpty();
        return result;
    }
    result->setTo(x0, y0, x1 - x0, y1 - y0);
    return result;
}

}  // namespace wren::math
