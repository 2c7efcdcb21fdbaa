// Objects drawn through their bitmap cache (cacheAsBitmap, filters) on both renderers: the
// hardware one on a real GL ES context read back from the back buffer, the software one into
// bitmap data. A child's render event counts how often the cache is redrawn.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "TwoRenderersFixture.h"
#include "heron/display/Bitmap.h"
#include "heron/display/BitmapData.h"
#include "heron/display/Graphics.h"
#include "heron/display/OpenGLRenderer.h"
#include "heron/display/Shader.h"
#include "heron/display/Shape.h"
#include "heron/display/Sprite.h"
#include "heron/display/Stage.h"
#include "heron/filters/BitmapFilter.h"
#include "heron/geom/Point.h"
#include "heron/geom/Rectangle.h"
#include "wren/graphics/cairo/Cairo.h"

using heron::display::BitmapData;
using heron::display::OpenGLRenderer;
using heron::display::Shape;
using heron::display::Sprite;
using heron::display::Stage;
using heron::filters::BitmapFilter;
using heron::geom::Rectangle;
using runtime::make;
using runtime::Ref;
using Rgb = std::array<int32_t, 3>;

namespace {

enum class Path { Software, Hardware };

const char* nameOf(Path path) { return path == Path::Hardware ? "hardware" : "software"; }

Ref<Shape> filledRect(double x, double y, double w, double h, int32_t rgb) {
    auto shape = make<Shape>();
    shape->get_graphics().beginFill(rgb);
    shape->get_graphics().drawRect(x, y, w, h);
    return shape;
}

testing::AssertionResult near(const Rgb& actual, const Rgb& expected, int32_t tolerance = 2) {
    for (size_t i = 0; i < 3; ++i)
        if (std::abs(actual[i] - expected[i]) > tolerance)
            return testing::AssertionFailure() << "got " << actual[0] << "," << actual[1] << "," << actual[2];
    return testing::AssertionSuccess();
}

// A filter that logs what the cache update asks of it. Its software application answers the
// work bitmap, emptied, when `answerWorkBitmap` is set, else the source unchanged; its shader
// passes use the renderer's default shader.
class RecordingFilter : public BitmapFilter {
public:
    RecordingFilter(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}

    Ref<BitmapData> __applyFilter(const Ref<BitmapData>& bitmapData, const Ref<BitmapData>& sourceBitmapData,
                                  const Ref<Rectangle>& sourceRect, const Ref<heron::geom::Point>& destPoint) override {
        log_.push_back("apply " + name_);
        EXPECT_TRUE(sourceRect && sourceRect->equals(sourceBitmapData->rect.get()));
        EXPECT_TRUE(destPoint && destPoint->x == 0 && destPoint->y == 0);
        source = sourceBitmapData;
        if (!answerWorkBitmap) return sourceBitmapData;
        bitmapData->fillRect(bitmapData->rect.get(), 0);
        answer = bitmapData;
        return bitmapData;
    }
    Ref<heron::display::Shader> __initShader(const Ref<heron::display::DisplayObjectRenderer>& renderer, int32_t pass,
                                             const Ref<BitmapData>& sourceBitmapData) override {
        log_.push_back("pass " + name_ + " " + std::to_string(pass) + (sourceBitmapData ? " preserved" : ""));
        EXPECT_TRUE(dynamic_cast<OpenGLRenderer*>(renderer.get()));
        preserved = sourceBitmapData;
        return nullptr;
    }

    bool answerWorkBitmap = false;
    Ref<BitmapData> source;
    Ref<BitmapData> answer;
    Ref<BitmapData> preserved;

private:
    std::string name_;
    std::vector<std::string>& log_;
};

}  // namespace

class CacheBitmap : public testsupport::TwoRenderersFixture {
protected:
    void SetUp() override {
        TwoRenderersFixture::SetUp();
        stage = make<Stage>();
    }
    void TearDown() override {
        stage = nullptr;
        TwoRenderersFixture::TearDown();
    }

    void frame(Path path) {
        stage->__update(false, true);
        if (path == Path::Hardware) {
            context->present();
            gl->__render(stage.get());
        } else {
            target->fillRect(target->rect.get(), 0);
            cairo->__render(stage.get());
            wren::graphics::cairo::CairoSurface::flush(*target->getSurface());
        }
    }

    // Premultiplied colour of the last frame, as the back buffer (which has no alpha) holds it.
    Rgb at(Path path, int32_t x, int32_t y) {
        if (path == Path::Hardware) {
            const auto p = pixel(x, y);
            return {p[0], p[1], p[2]};
        }
        const uint32_t c = target->getPixel32(x, y);
        const uint32_t a = c >> 24;
        auto pre = [a](uint32_t v) { return static_cast<int32_t>(((v & 0xFF) * a + 127) / 255); };
        return {pre(c >> 16), pre(c >> 8), pre(c)};
    }

    // A sprite at (x, y) holding a 10 × 10 square and a 4 × 4 one inside it.
    Ref<Sprite> twoSquares(double x, double y) {
        auto sprite = make<Sprite>();
        sprite->addChild(filledRect(0, 0, 10, 10, 0xFF0000).get());
        sprite->addChild(filledRect(3, 3, 4, 4, 0x0000FF).get());
        sprite->set_x(x);
        sprite->set_y(y);
        return sprite;
    }

    Ref<Stage> stage;
};

TEST_F(CacheBitmap, ACachedSpriteShowsItsCacheUntilSomethingInItChanges) {
    for (const Path path : {Path::Software, Path::Hardware}) {
        SCOPED_TRACE(nameOf(path));
        stage = make<Stage>();
        auto sprite = make<Sprite>();
        auto child = filledRect(0, 0, 10, 10, 0xFF0000);
        sprite->addChild(child.get());
        sprite->set_x(4);
        sprite->set_y(4);
        sprite->__cacheAsBitmap = true;
        int32_t draws = 0;
        child->addEventListener(path == Path::Hardware ? "renderOpenGL" : "renderCairo",
                                [&draws](heron::events::Event&) { ++draws; });
        stage->addChild(sprite.get());

        frame(path);
        EXPECT_EQ(draws, 1);
        ASSERT_TRUE(sprite->__cacheBitmap);
        EXPECT_TRUE(near(at(path, 8, 8), {255, 0, 0}));
        EXPECT_TRUE(near(at(path, 20, 20), {0, 0, 0}));

        frame(path);
        EXPECT_EQ(draws, 1) << "nothing changed";
        EXPECT_TRUE(near(at(path, 8, 8), {255, 0, 0}));

        // Moving by whole pixels and fading reuse the pixels.
        sprite->set_x(24);
        sprite->set_alpha(0.5);
        frame(path);
        EXPECT_EQ(draws, 1) << "moved and faded";
        EXPECT_TRUE(near(at(path, 8, 8), {0, 0, 0}));
        EXPECT_TRUE(near(at(path, 28, 8), {128, 0, 0}));

        child->get_graphics().clear();
        child->get_graphics().beginFill(0x00FF00);
        child->get_graphics().drawRect(0, 0, 10, 10);
        frame(path);
        EXPECT_EQ(draws, 2) << "a child changed";
        EXPECT_TRUE(near(at(path, 28, 8), {0, 128, 0}));

        // Turning caching off drops the cache and draws live again.
        sprite->__cacheAsBitmap = false;
        sprite->set_alpha(1);
        frame(path);
        EXPECT_EQ(draws, 3);
        EXPECT_FALSE(sprite->__cacheBitmap);
        EXPECT_FALSE(sprite->__cacheBitmapData);
        EXPECT_TRUE(near(at(path, 28, 8), {0, 255, 0}));
    }
}

// Disposing the bitmap data of a bitmap inside a cached sprite changes what the cache must show,
// though nothing in the display list is marked.
TEST_F(CacheBitmap, DisposingTheBitmapDataOfACachedChildRedrawsTheCache) {
    for (const Path path : {Path::Software, Path::Hardware}) {
        SCOPED_TRACE(nameOf(path));
        stage = make<Stage>();
        auto sprite = make<Sprite>();
        auto pixels = make<BitmapData>(10, 10, true, 0xFF00FF00);
        sprite->addChild(make<heron::display::Bitmap>(pixels).get());
        sprite->addChild(filledRect(12, 0, 4, 4, 0x0000FF).get());
        sprite->__cacheAsBitmap = true;
        stage->addChild(sprite.get());
        frame(path);
        ASSERT_TRUE(sprite->__cacheBitmap);
        EXPECT_TRUE(near(at(path, 4, 4), {0, 255, 0}));

        pixels->dispose();
        frame(path);
        EXPECT_TRUE(near(at(path, 4, 4), {0, 0, 0})) << "the disposed pixels are gone";
        EXPECT_TRUE(near(at(path, 13, 1), {0, 0, 255}));
    }
}

// A cached object under a scroll rectangle, a mask and a rotation must look as it does drawn
// live: the cache keeps the object's own clipping inside its pixels and the mask outside, and
// the nested drawing into the cache leaves the frame's scissor and stencil as they were.
// A cache larger than a bitmap can be (within the texture limit on each side, not in pixels) is
// never made: the object is drawn live, frame after frame, and cached again once it fits.
TEST_F(CacheBitmap, AnObjectLargerThanABitmapIsDrawnLive) {
    for (const Path path : {Path::Software, Path::Hardware}) {
        SCOPED_TRACE(nameOf(path));
        stage = make<Stage>();
        auto sprite = make<Sprite>();
        sprite->addChild(filledRect(0, 0, 9000, 9000, 0xFF0000).get());
        sprite->addChild(filledRect(0, 0, 10, 10, 0x0000FF).get());
        sprite->__cacheAsBitmap = true;
        stage->addChild(sprite.get());
        for (int i = 0; i < 2; ++i) {
            frame(path);
            EXPECT_FALSE(sprite->__cacheBitmapData);
            EXPECT_TRUE(near(at(path, 5, 5), {0, 0, 255}));
            EXPECT_TRUE(near(at(path, 30, 30), {255, 0, 0}));
        }
        sprite->set_scaleX(0.005);
        sprite->set_scaleY(0.005);
        frame(path);
        EXPECT_TRUE(sprite->__cacheBitmapData);
        EXPECT_TRUE(near(at(path, 30, 30), {255, 0, 0}));
    }
}

TEST_F(CacheBitmap, ACachedObjectLooksLikeItsLiveDrawing) {
    for (const Path path : {Path::Software, Path::Hardware}) {
        SCOPED_TRACE(nameOf(path));
        stage = make<Stage>();
        auto clipped = make<Sprite>();
        Rectangle window(0, 0, 40, 40);
        clipped->set_scrollRect(&window);
        clipped->set_x(2);
        clipped->set_y(2);
        stage->addChild(clipped.get());

        auto masked = twoSquares(30, 4);
        Rectangle own(2, 2, 7, 7);
        masked->set_scrollRect(&own);
        auto mask = filledRect(0, 0, 20, 5, 0xFFFFFF);
        mask->set_x(30);
        mask->set_y(4);
        clipped->addChild(masked.get());
        stage->addChild(mask.get());
        masked->set_mask(mask.get());

        auto turned = twoSquares(20, 30);
        turned->set_rotation(30);
        clipped->addChild(turned.get());
        // Drawn after the cached objects: it must still be clipped by the parent's scroll rectangle.
        clipped->addChild(filledRect(36, 0, 20, 60, 0xFFFF00).get());

        auto picture = [&] {
            frame(path);
            std::vector<Rgb> out;
            for (int32_t y = 0; y < kSize; ++y)
                for (int32_t x = 0; x < kSize; ++x) out.push_back(at(path, x, y));
            return out;
        };
        const auto live = picture();
        masked->__cacheAsBitmap = true;
        turned->__cacheAsBitmap = true;
        const auto cached = picture();
        ASSERT_TRUE(masked->__cacheBitmap && turned->__cacheBitmap);
        int32_t differing = 0;
        for (size_t i = 0; i < live.size(); ++i)
            if (!near(cached[i], live[i], 3)) ++differing;
        // Only the antialiased edge of the rotated squares may round differently.
        EXPECT_LE(differing, 12);
        EXPECT_TRUE(near(at(path, 37, 8), {255, 0, 0}));    // inside the scroll window and the mask
        EXPECT_TRUE(near(at(path, 37, 12), {0, 0, 0}));     // below the mask
        EXPECT_TRUE(near(at(path, 39, 30), {255, 255, 0})); // the parent's clip still holds
        EXPECT_TRUE(near(at(path, 50, 30), {0, 0, 0}));
    }
}

TEST_F(CacheBitmap, SoftwareFiltersRunInOrderOnTheirWorkBitmaps) {
    std::vector<std::string> log;
    auto preserving = make<RecordingFilter>("A", log);
    preserving->__preserveObject = true;
    preserving->answerWorkBitmap = true;
    preserving->__renderDirty = true;
    auto passing = make<RecordingFilter>("B", log);
    passing->__renderDirty = true;
    auto sprite = twoSquares(4, 4);
    sprite->__filters = std::vector<Ref<BitmapFilter>>{preserving, passing};
    stage->addChild(sprite.get());

    frame(Path::Software);
    EXPECT_EQ(log, (std::vector<std::string>{"apply A", "apply B"}));
    ASSERT_TRUE(preserving->answer && sprite->__cacheBitmapData3);
    // A answered its work bitmap, so B read that one and it became the cache.
    EXPECT_EQ(passing->source, preserving->answer);
    EXPECT_EQ(sprite->__cacheBitmapData.get(), preserving->answer.get());
    EXPECT_FALSE(preserving->__renderDirty);
    EXPECT_FALSE(passing->__renderDirty);
    // A emptied its answer; the preserved object was drawn back onto it.
    EXPECT_TRUE(near(at(Path::Software, 5, 5), {255, 0, 0}));
    EXPECT_TRUE(near(at(Path::Software, 8, 8), {0, 0, 255}));

    log.clear();
    frame(Path::Software);
    EXPECT_TRUE(log.empty()) << "clean filters and an unchanged object reuse the cache";
}

TEST_F(CacheBitmap, HardwareFilterPassesRunInOrder) {
    std::vector<std::string> log;
    auto twoPasses = make<RecordingFilter>("A", log);
    twoPasses->__numShaderPasses = 2;
    twoPasses->__preserveObject = true;
    auto onePass = make<RecordingFilter>("B", log);
    onePass->__numShaderPasses = 1;
    onePass->__smooth = false;
    auto sprite = twoSquares(4, 4);
    sprite->__filters = std::vector<Ref<BitmapFilter>>{twoPasses, onePass};
    stage->addChild(sprite.get());

    frame(Path::Hardware);
    EXPECT_EQ(log, (std::vector<std::string>{"pass A 0 preserved", "pass A 1 preserved", "pass B 0"}));
    EXPECT_EQ(twoPasses->preserved.get(), sprite->__cacheBitmapData3.get());
    EXPECT_FALSE(twoPasses->__renderDirty);
    EXPECT_FALSE(onePass->__renderDirty);
    // Three copies through the default shader, swapping each time, leave the object as it was.
    EXPECT_TRUE(near(at(Path::Hardware, 5, 5), {255, 0, 0}));
    EXPECT_TRUE(near(at(Path::Hardware, 8, 8), {0, 0, 255}));
    EXPECT_TRUE(near(at(Path::Hardware, 20, 20), {0, 0, 0}));

    log.clear();
    frame(Path::Hardware);
    EXPECT_TRUE(log.empty());

    const Ref<BitmapData> data(dynamic_cast<BitmapData*>(sprite->__cacheBitmapData.get()));
    sprite->__cleanup();
    EXPECT_FALSE(sprite->__cacheBitmap);
    EXPECT_FALSE(data->__isValid) << "clean-up disposes the cached pixels";
}
