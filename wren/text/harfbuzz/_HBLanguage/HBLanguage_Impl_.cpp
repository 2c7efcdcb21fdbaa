#include "wren/text/harfbuzz/_HBLanguage/HBLanguage_Impl_.h"

#include "wren/_internal/backend/native/NativeCFFI.h"
#include "runtime/ClassInfo.h"

namespace wren::text::harfbuzz::_HBLanguage {

using N = _internal::backend::native::NativeCFFI;

RUNTIME_REGISTER_CLASS(HBLanguage_Impl_, "wren.text.harfbuzz._HBLanguage.HBLanguage_Impl_", runtime::Object) {
    c.staticMethod("_new", 1, [](runtime::Args a) {
        return HBLanguage_Impl_::_new(runtime::arg<std::optional<std::string>>(a, 0));
    });
}

HBLanguage HBLanguage_Impl_::_new(const std::optional<std::string>& language) {
    return language ? N::wren_hb_language_from_string(*language) : N::wren_hb_language_get_default();
}

}  // namespace wren::text::harfbuzz::_HBLanguage
