#include "wren/text/harfbuzz/_HBFTFont/HBFTFont_Impl_.h"

#include "wren/_internal/backend/native/NativeCFFI.h"
#include "runtime/ClassInfo.h"

namespace wren::text::harfbuzz::_HBFTFont {

using runtime::Value;
using N = _internal::backend::native::NativeCFFI;

RUNTIME_REGISTER_CLASS(HBFTFont_Impl_, "wren.text.harfbuzz._HBFTFont.HBFTFont_Impl_", runtime::Object) {
    c.staticMethod("_new", 1, [](runtime::Args a) {
        return HBFTFont_Impl_::_new(runtime::argOr<runtime::Ref<Font>>(a, 0, nullptr));
    });
}

HBFTFont HBFTFont_Impl_::_new(const runtime::Ref<Font>& font) {
    if (!font || font->src.isNull()) return Value();
    return N::wren_hb_ft_font_create_referenced(font->src);
}

}  // namespace wren::text::harfbuzz::_HBFTFont
