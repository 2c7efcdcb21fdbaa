#include "wren/text/harfbuzz/HB.h"

#include "wren/_internal/backend/native/NativeCFFI.h"
#include "runtime/ClassInfo.h"

namespace wren::text::harfbuzz {

using runtime::Value;
using N = _internal::backend::native::NativeCFFI;

RUNTIME_REGISTER_CLASS(HB, "wren.text.harfbuzz.HB", runtime::Object) {
    c.staticMethod("shape", 3, [](runtime::Args a) {
        HB::shape(runtime::arg<Value>(a, 0), runtime::arg<Value>(a, 1), runtime::arg<Value>(a, 2));
        return Value();
    });
}

void HB::shape(const HBFTFont& font, const HBBuffer& buffer, const Value& features) {
    N::wren_hb_shape(font, buffer, features.isArray() ? features : Value());
}

}  // namespace wren::text::harfbuzz
