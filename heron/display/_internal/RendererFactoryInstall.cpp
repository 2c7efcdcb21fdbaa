// Installs the display renderers as the stage's renderer factory when the program starts: a GL
// window gets a 3D context and the hardware renderer, a software window the cairo renderer.
#include "heron/display/CairoRenderer.h"
#include "heron/display/OpenGLRenderer.h"
#include "heron/display/Stage.h"
#include "heron/display/Stage3D.h"
#include "heron/display/_internal/RendererFactory.h"
#include "heron/display3D/Context3D.h"
#include "wren/ui/Window.h"

namespace heron::display::_internal {

namespace {

runtime::Ref<runtime::Object> makeStageContext3D(Stage& stage) {
    wren::ui::Window* window = stage.get_window();
    if (!window || !window->context || !window->context->gl) return nullptr;
    return runtime::make<display3D::Context3D>(&stage, window->context);
}

runtime::Ref<runtime::Object> makeStageGLRenderer(runtime::Object& context3D) {
    auto* context = dynamic_cast<display3D::Context3D*>(&context3D);
    if (!context) return nullptr;
    return runtime::make<OpenGLRenderer>(runtime::Ref<display3D::Context3D>(context));
}

runtime::Ref<runtime::Object> makeStageCairoRenderer(const runtime::Ref<wren::graphics::cairo::Cairo>& cairo) {
    return runtime::make<CairoRenderer>(cairo);
}

runtime::Ref<runtime::Object> makeStageLayer(Stage& stage) { return runtime::make<Stage3D>(&stage); }

const RendererFactory kDisplayRenderers{&makeStageContext3D, &makeStageGLRenderer, &makeStageCairoRenderer,
                                        &makeStageLayer};

const bool kDisplayRenderersInstalled = [] {
    RendererFactory::set(&kDisplayRenderers);
    return true;
}();

}  // namespace

}  // namespace heron::display::_internal
