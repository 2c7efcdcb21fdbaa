#include "wren/graphics/cairo/CairoFTFontFace.h"

#include "wren/_internal/backend/native/NativeCFFI.h"

namespace wren::graphics::cairo {

CairoFTFontFace CairoFTFontFace::fromNativeFace(const runtime::Value& src, int32_t loadFlags) {
    return CairoFTFontFace(_internal::backend::native::NativeCFFI::wren_cairo_ft_font_face_create(src, loadFlags));
}

}  // namespace wren::graphics::cairo
