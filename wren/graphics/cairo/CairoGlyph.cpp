#include "wren/graphics/cairo/CairoGlyph.h"

#include "runtime/Exception.h"

namespace wren::graphics::cairo {

void CairoGlyph::setField(std::string_view name, const runtime::Value& value) {
    if (name == "index") index = value.toInt32();
    else if (name == "x") x = value.toFloat();
    else if (name == "y") y = value.toFloat();
    else throw runtime::Exception("Invalid field:" + std::string(name));
}

runtime::Value CairoGlyph::field(std::string_view name) const {
    if (name == "index") return index;
    if (name == "x") return x;
    if (name == "y") return y;
    return {};
}

}  // namespace wren::graphics::cairo
