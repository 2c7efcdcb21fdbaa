// The handle of one GL object (program, shader, buffer, texture, framebuffer or renderbuffer):
// its GL name and its registration with the native handle registry, through which a name read
// back from GL (a binding query) yields the very handle that created it.
#pragma once

#include <cstdint>

#include "runtime/ClassInfo.h"

namespace wren::graphics::opengl {

class GLObject : public runtime::Object {
    RUNTIME_CLASS(GLObject);

    // Object kinds in the native registry.
    enum Kind : int32_t { Program = 1, Shader = 2, Buffer = 3, Texture = 4, Framebuffer = 5, Renderbuffer = 6 };

    explicit GLObject(int32_t id) : id(id) {}

    // Null for name 0; else the handle registered for (id, kind), or a new one registered now.
    [[nodiscard]] static runtime::Ref<GLObject> fromInt(int32_t kind, int32_t id);

    // The GL name; 0 once the object has been deleted through the render context.
    int32_t id = 0;
    // What the native registry returned when this handle was registered.
    runtime::Value ptr;
    // Handles this one keeps reachable (a program's attached shaders), or null.
    runtime::Ref<runtime::Array> refs;
};

}  // namespace wren::graphics::opengl
