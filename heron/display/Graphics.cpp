#include "heron/display/Graphics.h"

#include "heron/display/DisplayObject.h"

namespace heron::display {

using geom::Matrix;
using geom::Rectangle;

Graphics::Graphics(DisplayObject* owner) : __owner(owner) {}

void Graphics::__getBounds(Rectangle& rect, const Matrix& matrix) const {
    if (!__bounds) return;
    runtime::Ref<Rectangle> temp = Rectangle::__pool->get();
    __bounds->__transform(*temp, matrix);
    rect.__expand(temp->x, temp->y, temp->width, temp->height);
    Rectangle::__pool->release(temp);
}

bool Graphics::__hitTest(double x, double y, bool shapeFlag, const Matrix& m) {
    if (!__bounds) return false;
    const double det = m.a * m.d - m.b * m.c;
    double lx = -m.tx;
    double ly = -m.ty;
    if (det != 0) {
        lx = (m.c * (m.ty - y) + m.d * (x - m.tx)) / det;
        ly = (m.a * (y - m.ty) + m.b * (m.tx - x)) / det;
    }
    const Rectangle& b = *__bounds;
    if (!(lx > b.x && ly > b.y && lx < b.x + b.width && ly < b.y + b.height)) return false;
    if (shapeFlag && __hitTestShape) return __hitTestShape(*this, lx, ly);
    return true;
}

void Graphics::__inflateBounds(double x, double y) {
    if (!__bounds) {
        __bounds = runtime::make<Rectangle>(x, y, 0, 0);
        __transformDirty = true;
        return;
    }
    Rectangle& b = *__bounds;
    if (x < b.x) {
        b.width += b.x - x;
        b.x = x;
        __transformDirty = true;
    }
    if (y < b.y) {
        b.height += b.y - y;
        b.y = y;
        __transformDirty = true;
    }
    if (x > b.x + b.width) b.width = x - b.x;
    if (y > b.y + b.height) b.height = y - b.y;
}

void Graphics::__cleanup() {
    if (__bounds) {
        set___dirty(true);
        __transformDirty = true;
    }
    __bitmap = nullptr;
    __cairo = nullptr;
}

bool Graphics::set___dirty(bool value) {
    if (value) {
        if (__owner && !__owner->__renderDirty) {
            __owner->__renderDirty = true;
            __owner->__setParentRenderDirty();
        }
        __softwareDirty = true;
        __hardwareDirty = true;
    }
    __dirty = value;
    return value;
}

}  // namespace heron::display

RUNTIME_REGISTER_CLASS(heron::display::Graphics, "heron.display.Graphics", runtime::Object) {
    using heron::display::DisplayObject;
    using heron::display::Graphics;
    using runtime::Value;
    c.field("__bounds", &Graphics::__bounds);
    c.field("__dirty", &Graphics::__dirty);
    c.property("__dirty", nullptr, &Graphics::set___dirty);
    c.field("__hardwareDirty", &Graphics::__hardwareDirty)
        .field("__height", &Graphics::__height)
        .field("__managed", &Graphics::__managed)
        .field("__positionX", &Graphics::__positionX)
        .field("__positionY", &Graphics::__positionY)
        .field("__renderTransform", &Graphics::__renderTransform)
        .field("__softwareDirty", &Graphics::__softwareDirty)
        .field("__strokePadding", &Graphics::__strokePadding)
        .field("__transformDirty", &Graphics::__transformDirty)
        .field("__visible", &Graphics::__visible);
    c.field("__owner", [](Graphics& g) { return Value(static_cast<runtime::Object*>(g.__owner)); });
    c.field("__width", &Graphics::__width)
        .field("__worldTransform", &Graphics::__worldTransform)
        .field("__cairo", &Graphics::__cairo)
        .field("__bitmap", &Graphics::__bitmap)
        .field("__bitmapScale", &Graphics::__bitmapScale);
    c.method("__inflateBounds", &Graphics::__inflateBounds).method("__cleanup", &Graphics::__cleanup);
    c.method("set___dirty", &Graphics::set___dirty);
    // The owner clears the back-link only of the recording it holds: made by name, a recording
    // becomes its owner's when the owner has none yet, and has no owner otherwise.
    c.constructor([](runtime::Args a) {
        DisplayObject* owner = runtime::arg<DisplayObject*>(a, 0);
        if (owner && owner->__graphics) owner = nullptr;
        auto made = runtime::make<Graphics>(owner);
        if (owner) owner->__graphics = made;
        return made;
    });
}
