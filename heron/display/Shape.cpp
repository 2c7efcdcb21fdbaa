#include "heron/display/Shape.h"

#include "heron/display/Graphics.h"
#include "runtime/ClassInfo.h"

namespace heron::display {

Shape::Shape() { __drawableType = DrawableType::SHAPE; }

Graphics& Shape::get_graphics() {
    if (!__graphics) __graphics = runtime::make<Graphics>(this);
    return *__graphics;
}

}  // namespace heron::display

RUNTIME_REGISTER_CLASS(heron::display::Shape, "heron.display.Shape", heron::display::DisplayObject) {
    using heron::display::Shape;
    using runtime::Value;
    c.field("graphics", [](Shape& s) { return Value(&s.get_graphics()); });
    c.method("get_graphics", 0, [](Shape& s, runtime::Args) -> Value { return Value(&s.get_graphics()); });
    c.constructor([](runtime::Args) { return runtime::make<Shape>(); });
}
