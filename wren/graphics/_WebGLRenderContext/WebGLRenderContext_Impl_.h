// The WebGL-style uploads: the WebGL2-style ones over the whole view.
#pragma once

#include "wren/graphics/_WebGL2RenderContext/WebGL2RenderContext_Impl_.h"

namespace wren::graphics::_WebGLRenderContext {

class WebGLRenderContext_Impl_ : public runtime::Object {
    RUNTIME_CLASS(WebGLRenderContext_Impl_);

    using Impl2 = _WebGL2RenderContext::WebGL2RenderContext_Impl_;

    static void bufferData(const Impl2::GLContext& gl, int32_t target, const Impl2::View& data, int32_t usage) {
        Impl2::bufferData(gl, target, data, usage);
    }
    static void uniformMatrix2fv(const Impl2::GLContext& gl, int32_t location, bool transpose, const Impl2::View& v) {
        Impl2::uniformMatrix2fv(gl, location, transpose, v);
    }
    static void uniformMatrix3fv(const Impl2::GLContext& gl, int32_t location, bool transpose, const Impl2::View& v) {
        Impl2::uniformMatrix3fv(gl, location, transpose, v);
    }
    static void uniformMatrix4fv(const Impl2::GLContext& gl, int32_t location, bool transpose, const Impl2::View& v) {
        Impl2::uniformMatrix4fv(gl, location, transpose, v);
    }
    // The same GL context object serves both styles.
    static const Impl2::GLContext& fromWebGL2RenderContext(const Impl2::GLContext& gl) { return gl; }
};

}  // namespace wren::graphics::_WebGLRenderContext
