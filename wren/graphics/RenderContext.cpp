#include "wren/graphics/RenderContext.h"

#include "wren/_internal/backend/native/NativeOpenGLRenderContext.h"
#include "wren/graphics/cairo/Cairo.h"
#include "wren/ui/Window.h"
#include "runtime/ClassInfo.h"

namespace wren::graphics {

RUNTIME_REGISTER_CLASS(RenderContext, "wren.graphics.RenderContext", runtime::Object) {
    c.field("attributes", &RenderContext::attributes)
        .field("cairo", &RenderContext::cairo)
        .field("gl", &RenderContext::gl)
        .field("gles2", &RenderContext::gles2)
        .field("gles3", &RenderContext::gles3)
        .field("type", &RenderContext::type)
        .field("version", &RenderContext::version)
        .field("webgl", &RenderContext::webgl)
        .field("webgl2", &RenderContext::webgl2)
        .field("window", &RenderContext::window);
}

RenderContext::RenderContext() = default;
RenderContext::~RenderContext() = default;

}  // namespace wren::graphics
