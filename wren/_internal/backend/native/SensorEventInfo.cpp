#include "wren/_internal/backend/native/SensorEventInfo.h"

#include "runtime/ClassInfo.h"

namespace wren::_internal::backend::native {

RUNTIME_REGISTER_CLASS(SensorEventInfo, "wren._internal.backend.native.SensorEventInfo", runtime::Object) {
    c.field("type", &SensorEventInfo::type)
        .field("id", &SensorEventInfo::id)
        .field("x", &SensorEventInfo::x)
        .field("y", &SensorEventInfo::y)
        .field("z", &SensorEventInfo::z)
        .method("clone", &SensorEventInfo::clone)
        .constructor([](runtime::Args a) {
            return runtime::make<SensorEventInfo>(runtime::argOr(a, 0, int32_t(0)), runtime::argOr(a, 1, int32_t(0)),
                                                  runtime::argOr(a, 2, 0.0), runtime::argOr(a, 3, 0.0),
                                                  runtime::argOr(a, 4, 0.0));
        });
}

SensorEventInfo::SensorEventInfo(int32_t type, int32_t id, double x, double y, double z)
    : type(type), id(id), x(x), y(y), z(z) {}

runtime::Ref<SensorEventInfo> SensorEventInfo::clone() const {
    return runtime::make<SensorEventInfo>(type, id, x, y, z);
}

}  // namespace wren::_internal::backend::native
