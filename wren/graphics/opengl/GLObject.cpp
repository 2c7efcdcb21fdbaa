#include "wren/graphics/opengl/GLObject.h"

#include "wren/_internal/backend/native/NativeCFFI.h"

namespace wren::graphics::opengl {

using wren::_internal::backend::native::NativeCFFI;

RUNTIME_REGISTER_CLASS(GLObject, "wren.graphics.opengl.GLObject", runtime::Object) {
    c.field("id", &GLObject::id).field("ptr", &GLObject::ptr).field("refs", &GLObject::refs);
    c.constructor([](runtime::Args a) { return runtime::make<GLObject>(runtime::arg<int32_t>(a, 0)); });
    c.staticMethod("fromInt", &GLObject::fromInt);
}

runtime::Ref<GLObject> GLObject::fromInt(int32_t kind, int32_t id) {
    if (id == 0) return nullptr;
    const runtime::Value found = NativeCFFI::wren_gl_object_from_id(id, kind);
    // Something other than a handle under that key is not ours to hand out.
    if (!found.isNull()) return found.as<GLObject>();
    auto handle = runtime::make<GLObject>(id);
    handle->ptr = NativeCFFI::wren_gl_object_register(id, kind, runtime::Value(handle));
    return handle;
}

}  // namespace wren::graphics::opengl
