#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "GLContextFixture.h"
#include "heron/display/BitmapData.h"
#include "heron/display/CairoRenderer.h"
#include "heron/display/OpenGLRenderer.h"
#include "heron/display/Stage.h"
#include "heron/text/TextField.h"
#include "wren/graphics/cairo/Cairo.h"

using heron::display::BitmapData;
using heron::display::CairoRenderer;
using heron::display::OpenGLRenderer;
using heron::display::Stage;
using heron::text::TextField;
using runtime::make;
using Pixel = std::array<int32_t, 4>;

class TextFieldRenderers : public testsupport::GLContextFixture {
protected:
    void SetUp() override {
        GLContextFixture::SetUp();
        stage = make<Stage>();
        field = make<TextField>();
        auto format = make<heron::text::TextFormat>(std::string("_sans"), 14, 0x000080);
        field->set_defaultTextFormat(format);
        field->__textEngine->background = true;
        field->__textEngine->backgroundColor = 0xFFFFE0;
        field->__textEngine->border = true;
        field->set_width(60);
        field->set_height(40);
        field->set_x(2);
        field->set_y(3);
        field->set_multiline(true);
        field->set_text(std::u16string(u"Text\nfield"));
        field->setSelection(1, 3);
        stage->addChild(field.get());
        stage->__update(false, true);
    }
    void TearDown() override {
        stage = nullptr;
        field = nullptr;
        GLContextFixture::TearDown();
    }

    std::array<Pixel, kSize * kSize> renderGL(OpenGLRenderer& renderer) {
        context->present();
        renderer.__render(stage.get());
        std::array<Pixel, kSize * kSize> out{};
        for (int32_t y = 0; y < kSize; ++y)
            for (int32_t x = 0; x < kSize; ++x) out[static_cast<size_t>(y * kSize + x)] = pixel(x, y);
        return out;
    }

    std::array<Pixel, kSize * kSize> renderCairo() {
        auto target = make<BitmapData>(kSize, kSize, true, 0u);
        auto renderer = make<CairoRenderer>(make<wren::graphics::cairo::Cairo>(*target->getSurface()));
        field->markRedraw_();
        renderer->__render(stage.get());
        wren::graphics::cairo::CairoSurface::flush(*target->getSurface());
        std::array<Pixel, kSize * kSize> out{};
        for (int32_t y = 0; y < kSize; ++y)
            for (int32_t x = 0; x < kSize; ++x) {
                const uint32_t c = target->getPixel32(x, y);
                const int32_t a = static_cast<int32_t>(c >> 24);
                auto pre = [a](uint32_t v) { return static_cast<int32_t>(std::lround((v & 0xFF) * a / 255.0)); };
                out[static_cast<size_t>(y * kSize + x)] = {pre(c >> 16), pre(c >> 8), pre(c), a};
            }
        return out;
    }

    runtime::Ref<Stage> stage;
    runtime::Ref<TextField> field;
};

// Both renderers draw the field's one software raster, so they agree to within 3 levels per
// channel everywhere; the probes check that box, border, selection and glyphs are there at all.
TEST_F(TextFieldRenderers, BothRenderersShowTheSameTextField) {
    auto gl = make<OpenGLRenderer>(context);
    gl->__resize(kSize, kSize);
    const auto hardware = renderGL(*gl);
    const auto software = renderCairo();
    int32_t far = 0;
    for (size_t i = 0; i < hardware.size(); ++i) {
        int32_t worst = 0;
        for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(hardware[i][c] - software[i][c]));
        if (worst > 3) ++far;
    }
    EXPECT_EQ(far, 0);

    auto at = [&](int32_t x, int32_t y) { return software[static_cast<size_t>(y * kSize + x)]; };
    EXPECT_EQ(at(2, 20)[0], 0) << "border";
    EXPECT_EQ(at(50, 35), (Pixel{255, 255, 224, 255})) << "background";
    int selection = 0, ink = 0;
    for (int32_t y = 4; y < 22; ++y) {
        for (int32_t x = 4; x < 40; ++x) {
            const Pixel p = at(x, y);
            selection += p[0] == 0 && p[1] == 0 && p[2] == 0 ? 1 : 0;
            ink += p[2] > p[0] + 40 ? 1 : 0;
        }
    }
    EXPECT_GT(selection, 50) << "the selected letters sit on black";
    EXPECT_GT(ink, 10) << "navy glyphs outside the selection";
}

TEST_F(TextFieldRenderers, AnUnchangedFieldIsNeitherRedrawnNorUploadedAgain) {
    auto gl = make<OpenGLRenderer>(context);
    gl->__resize(kSize, kSize);
    renderGL(*gl);
    EXPECT_GT(uploads, 0);
    uploads = 0;
    for (int frame = 0; frame < 2; ++frame) {
        stage->__update(false, true);
        renderGL(*gl);
    }
    EXPECT_EQ(uploads, 0);
    EXPECT_FALSE(field->__layoutDirty);
    field->set_text(std::u16string(u"Changed"));
    stage->__update(false, true);
    renderGL(*gl);
    EXPECT_EQ(uploads, 1);
}
