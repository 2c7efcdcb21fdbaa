#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <utility>

#include "ApplicationMain.h"
#include "finch/FinG.h"
#include "finch/FinGame.h"
#include "DisplayApplicationFixture.h"
#include "FinTextFixture.h"
#include "source/Main.h"
#include "Preloader.h"
#include "heron/Lib.h"
#include "heron/display/MovieClip.h"
#include "heron/display/Preloader.h"
#include "heron/display/Stage.h"
#include "heron/text/TextField.h"
#include "heron/text/TextFormat.h"
#include "heron/text/TextLineMetrics.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "runtime/NativeEntry.h"
#include "wren/graphics/RenderContext.h"
#include "wren/ui/Window.h"
#include "wren/utils/ArrayBufferView.h"
#include "wren/utils/DataPointer.h"

namespace {

struct PreloaderScreen : testsupport::DisplayApplicationFixture {
    virtual bool hardware() const { return false; }
    virtual std::pair<int32_t, int32_t> windowSize() const { return {1280, 720}; }
    void SetUp() override {
        DisplayApplicationFixture::SetUp();
        // The screen's font, as start-up registers it: another one has other line boxes.
        testsupport::registerFrameworkFonts();
        const auto [width, height] = windowSize();
        window = app->createWindow(record({{"width", width}, {"height", height}, {"context", record({{"hardware", hardware()}})}}));
        ASSERT_NE(stageOf(window), nullptr);
        screen = runtime::make<Preloader>();
        host = runtime::make<heron::display::Preloader>(screen);
    }
    void TearDown() override {
        host = nullptr;
        screen = nullptr;
        window = nullptr;
        DisplayApplicationFixture::TearDown();
    }
    static std::string text(const runtime::Ref<heron::text::TextField>& field) {
        const std::u16string t = field->get_text();
        return std::string(t.begin(), t.end());
    }

    runtime::Ref<wren::ui::Window> window;
    runtime::Ref<Preloader> screen;
    runtime::Ref<heron::display::Preloader> host;
};

TEST_F(PreloaderScreen, LaysOutTheStageOnceOnTheStage) {
    ASSERT_NE(screen->buffer, nullptr) << "create runs once the screen is on the stage";
    EXPECT_EQ(screen->minDisplayTime, 1);
    EXPECT_EQ(screen->get_numChildren(), 1);

    auto& caption = *screen->loadingText;
    EXPECT_EQ(caption.get_defaultTextFormat()->size, 173);
    EXPECT_EQ(caption.get_y(), 50);
    EXPECT_EQ(caption.get_width(), 1280);
    EXPECT_EQ(caption.get_height(), 346);
    EXPECT_EQ(text(screen->loadingText), "LOADING...");
    EXPECT_EQ(caption.get_defaultTextFormat()->font, "Cellpix Small");
    EXPECT_EQ(caption.get_defaultTextFormat()->color, 0x686868);

    auto& percent = *screen->progressText;
    EXPECT_EQ(percent.get_defaultTextFormat()->size, 130);
    EXPECT_EQ(percent.get_y(), 540);
    EXPECT_EQ(percent.get_width(), 1230);
    EXPECT_EQ(percent.get_height(), 260);
    EXPECT_EQ(text(screen->progressText), "0%");

    for (const auto& picture : {screen->bmpA, screen->bmpB}) {
        EXPECT_EQ(picture->get_width(), 292);
        EXPECT_EQ(picture->get_height(), 687);
        EXPECT_EQ(picture->get_x(), 494);
        EXPECT_EQ(picture->get_y(), 16.5) << "a half pixel is kept";
    }
    EXPECT_EQ(screen->bmpA->get_mask(), screen->stripMask.get());
    EXPECT_EQ(screen->maskStart, 16.5);
    EXPECT_EQ(screen->maskEnd, 687);
    // Bottom to top: background, caption, percentage, mask, back picture, front picture.
    const auto& buffer = *screen->buffer;
    EXPECT_EQ(buffer.getChildIndex(screen->bmpB.get()) + 1, buffer.getChildIndex(screen->bmpA.get()));
    EXPECT_EQ(buffer.getChildIndex(screen->bg.get()), 0);
}

TEST_F(PreloaderScreen, PercentageRoundsHalvesUpAndTheMaskSlides) {
    struct Case {
        double p;
        const char* shown;
        double maskY;
    };
    for (const Case c : {Case{0.5, "50%", 351.75}, Case{1, "100%", 687}, Case{0.005, "1%", -1},
                         Case{0.004, "0%", -1}, Case{0.995, "100%", -1}, Case{0, "0%", 16.5}}) {
        SCOPED_TRACE(c.p);
        screen->update(c.p);
        EXPECT_EQ(text(screen->progressText), c.shown);
        if (c.maskY >= 0) {
            EXPECT_DOUBLE_EQ(screen->stripMask->get_y(), c.maskY);
        }
    }
}

TEST_F(PreloaderScreen, DestroyTakesTheContentsDownButKeepsTheBuffer) {
    const runtime::Ref<heron::display::Sprite> buffer = screen->buffer;
    screen->destroy();
    EXPECT_EQ(screen->buffer, buffer);
    EXPECT_EQ(buffer->parent, nullptr);
    EXPECT_EQ(screen->bg, nullptr);
    EXPECT_EQ(screen->bmpA, nullptr);
    EXPECT_EQ(screen->stripMask, nullptr);
    EXPECT_EQ(screen->maskEnd, 687);
}

// The screen in a window of each shape the game may open at, as wide as tall or taller among them:
// the caption and the percentage are whole inside it. The caption keeps its share of the height
// where that fits across the width, and is as large as fits where it does not.
struct WindowShape {
    int32_t width, height;
    bool heightsShare;  // whether the caption fits at its share of the height
};
void PrintTo(const WindowShape& shape, std::ostream* out) { *out << shape.width << "x" << shape.height; }
struct PreloaderInAWindowOfItsShape : PreloaderScreen, testing::WithParamInterface<WindowShape> {
    std::pair<int32_t, int32_t> windowSize() const override { return {GetParam().width, GetParam().height}; }
};

TEST_P(PreloaderInAWindowOfItsShape, ShowsTheCaptionAndThePercentageWhole) {
    const WindowShape shape = GetParam();
    screen->update(1);  // "100%", the widest the percentage gets
    for (const auto& field : {screen->loadingText, screen->progressText}) {
        SCOPED_TRACE(text(field));
        ASSERT_NE(field, nullptr);
        const int32_t last = static_cast<int32_t>(field->get_text().size()) - 1;
        const auto first = field->getCharBoundaries(0);
        const auto end = field->getCharBoundaries(last);
        ASSERT_TRUE(first && end);
        EXPECT_EQ(field->get_maxScrollH(), 0) << "wider than its field";
        // Within the field's gutters, and the field's line within the window, from its top to the
        // bottom of its descent: neither text reaches below it.
        EXPECT_GE(first->x, 2);
        EXPECT_LE(end->x + end->width, field->get_width() - 2);
        EXPECT_GE(field->get_x() + first->x, 0);
        EXPECT_LE(field->get_x() + end->x + end->width, shape.width);
        EXPECT_GE(field->get_y() + first->y, 0);
        const auto line = field->getLineMetrics(0);
        EXPECT_LE(field->get_y() + first->y + line->ascent + line->descent, shape.height);
    }
    const int32_t size = screen->loadingText->get_defaultTextFormat()->size.value_or(0);
    const auto share = static_cast<int32_t>(std::floor(shape.height * 0.24 + 0.5));
    if (shape.heightsShare) {
        EXPECT_EQ(size, share);
    } else {
        EXPECT_LT(size, share);
        // A size larger would be cut.
        auto larger = runtime::make<heron::text::TextField>();
        auto format = screen->loadingText->get_defaultTextFormat()->clone();
        format->size = size + 1;
        larger->set_defaultTextFormat(format);
        larger->set_embedFonts(true);
        larger->set_width(shape.width);
        larger->set_text(screen->loadingText->get_text());
        EXPECT_GT(larger->get_maxScrollH(), 0);
    }
    EXPECT_EQ(screen->progressText->get_defaultTextFormat()->size, static_cast<int32_t>(std::floor(size * 0.75 + 0.5)));
}

INSTANTIATE_TEST_SUITE_P(Shapes, PreloaderInAWindowOfItsShape,
                         testing::Values(WindowShape{1280, 720, true}, WindowShape{1024, 768, false},
                                         WindowShape{1920, 1080, true}, WindowShape{2560, 720, true},
                                         WindowShape{2560, 1080, true}, WindowShape{2560, 1440, true},
                                         WindowShape{3840, 2160, true}, WindowShape{720, 1280, false}),
                         [](const testing::TestParamInfo<WindowShape>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

// The frame as the window shows it, on the GL path start-up takes.
struct PreloaderOnGL : PreloaderScreen {
    bool hardware() const override { return true; }
    uint32_t pixelAt(int32_t x, int32_t y) {
        auto* read = runtime::native::findEntry("wren_gl_read_pixels");
        if (!read || !window->context || !window->context->gl) return 0xFFFFFFFF;
        auto out = wren::utils::ArrayBufferView::_new(4, wren::utils::ArrayBufferView::UInt8);
        reinterpret_cast<runtime::native::FunctionType<"iiiiiidv">>(read->function)(
            x, window->__height - 1 - y, 1, 1, 0x1908, 0x1401, wren::utils::DataPointer::fromArrayBufferView(out).toFloat());
        const uint8_t* b = out->bytes();
        return static_cast<uint32_t>(b[0] << 16 | b[1] << 8 | b[2]);
    }
};

TEST_F(PreloaderOnGL, ShowsForASecondThenTheGameTakesTheWindow) {
    int started = 0;
    heron::display::Stage* stage = stageOf(window);
    host->onComplete->add([&] {
        ++started;
        ApplicationMain::start(stage);
    });
    host->start();  // loading is done at once; the screen holds on for its second
    for (int i = 0; i < 3; ++i) {
        now += 100;
        frame(100);
    }
    EXPECT_EQ(started, 0);
    EXPECT_EQ(pixelAt(10, 10), 0x999999u);
    EXPECT_EQ(pixelAt(300, 700), 0x999999u) << "beside the pictures";
    EXPECT_NE(pixelAt(640, 360), 0x999999u) << "the pictures";
    for (int i = 0; i < 10 && started == 0; ++i) {
        now += 100;
        frame(100);
    }
    ASSERT_EQ(started, 1);
    for (int i = 0; i < 3; ++i) {
        now += 16;
        frame(16);
        SCOPED_TRACE(i);
        // The loading screen is gone: the game's title menu has nothing of its own to draw yet.
        EXPECT_NE(finch::FinG::game.get(), nullptr);
        EXPECT_NE(pixelAt(10, 10), 0x999999u);
        EXPECT_EQ(pixelAt(640, 360), pixelAt(10, 10));
    }
}

TEST_F(PreloaderScreen, AFractionFromOutsideItsRangeShowsAsTheRuntimesNumber) {
    screen->create();
    const std::pair<double, const char*> cases[] = {
        {std::nan(""), "NaN%"}, {HUGE_VAL, "Infinity%"}, {-HUGE_VAL, "-Infinity%"}, {1e300, "1e+302%"}, {-0.5, "-50%"}};
    for (const auto& [p, shown] : cases) {
        SCOPED_TRACE(p);
        screen->update(p);
        EXPECT_EQ(text(screen->progressText), shown);
    }
}

// Reached through the base's name on a screen that was never laid out: the runtime's error.
TEST(PreloaderByName, UpdateBeforeTheLayoutIsTheRuntimesError) {
    const runtime::ClassInfo* base = runtime::ClassInfo::forName("finch.system.FinBasePreloader");
    ASSERT_NE(base, nullptr);
    const runtime::Ref<Preloader> screen = runtime::make<Preloader>();
    const runtime::Value args[] = {runtime::Value(0.5)};
    try {
        base->method(*screen, "update").call(args);
        FAIL() << "no error";
    } catch (const runtime::Exception& e) {
        EXPECT_STREQ(e.what(), "Null Object Reference");
    }
}

TEST(PreloaderByName, MakesTheSameScreen) {
    const runtime::ClassInfo* type = runtime::ClassInfo::forName("Preloader");
    ASSERT_NE(type, nullptr);
    const runtime::Ref<Preloader> screen = runtime::cast<Preloader>(type->create());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->minDisplayTime, 1);
    EXPECT_EQ(screen->maskStart, 0);
    EXPECT_EQ(screen->maskEnd, -720);
}

}  // namespace
