#include "wren/graphics/cairo/CairoFTFontFace.h"

#include "wren/_internal/backend/native/NativeCFFI.h"
#include "wren/text/Font.h"
#include "runtime/ClassInfo.h"

namespace wren::graphics::cairo {

CairoFTFontFace CairoFTFontFace::fromNativeFace(const runtime::Value& src, int32_t loadFlags) {
    return CairoFTFontFace(_internal::backend::native::NativeCFFI::wren_cairo_ft_font_face_create(src, loadFlags));
}

namespace {
namespace cairo_ft_font_face_reflection {

// The font-face operation by name; a face travels as its native handle.
class CairoFTFontFace_Impl_ : public runtime::Object {
    RUNTIME_CLASS(CairoFTFontFace_Impl_);
};

}  // namespace cairo_ft_font_face_reflection
}  // namespace

RUNTIME_REGISTER_CLASS(cairo_ft_font_face_reflection::CairoFTFontFace_Impl_,
                       "wren.graphics.cairo._CairoFTFontFace.CairoFTFontFace_Impl_", runtime::Object) {
    c.staticMethod("create", 2, [](runtime::Args a) {
        return CairoFTFontFace::create(runtime::arg<runtime::Ref<text::Font>>(a, 0), runtime::arg<int32_t>(a, 1)).handle;
    });
}

}  // namespace wren::graphics::cairo
