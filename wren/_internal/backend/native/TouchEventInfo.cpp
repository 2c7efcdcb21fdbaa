#include "wren/_internal/backend/native/TouchEventInfo.h"

#include "runtime/ClassInfo.h"

namespace wren::_internal::backend::native {

RUNTIME_REGISTER_CLASS(TouchEventInfo, "wren._internal.backend.native.TouchEventInfo", runtime::Object) {
    c.field("type", &TouchEventInfo::type)
        .field("x", &TouchEventInfo::x)
        .field("y", &TouchEventInfo::y)
        .field("id", &TouchEventInfo::id)
        .field("dx", &TouchEventInfo::dx)
        .field("dy", &TouchEventInfo::dy)
        .field("pressure", &TouchEventInfo::pressure)
        .field("device", &TouchEventInfo::device)
        .method("clone", &TouchEventInfo::clone)
        .constructor([](runtime::Args a) {
            return runtime::make<TouchEventInfo>(runtime::argOr(a, 0, int32_t(0)), runtime::argOr(a, 1, 0.0),
                                                 runtime::argOr(a, 2, 0.0), runtime::argOr(a, 3, int32_t(0)),
                                                 runtime::argOr(a, 4, 0.0), runtime::argOr(a, 5, 0.0),
                                                 runtime::argOr(a, 6, 0.0), runtime::argOr(a, 7, int32_t(0)));
        });
}

TouchEventInfo::TouchEventInfo(int32_t type, double x, double y, int32_t id, double dx, double dy, double pressure,
                               int32_t device)
    : type(type), x(x), y(y), id(id), dx(dx), dy(dy), pressure(pressure), device(device) {}

runtime::Ref<TouchEventInfo> TouchEventInfo::clone() const {
    return runtime::make<TouchEventInfo>(type, x, y, id, dx, dy, pressure, device);
}

}  // namespace wren::_internal::backend::native
