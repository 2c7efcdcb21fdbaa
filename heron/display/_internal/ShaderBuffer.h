// A snapshot of a graphics shader carried by a shader fill, so that the recorded fill keeps what
// the shader held when it was recorded. Recordings take these from their pool and give them back
// when cleared.
#pragma once

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace heron::display::_internal {

class ShaderBuffer : public runtime::Object {
    RUNTIME_CLASS(ShaderBuffer);

    ShaderBuffer() = default;

    // Takes the shader (a graphics shader, or null) for the fill being recorded.
    void update(runtime::Ref<runtime::Object> shader);

    // A heron::display::GraphicsShader, or null.
    runtime::Ref<runtime::Object> shader;
};

}  // namespace heron::display::_internal
