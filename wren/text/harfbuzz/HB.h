// The shaping call: turns the characters in a shaping buffer into glyphs of a shaping font.
#pragma once

#include "runtime/ClassDecl.h"
#include "runtime/Value.h"
#include "wren/text/harfbuzz/HBBuffer.h"
#include "wren/text/harfbuzz/HBFTFont.h"

namespace wren::text::harfbuzz {

class HB : public runtime::Object {
    RUNTIME_CLASS(HB);

    HB() = delete;

    // `features` is an array of HBFeature or null; any other value counts as null.
    static void shape(const HBFTFont& font, const HBBuffer& buffer, const runtime::Value& features = nullptr);
};

}  // namespace wren::text::harfbuzz
