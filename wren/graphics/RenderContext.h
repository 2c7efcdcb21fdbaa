// A window's render-context record: which kind of rendering the window has ("opengl",
// "opengles" or "cairo" on this platform) and the object that drives it. The window backend
// fills it when it opens the native window; the application loop drops it when the GL context
// is lost.
#pragma once

#include <string>

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "runtime/Weak.h"
#include "runtime/Value.h"

namespace wren::_internal::backend::native {
class NativeOpenGLRenderContext;
}
namespace wren::graphics::cairo {
class Cairo;
}
namespace wren::ui {
class Window;
}

namespace wren::graphics {

class RenderContext : public runtime::Object {
    RUNTIME_CLASS(RenderContext);

    using GLContext = _internal::backend::native::NativeOpenGLRenderContext;

    RenderContext();
    ~RenderContext() override;

    runtime::Value attributes;
    runtime::Ref<cairo::Cairo> cairo;
    runtime::Ref<GLContext> gl;
    runtime::Ref<GLContext> gles2;
    runtime::Ref<GLContext> gles3;
    std::string type;
    std::string version;
    runtime::Ref<GLContext> webgl;
    runtime::Ref<GLContext> webgl2;
    // Back-link: the window owns its context record; weak, since a record written by name into
    // another window can outlive the one it names.
    runtime::Weak<ui::Window> window;
};

}  // namespace wren::graphics
