#include "finch/graphics/tile/FinDrawBaseItem.h"

#include "finch/graphics/FinGraphic.h"
#include "finch/graphics/tile/FinGraphicsShader.h"
#include "heron/display/BitmapData.h"
#include "heron/display/Graphics.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"

namespace finch::graphics::tile {

void FinDrawBaseItem::setFirst_(heron::display::ShaderParameter_Bool* parameter, bool value) {
    if (!parameter) return;
    if (!parameter->value) parameter->value.emplace();
    if (parameter->value->empty()) parameter->value->resize(1);
    (*parameter->value)[0] = value;
}

// The parameter keeps its own storage; assigning into it reuses that storage once it has grown.
void FinDrawBaseItem::setValues_(heron::display::ShaderParameter_Float* parameter, const std::vector<double>* values) {
    if (!parameter) return;
    if (!values) {
        parameter->value.reset();
        return;
    }
    if (!parameter->value) parameter->value.emplace();
    parameter->value->assign(values->begin(), values->end());
}

void FinDrawBaseItem::bindBitmap_(FinGraphicsShader& s, const FinGraphic& graphic, bool smooth) {
    if (!s.bitmap) return;
    s.bitmap->input = graphic.bitmap;
    s.bitmap->filter = smooth ? LINEAR_FILTER : NEAREST_FILTER;
}

void FinDrawBaseItem::reset() {
    graphics = nullptr;
    antialiasing = false;
    nextTyped = nullptr;
    next = nullptr;
}

}  // namespace finch::graphics::tile

RUNTIME_REGISTER_CLASS(finch::graphics::tile::FinDrawBaseItem, "finch.graphics.tile.FinDrawBaseItem", runtime::Object) {
    using finch::graphics::tile::FinDrawBaseItem;
    c.field("antialiasing", &FinDrawBaseItem::antialiasing).field("colored", &FinDrawBaseItem::colored);
    c.field("hasColorOffsets", &FinDrawBaseItem::hasColorOffsets).field("blending", &FinDrawBaseItem::blending);
    c.staticField("drawCalls", &FinDrawBaseItem::drawCalls);
    c.method("reset", &FinDrawBaseItem::reset);
}
