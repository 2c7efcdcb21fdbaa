#include "wren/graphics/_WebGLRenderContext/WebGLRenderContext_Impl_.h"

#include "wren/_internal/backend/native/NativeOpenGLRenderContext.h"
#include "runtime/ClassInfo.h"

namespace wren::graphics::_WebGLRenderContext {

RUNTIME_REGISTER_CLASS(WebGLRenderContext_Impl_, "wren.graphics._WebGLRenderContext.WebGLRenderContext_Impl_",
                       runtime::Object) {
    using W = WebGLRenderContext_Impl_;
    c.staticMethod("bufferData", &W::bufferData, runtime::mayBeNull<2>)
        .staticMethod("uniformMatrix2fv", &W::uniformMatrix2fv, runtime::mayBeNull<3>)
        .staticMethod("uniformMatrix3fv", &W::uniformMatrix3fv, runtime::mayBeNull<3>)
        .staticMethod("uniformMatrix4fv", &W::uniformMatrix4fv, runtime::mayBeNull<3>)
        .staticMethod("fromWebGL2RenderContext", &W::fromWebGL2RenderContext);
}

}  // namespace wren::graphics::_WebGLRenderContext
