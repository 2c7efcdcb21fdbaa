// The display layer's axis-aligned box. Bounds are accumulated in place with `__expand` (union)
// and `__contract` (intersection); nothing normalises a zero, negative or NaN size.
#pragma once

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "wren/math/Rectangle.h"
#include "wren/utils/ObjectPool.h"

namespace heron::geom {

class Matrix;
class Point;

class Rectangle : public runtime::Object {
    RUNTIME_CLASS(Rectangle);

    explicit Rectangle(double x = 0, double y = 0, double width = 0, double height = 0)
        : x(x), y(y), width(width), height(height) {}

    [[nodiscard]] double get_left() const { return x; }
    [[nodiscard]] double get_top() const { return y; }
    [[nodiscard]] double get_right() const { return x + width; }
    [[nodiscard]] double get_bottom() const { return y + height; }

    [[nodiscard]] runtime::Ref<Rectangle> clone() const;
    [[nodiscard]] bool contains(double px, double py) const;
    [[nodiscard]] bool containsPoint(const Point& p) const;
    void copyFrom(const Rectangle& r);
    // True for this very rectangle; false for null.
    [[nodiscard]] bool equals(const Rectangle* r) const;
    void offset(double dx, double dy);
    void setTo(double nx, double ny, double nwidth, double nheight);

    // Shrinks to the overlap with the given box; no overlap leaves a negative size.
    void __contract(double bx, double by, double bwidth, double bheight);
    // Grows to cover the given box; a rectangle whose width and height are both 0 becomes it.
    void __expand(double bx, double by, double bwidth, double bheight);
    // Writes into rect the bounds of this rectangle mapped by m; rect may be this rectangle.
    void __transform(Rectangle& rect, const Matrix& m) const;
    // Copies the values into the shared `__wrenRectangle` (made on first use) and answers it; the
    // next conversion overwrites it.
    [[nodiscard]] const runtime::Ref<wren::math::Rectangle>& __toWrenRectangle() const;

    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    static inline runtime::Ref<wren::math::Rectangle> __wrenRectangle;
    // Scratch rectangles; every one handed out is all zero.
    static runtime::Ref<wren::utils::ObjectPool<Rectangle>> __pool;
};

}  // namespace heron::geom

// Compiled once, in Rectangle.cpp, not in every file that includes this header.
extern template class wren::utils::ObjectPool<heron::geom::Rectangle>;
