#include "wren/_internal/backend/native/ApplicationEventInfo.h"

#include "runtime/ClassInfo.h"

namespace wren::_internal::backend::native {

RUNTIME_REGISTER_CLASS(ApplicationEventInfo, "wren._internal.backend.native.ApplicationEventInfo", runtime::Object) {
    c.field("type", &ApplicationEventInfo::type)
        .field("deltaTime", &ApplicationEventInfo::deltaTime)
        .method("clone", &ApplicationEventInfo::clone)
        .constructor([](runtime::Args a) {
            return runtime::make<ApplicationEventInfo>(runtime::argOr(a, 0, int32_t(0)),
                                                       runtime::argOr(a, 1, int32_t(0)));
        });
}

ApplicationEventInfo::ApplicationEventInfo(int32_t type, int32_t deltaTime) : type(type), deltaTime(deltaTime) {}

runtime::Ref<ApplicationEventInfo> ApplicationEventInfo::clone() const {
    return runtime::make<ApplicationEventInfo>(type, deltaTime);
}

}  // namespace wren::_internal::backend::native
