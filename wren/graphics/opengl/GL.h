// The GL statics: the current GL context, the first hardware window's, null before any window
// and after that context is lost.
#pragma once

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace wren::_internal::backend::native {
class NativeOpenGLRenderContext;
}

namespace wren::graphics::opengl {

class GL : public runtime::Object {
    RUNTIME_CLASS(GL);

    GL() = delete;

    static runtime::Ref<_internal::backend::native::NativeOpenGLRenderContext> context;
};

}  // namespace wren::graphics::opengl
