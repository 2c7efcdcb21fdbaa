// One positioned glyph for the drawing context's showGlyphs: the native library reads the three
// fields by name.
#pragma once

#include <cstdint>

#include "runtime/NativeEntry.h"
#include "runtime/Object.h"

namespace wren::graphics::cairo {

class CairoGlyph : public runtime::Object, public runtime::native::NamedFields {
public:
    explicit CairoGlyph(int32_t index, double x = 0, double y = 0) : index(index), x(x), y(y) {}

    void setField(std::string_view name, const runtime::Value& value) override;
    [[nodiscard]] runtime::Value field(std::string_view name) const override;

    int32_t index = 0;
    double x = 0;
    double y = 0;
};

}  // namespace wren::graphics::cairo
