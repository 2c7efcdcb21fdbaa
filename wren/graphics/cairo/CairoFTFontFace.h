// A handle on a native font face made from a loaded font's native face, for drawing glyphs.
#pragma once

#include <cstdint>

#include "runtime/Ref.h"
#include "runtime/Value.h"

namespace wren::graphics::cairo {

class CairoFTFontFace {
public:
    CairoFTFontFace() = default;
    explicit CairoFTFontFace(runtime::Value handle) : handle(std::move(handle)) {}

    // `face` is a font whose `src` holds its native face; load flags 0 is default loading.
    template <class Font>
    static CairoFTFontFace create(const runtime::Ref<Font>& face, int32_t loadFlags) {
        return fromNativeFace(face ? runtime::Value(face->src) : runtime::Value(), loadFlags);
    }
    static CairoFTFontFace fromNativeFace(const runtime::Value& src, int32_t loadFlags);

    runtime::Value handle;
};

}  // namespace wren::graphics::cairo
