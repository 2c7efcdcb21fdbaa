// A display list drawn through both renderers the display layer has: the GPU one on a real GL ES
// context (GLContextFixture) and the cairo one into bitmap data of the same size, for tests that
// show a structure draws alike, or at all, on either path.
#pragma once

#include "GLContextFixture.h"
#include "heron/display/BitmapData.h"
#include "heron/display/CairoRenderer.h"
#include "heron/display/OpenGLRenderer.h"
#include "heron/display/Stage.h"
#include "runtime/Ref.h"
#include "wren/graphics/cairo/Cairo.h"

namespace testsupport {

class TwoRenderersFixture : public GLContextFixture {
protected:
    void SetUp() override {
        GLContextFixture::SetUp();
        gl = runtime::make<heron::display::OpenGLRenderer>(context);
        gl->__resize(kSize, kSize);
        cairo = runtime::make<heron::display::CairoRenderer>(
            runtime::make<wren::graphics::cairo::Cairo>(*target->getSurface()));
    }
    void TearDown() override {
        gl = nullptr;
        cairo = nullptr;
        GLContextFixture::TearDown();
    }

    // A frame of the stage through each renderer, the GPU one's presented first.
    void renderBoth(heron::display::Stage& stage) {
        context->present();
        gl->__render(&stage);
        cairo->__render(&stage);
    }

    runtime::Ref<heron::display::BitmapData> target = runtime::make<heron::display::BitmapData>(kSize, kSize, true, 0u);
    runtime::Ref<heron::display::OpenGLRenderer> gl;
    runtime::Ref<heron::display::CairoRenderer> cairo;
};

}  // namespace testsupport
