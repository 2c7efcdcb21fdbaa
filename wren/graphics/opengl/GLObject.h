// The handle of one GL object (program, shader, buffer, texture, framebuffer, renderbuffer) with
// its GL name. The native layer keeps a registry from (name, kind) to the handle registered for
// it, so a name read back from GL yields the very handle that created it; handles compare as
// objects, never by id. The typed handle holders turn a name of their kind into a handle (programs:
// _GLProgram/GLProgram_Impl_.h).
#pragma once

#include <cstdint>

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"

namespace wren::graphics::opengl {

class GLObject : public runtime::Object {
    RUNTIME_CLASS(GLObject);

    // Kind codes of the native registry.
    static constexpr int32_t kProgram = 1;
    static constexpr int32_t kShader = 2;
    static constexpr int32_t kBuffer = 3;
    static constexpr int32_t kTexture = 4;
    static constexpr int32_t kFramebuffer = 5;
    static constexpr int32_t kRenderbuffer = 6;

    explicit GLObject(int32_t id = 0) : id(id) {}

    // The handle registered for (type, id), a new registered one, or null for name 0.
    [[nodiscard]] static runtime::Ref<GLObject> fromInt(int32_t type, int32_t id);

    // The GL name; 0 once the object has been deleted through the render context, so that a stale
    // handle never names an object that reuses the name.
    int32_t id = 0;
    runtime::Value ptr;
    // Objects kept alive as long as this handle (a program's attached shaders); null until needed.
    runtime::Ref<runtime::Array> refs;
};

}  // namespace wren::graphics::opengl

namespace wren::graphics::opengl::_GLBuffer {
struct GLBuffer_Impl_ {
    [[nodiscard]] static runtime::Ref<GLObject> fromInt(int32_t id) { return GLObject::fromInt(GLObject::kBuffer, id); }
};
}  // namespace wren::graphics::opengl::_GLBuffer
namespace wren::graphics::opengl::_GLTexture {
struct GLTexture_Impl_ {
    [[nodiscard]] static runtime::Ref<GLObject> fromInt(int32_t id) { return GLObject::fromInt(GLObject::kTexture, id); }
};
}  // namespace wren::graphics::opengl::_GLTexture
namespace wren::graphics::opengl::_GLFramebuffer {
struct GLFramebuffer_Impl_ {
    [[nodiscard]] static runtime::Ref<GLObject> fromInt(int32_t id) {
        return GLObject::fromInt(GLObject::kFramebuffer, id);
    }
};
}  // namespace wren::graphics::opengl::_GLFramebuffer
namespace wren::graphics::opengl::_GLRenderbuffer {
struct GLRenderbuffer_Impl_ {
    [[nodiscard]] static runtime::Ref<GLObject> fromInt(int32_t id) {
        return GLObject::fromInt(GLObject::kRenderbuffer, id);
    }
};
}  // namespace wren::graphics::opengl::_GLRenderbuffer
