// The GL context object of a hardware window: every GL call of the display layer goes through
// it. Made once per hardware window right after its native context became current; it reads the
// GL version text to tell desktop GL from GL ES and to know the version number.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/ClassInfo.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"
#include "wren/graphics/opengl/GLObject.h"

namespace wren::_internal::backend::native {

class NativeOpenGLRenderContext : public runtime::Object {
    RUNTIME_CLASS(NativeOpenGLRenderContext);

    static constexpr int32_t VERSION = 7938;

    NativeOpenGLRenderContext();

    // A string query of the current GL context (VERSION and the like).
    [[nodiscard]] runtime::Value getParameter(int32_t pname);

    // Uploads `size` bytes from the memory at `data` (an address, 0 for none) to the bound buffer.
    void bufferData(int32_t target, int32_t size, double data, int32_t usage);
    // Sets `count` matrices of a uniform from the 32-bit floats at `data`.
    void uniformMatrix2fv(int32_t location, int32_t count, bool transpose, double data);
    void uniformMatrix3fv(int32_t location, int32_t count, bool transpose, double data);
    void uniformMatrix4fv(int32_t location, int32_t count, bool transpose, double data);

    // The context is gone: forget the cached bindings; no native call.
    void __contextLost();

    // "opengl" or "opengles".
    std::string type;
    double version = 2;
    bool __isContextLost = false;

    runtime::Ref<::wren::graphics::opengl::GLObject> __currentProgram;
    runtime::Ref<::wren::graphics::opengl::GLObject> __arrayBufferBinding;
    runtime::Ref<::wren::graphics::opengl::GLObject> __elementBufferBinding;
    runtime::Ref<::wren::graphics::opengl::GLObject> __framebufferBinding;
    runtime::Ref<::wren::graphics::opengl::GLObject> __renderbufferBinding;
    runtime::Ref<::wren::graphics::opengl::GLObject> __texture2DBinding;
    runtime::Ref<::wren::graphics::opengl::GLObject> __textureCubeMapBinding;
};

}  // namespace wren::_internal::backend::native
