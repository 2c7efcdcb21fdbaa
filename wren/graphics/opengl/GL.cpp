#include "wren/graphics/opengl/GL.h"

#include "wren/_internal/backend/native/NativeOpenGLRenderContext.h"
#include "runtime/ClassInfo.h"

namespace wren::graphics::opengl {

runtime::Ref<_internal::backend::native::NativeOpenGLRenderContext> GL::context;

RUNTIME_REGISTER_CLASS(GL, "wren.graphics.opengl.GL", runtime::Object) { c.staticField("context", &GL::context); }

}  // namespace wren::graphics::opengl
