// One positioned glyph for the drawing context's showGlyphs: the native library reads the three
// fields by name.
#pragma once

#include <cstdint>

#include "runtime/ClassDecl.h"

namespace wren::graphics::cairo {

class CairoGlyph : public runtime::Object {
    RUNTIME_CLASS(CairoGlyph);

public:
    explicit CairoGlyph(int32_t index = 0, double x = 0, double y = 0) : index(index), x(x), y(y) {}

    int32_t index = 0;
    double x = 0;
    double y = 0;
};

}  // namespace wren::graphics::cairo
