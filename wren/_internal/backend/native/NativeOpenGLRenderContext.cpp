#include "wren/_internal/backend/native/NativeOpenGLRenderContext.h"

#include "runtime/Regex.h"
#include "wren/_internal/backend/native/NativeCFFI.h"

namespace wren::_internal::backend::native {

RUNTIME_REGISTER_CLASS(NativeOpenGLRenderContext, "wren._internal.backend.native.NativeOpenGLRenderContext",
                       runtime::Object) {
    c.field("type", &NativeOpenGLRenderContext::type)
        .field("version", &NativeOpenGLRenderContext::version)
        .field("__isContextLost", &NativeOpenGLRenderContext::__isContextLost)
        .field("__currentProgram", &NativeOpenGLRenderContext::__currentProgram)
        .field("__arrayBufferBinding", &NativeOpenGLRenderContext::__arrayBufferBinding)
        .field("__elementBufferBinding", &NativeOpenGLRenderContext::__elementBufferBinding)
        .field("__framebufferBinding", &NativeOpenGLRenderContext::__framebufferBinding)
        .field("__renderbufferBinding", &NativeOpenGLRenderContext::__renderbufferBinding)
        .field("__texture2DBinding", &NativeOpenGLRenderContext::__texture2DBinding)
        .field("__textureCubeMapBinding", &NativeOpenGLRenderContext::__textureCubeMapBinding)
        .method("getParameter", &NativeOpenGLRenderContext::getParameter)
        .method("__contextLost", &NativeOpenGLRenderContext::__contextLost);
}

NativeOpenGLRenderContext::NativeOpenGLRenderContext() {
    const std::string text = getParameter(VERSION).toString();
    type = text.find("OpenGL ES") != std::string::npos ? "opengles" : "opengl";
    runtime::Regex number("[0-9]+[.]?[0-9]?");
    version = 2;
    if (number.match(text)) {
        if (auto found = number.matched(0)) version = std::stod(*found);
    }
}

runtime::Value NativeOpenGLRenderContext::getParameter(int32_t pname) {
    return NativeCFFI::wren_gl_get_string(pname);
}

void NativeOpenGLRenderContext::bufferData(int32_t target, int32_t size, double data, int32_t usage) {
    NativeCFFI::wren_gl_buffer_data(target, size, data, usage);
}

void NativeOpenGLRenderContext::uniformMatrix2fv(int32_t location, int32_t count, bool transpose, double data) {
    NativeCFFI::wren_gl_uniform_matrix2fv(location, count, transpose, data);
}

void NativeOpenGLRenderContext::uniformMatrix3fv(int32_t location, int32_t count, bool transpose, double data) {
    NativeCFFI::wren_gl_uniform_matrix3fv(location, count, transpose, data);
}

void NativeOpenGLRenderContext::uniformMatrix4fv(int32_t location, int32_t count, bool transpose, double data) {
    NativeCFFI::wren_gl_uniform_matrix4fv(location, count, transpose, data);
}

void NativeOpenGLRenderContext::__contextLost() {
    __isContextLost = true;
    __currentProgram = nullptr;
    __arrayBufferBinding = nullptr;
    __elementBufferBinding = nullptr;
    __framebufferBinding = nullptr;
    __renderbufferBinding = nullptr;
    __texture2DBinding = nullptr;
    __textureCubeMapBinding = nullptr;
}

}  // namespace wren::_internal::backend::native
