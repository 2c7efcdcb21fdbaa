#include "wren/graphics/opengl/_GLProgram/GLProgram_Impl_.h"

#include "runtime/ClassInfo.h"

namespace wren::graphics::opengl::_GLProgram {

RUNTIME_REGISTER_CLASS(GLProgram_Impl_, "wren.graphics.opengl._GLProgram.GLProgram_Impl_", runtime::Object) {
    c.staticMethod("fromInt", &GLProgram_Impl_::fromInt);
}

runtime::Ref<GLObject> GLProgram_Impl_::fromInt(int32_t id) { return GLObject::fromInt(GLObject::kProgram, id); }

}  // namespace wren::graphics::opengl::_GLProgram
