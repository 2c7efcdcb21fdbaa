#include "wren/_internal/backend/native/KeyEventInfo.h"

#include "runtime/ClassInfo.h"

namespace wren::_internal::backend::native {

RUNTIME_REGISTER_CLASS(KeyEventInfo, "wren._internal.backend.native.KeyEventInfo", runtime::Object) {
    c.field("type", &KeyEventInfo::type)
        .field("windowID", &KeyEventInfo::windowID)
        .field("keyCode", &KeyEventInfo::keyCode)
        .field("modifier", &KeyEventInfo::modifier)
        .method("clone", &KeyEventInfo::clone)
        .constructor([](runtime::Args a) {
            return runtime::make<KeyEventInfo>(runtime::argOr(a, 0, int32_t(0)), runtime::argOr(a, 1, int32_t(0)),
                                               runtime::argOr(a, 2, 0.0), runtime::argOr(a, 3, int32_t(0)));
        });
}

KeyEventInfo::KeyEventInfo(int32_t type, int32_t windowID, double keyCode, int32_t modifier)
    : type(type), windowID(windowID), keyCode(keyCode), modifier(modifier) {}

runtime::Ref<KeyEventInfo> KeyEventInfo::clone() const {
    return runtime::make<KeyEventInfo>(type, windowID, keyCode, modifier);
}

}  // namespace wren::_internal::backend::native
