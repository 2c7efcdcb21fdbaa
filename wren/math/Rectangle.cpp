#include "wren/math/Rectangle.h"

#include <algorithm>

namespace wren::math {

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
