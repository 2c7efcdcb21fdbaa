#include "wren/_internal/backend/native/ClipboardEventInfo.h"

#include "runtime/ClassInfo.h"

namespace wren::_internal::backend::native {

RUNTIME_REGISTER_CLASS(ClipboardEventInfo, "wren._internal.backend.native.ClipboardEventInfo", runtime::Object) {
    c.field("type", &ClipboardEventInfo::type)
        .method("clone", &ClipboardEventInfo::clone)
        .constructor(
            [](runtime::Args a) { return runtime::make<ClipboardEventInfo>(runtime::argOr(a, 0, int32_t(0))); });
}

ClipboardEventInfo::ClipboardEventInfo(int32_t type) : type(type) {}

runtime::Ref<ClipboardEventInfo> ClipboardEventInfo::clone() const { return runtime::make<ClipboardEventInfo>(type); }

}  // namespace wren::_internal::backend::native
