// Program handles from GL program names, as the render context's CURRENT_PROGRAM query needs them.
#pragma once

#include <cstdint>

#include "runtime/ClassDecl.h"
#include "runtime/Ref.h"
#include "wren/graphics/opengl/GLObject.h"

namespace wren::graphics::opengl::_GLProgram {

class GLProgram_Impl_ : public runtime::Object {
    RUNTIME_CLASS(GLProgram_Impl_);

    // Null for 0; otherwise the program handle registered under that name (made and registered
    // when there is none yet).
    [[nodiscard]] static runtime::Ref<GLObject> fromInt(int32_t id);
};

}  // namespace wren::graphics::opengl::_GLProgram
