#include "wren/_internal/backend/native/RenderEventInfo.h"

#include "runtime/ClassInfo.h"

namespace wren::_internal::backend::native {

RUNTIME_REGISTER_CLASS(RenderEventInfo, "wren._internal.backend.native.RenderEventInfo", runtime::Object) {
    c.field("type", &RenderEventInfo::type).method("clone", &RenderEventInfo::clone).constructor([](runtime::Args a) {
        return runtime::make<RenderEventInfo>(runtime::argOr(a, 0, int32_t(0)));
    });
}

RenderEventInfo::RenderEventInfo(int32_t type) : type(type) {}

runtime::Ref<RenderEventInfo> RenderEventInfo::clone() const { return runtime::make<RenderEventInfo>(type); }

}  // namespace wren::_internal::backend::native
