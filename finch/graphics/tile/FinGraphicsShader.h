// The program every framework quad is drawn with: the display layer's graphics shader plus a
// per-vertex alpha and colour transform, applied on top of the display object's own.
#pragma once

#include "heron/display/GraphicsShader.h"
#include "runtime/ClassDecl.h"

namespace finch::graphics::tile {

class FinGraphicsShader : public heron::display::GraphicsShader {
    RUNTIME_CLASS(FinGraphicsShader);

    FinGraphicsShader();

    runtime::Ref<heron::display::ShaderParameter_Float> alpha;
    runtime::Ref<heron::display::ShaderParameter_Float> colorMultiplier;
    runtime::Ref<heron::display::ShaderParameter_Float> colorOffset;
    runtime::Ref<heron::display::ShaderParameter_Bool> hasColorTransform;
    runtime::Ref<heron::display::ShaderParameter_Bool> hasTransform;

    static const char* const kVertexSource;
    static const char* const kFragmentSource;

    void setGeneratedField_(const std::string& name, const runtime::Ref<runtime::Object>& object) override;

private:
    void bindOwnFields_();
};

}  // namespace finch::graphics::tile
