#include "wren/graphics/opengl/GLObject.h"

#include "wren/_internal/backend/native/NativeCFFI.h"
#include "runtime/ClassInfo.h"

namespace wren::graphics::opengl {

RUNTIME_REGISTER_CLASS(GLObject, "wren.graphics.opengl.GLObject", runtime::Object) {
    c.field("id", &GLObject::id)
        .field("ptr", &GLObject::ptr)
        .field("refs", &GLObject::refs)
        .constructor([](runtime::Args a) { return runtime::make<GLObject>(runtime::argOr(a, 0, int32_t(0))); });
}

runtime::Ref<GLObject> GLObject::fromInt(int32_t type, int32_t id) {
    using N = _internal::backend::native::NativeCFFI;
    if (id == 0) return nullptr;
    runtime::Value found = N::wren_gl_object_from_id(id, type);
    if (!found.isNull()) return found.as<GLObject>();
    auto handle = runtime::make<GLObject>(id);
    handle->ptr = N::wren_gl_object_register(id, type, runtime::Value(handle));
    return handle;
}

}  // namespace wren::graphics::opengl
