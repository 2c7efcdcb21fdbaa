// The application layer's axis-aligned rectangle: what the image layer clips with. Width and
// height may be negative; such a rectangle intersects nothing.
#pragma once

#include "runtime/ClassDecl.h"
#include "runtime/Ref.h"

namespace wren::math {

class Rectangle : public runtime::Object {
    RUNTIME_CLASS(Rectangle);

    explicit Rectangle(double x = 0, double y = 0, double width = 0, double height = 0)
        : height(height), width(width), x(x), y(y) {}

    void setTo(double x, double y, double width, double height);
    void setEmpty();
    void offset(double dx, double dy);
    [[nodiscard]] double get_right() const { return x + width; }
    [[nodiscard]] double get_bottom() const { return y + height; }

    // The overlap with `other`, written into `result` (a new rectangle when null) and returned.
    // `result` may be this rectangle or `other`. Rectangles that only touch do not overlap.
    runtime::Ref<Rectangle> intersection(const Rectangle& other, runtime::Ref<Rectangle> result = nullptr) const;

    double height = 0;
    double width = 0;
    double x = 0;
    double y = 0;
};

}  // namespace wren::math
