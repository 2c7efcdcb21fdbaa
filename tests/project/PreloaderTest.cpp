#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "ApplicationMain.h"
#include "DisplayApplicationFixture.h"
#include "FinTextFixture.h"
#include "Preloader.h"
#include "finch/FinG.h"
#include "finch/FinGame.h"
#include "heron/Lib.h"
#include "heron/display/MovieClip.h"
#include "heron/display/Preloader.h"
#include "heron/display/Stage.h"
#include "heron/geom/Rectangle.h"
#include "heron/text/TextField.h"
#include "heron/text/TextFormat.h"
#include "heron/text/TextLineMetrics.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "runtime/NativeEntry.h"
#include "source/Main.h"
#include "wren/graphics/RenderContext.h"
#include "wren/ui/Window.h"
#include "wren/utils/ArrayBufferView.h"
#include "wren/utils/DataPointer.h"

namespace {

struct Box {
    double left = 0, top = 0, right = 0, bottom = 0;
    [[nodiscard]] bool overlaps(const Box& o) const {
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
};
void PrintTo(const Box& b, std::ostream* out) {
    *out << "(" << b.left << ", " << b.top << ") to (" << b.right << ", " << b.bottom << ")";
}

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
    // Where a text's line stands in the window: from the left of its first character to the right
    // of its last, from the line's top to the bottom of its descent.
    static Box lineOf(heron::text::TextField& field) {
        const int32_t last = static_cast<int32_t>(field.get_text().size()) - 1;
        const auto first = field.getCharBoundaries(0);
        const auto end = field.getCharBoundaries(last);
        const auto line = field.getLineMetrics(0);
        if (!first || !end || !line) return {};
        const double top = field.get_y() + first->y;
        return {field.get_x() + first->x, top, field.get_x() + end->x + end->width, top + line->ascent + line->descent};
    }
    // The frame last presented, 0xRRGGBB by rows from the top; empty without a GL context.
    std::vector<uint32_t> windowPixels() {
        auto* read = runtime::native::findEntry("wren_gl_read_pixels");
        if (!read || !window->context || !window->context->gl) return {};
        const int32_t width = window->__width, height = window->__height;
        auto out = wren::utils::ArrayBufferView::_new(width * height * 4, wren::utils::ArrayBufferView::UInt8);
        reinterpret_cast<runtime::native::FunctionType<"iiiiiidv">>(read->function)(
            0, 0, width, height, 0x1908, 0x1401, wren::utils::DataPointer::fromArrayBufferView(out).toFloat());
        std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
        const uint8_t* b = out->bytes();
        for (int32_t y = 0; y < height; ++y) {
            // GL's rows run from the bottom.
            const uint8_t* row = b + static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) * 4;
            for (int32_t x = 0; x < width; ++x) {
                pixels[static_cast<size_t>(y) * width + x] =
                    static_cast<uint32_t>(row[4 * x] << 16 | row[4 * x + 1] << 8 | row[4 * x + 2]);
            }
        }
        return pixels;
    }
    // Where a picture is drawn in the window.
    Box drawnBox(heron::display::DisplayObject& picture) {
        const auto bounds = picture.getBounds(stageOf(window));
        return {bounds->x, bounds->y, bounds->get_right(), bounds->get_bottom()};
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

    // The pictures (292 x 687 as drawn) shrunk alike to the room below the caption, centred across
    // the window; the strip covers the front one from its top to its bottom.
    const Box picture = drawnBox(*screen->bmpB);
    EXPECT_EQ(screen->bmpA->get_x(), screen->bmpB->get_x());
    EXPECT_EQ(screen->bmpA->get_y(), screen->bmpB->get_y());
    EXPECT_EQ(screen->bmpA->get_scaleX(), screen->bmpB->get_scaleX());
    EXPECT_LT(screen->bmpB->get_scaleX(), 1);
    EXPECT_EQ(screen->bmpB->get_scaleY(), screen->bmpB->get_scaleX());
    EXPECT_NEAR((picture.right - picture.left) / (picture.bottom - picture.top), 292.0 / 687, 1e-9);
    EXPECT_DOUBLE_EQ(picture.left + picture.right, 1280);
    EXPECT_GT(picture.top, lineOf(*screen->loadingText).bottom);
    EXPECT_LT(picture.bottom, 720);
    EXPECT_EQ(screen->bmpA->get_mask(), screen->stripMask.get());
    EXPECT_EQ(screen->stripMask->get_y(), picture.top);
    EXPECT_EQ(screen->stripMask->get_height(), picture.bottom - picture.top);
    EXPECT_EQ(screen->maskStart, picture.top);
    EXPECT_EQ(screen->maskEnd, picture.bottom);
    // Bottom to top: background, caption, percentage, mask, back picture, front picture.
    const auto& buffer = *screen->buffer;
    EXPECT_EQ(buffer.getChildIndex(screen->bmpB.get()) + 1, buffer.getChildIndex(screen->bmpA.get()));
    EXPECT_EQ(buffer.getChildIndex(screen->bg.get()), 0);
}

TEST_F(PreloaderScreen, PercentageRoundsHalvesUpAndTheMaskSlidesDownThePicture) {
    const Box picture = drawnBox(*screen->bmpB);
    struct Case {
        double p;
        const char* shown;
        double maskShare;  // of the picture's height, from its top; -1 where it is not looked at
    };
    for (const Case c : {Case{0.5, "50%", 0.5}, Case{1, "100%", 1}, Case{0.005, "1%", -1}, Case{0.004, "0%", -1},
                         Case{0.995, "100%", -1}, Case{0, "0%", 0}}) {
        SCOPED_TRACE(c.p);
        screen->update(c.p);
        EXPECT_EQ(text(screen->progressText), c.shown);
        if (c.maskShare >= 0) {
            EXPECT_DOUBLE_EQ(screen->stripMask->get_y(), picture.top + (picture.bottom - picture.top) * c.maskShare);
        }
    }
}

TEST_F(PreloaderScreen, DestroyTakesTheContentsDownButKeepsTheBuffer) {
    const runtime::Ref<heron::display::Sprite> buffer = screen->buffer;
    const double maskEnd = screen->maskEnd;
    screen->destroy();
    EXPECT_EQ(screen->buffer, buffer);
    EXPECT_EQ(buffer->parent, nullptr);
    EXPECT_EQ(screen->bg, nullptr);
    EXPECT_EQ(screen->bmpA, nullptr);
    EXPECT_EQ(screen->stripMask, nullptr);
    EXPECT_EQ(screen->maskEnd, maskEnd);
}

// The screen in a window of each shape the game may open at, as wide as tall or taller among them,
// drawn on the GL path start-up takes: the caption and the percentage are whole inside it, and the
// pictures stand clear of both. The caption keeps its share of the height where that fits across
// the width, and is as large as fits where it does not; the pictures are as large as the room the
// texts leave, up to their own size.
struct WindowShape {
    int32_t width, height;
    bool heightsShare;  // whether the caption fits at its share of the height
};
void PrintTo(const WindowShape& shape, std::ostream* out) { *out << shape.width << "x" << shape.height; }
struct PreloaderInAWindowOfItsShape : PreloaderScreen, testing::WithParamInterface<WindowShape> {
    bool hardware() const override { return true; }
    std::pair<int32_t, int32_t> windowSize() const override { return {GetParam().width, GetParam().height}; }
};

TEST_P(PreloaderInAWindowOfItsShape, ShowsTheCaptionThePercentageAndThePicturesWholeAndApart) {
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
        const Box line = lineOf(*field);
        EXPECT_GE(line.left, 0);
        EXPECT_LE(line.right, shape.width);
        EXPECT_GE(line.top, 0);
        EXPECT_LE(line.bottom, shape.height);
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

    // The pictures: in the window, clear of both lines, and never larger than they are drawn.
    const Box caption = lineOf(*screen->loadingText);
    const Box percent = lineOf(*screen->progressText);
    const Box picture = drawnBox(*screen->bmpB);
    EXPECT_EQ(screen->bmpA->get_x(), screen->bmpB->get_x());
    EXPECT_EQ(screen->bmpA->get_y(), screen->bmpB->get_y());
    EXPECT_EQ(screen->bmpA->get_scaleX(), screen->bmpB->get_scaleX());
    EXPECT_FALSE(picture.overlaps(caption)) << testing::PrintToString(caption);
    EXPECT_FALSE(picture.overlaps(percent)) << testing::PrintToString(percent);
    EXPECT_GE(picture.left, 0);
    EXPECT_GE(picture.top, 0);
    EXPECT_LE(picture.right, shape.width);
    EXPECT_LE(picture.bottom, shape.height);
    const double scale = screen->bmpB->get_scaleX();
    EXPECT_LE(scale, 1);
    EXPECT_EQ(screen->bmpB->get_scaleY(), scale);
    // As large as its room: at its own size, or near the caption above and near what bounds it
    // below (the window's bottom, or the percentage where that lies under it) or beside it.
    const double near = 0.03 * shape.height + 1;
    const bool percentBelow = picture.right > percent.left;
    const bool fillsHeight =
        picture.top - caption.bottom <= near && (percentBelow ? percent.top : shape.height) - picture.bottom <= near;
    const bool fillsWidth = picture.left <= near && shape.width - picture.right <= near;
    const bool besidePercent = percent.left - picture.right <= near;
    EXPECT_TRUE(scale == 1 || fillsHeight || fillsWidth || besidePercent) << "scaled to " << scale;

    // Frames as the window shows them, at 0 %, 50 % and (nearly a second after the start) 100 %:
    // within the two lines nothing but the greys of the background and the texts, and the picture
    // where it stands.
    for (const int32_t at : {0, 500, 999}) {
        SCOPED_TRACE(at);
        now = at;
        frame(16);
        const std::vector<uint32_t> shown = windowPixels();
        ASSERT_EQ(shown.size(), static_cast<size_t>(shape.width) * static_cast<size_t>(shape.height));
        const auto colourAt = [&](int32_t x, int32_t y) { return shown[static_cast<size_t>(y) * shape.width + x]; };
        // Only what lies in the window is read: a box reaching past it has failed above already.
        const auto inWindow = [&shape](const Box& b) {
            return Box{std::max(b.left, 0.0), std::max(b.top, 0.0), std::min(b.right, static_cast<double>(shape.width)),
                       std::min(b.bottom, static_cast<double>(shape.height))};
        };
        for (const auto& field : {screen->loadingText, screen->progressText}) {
            SCOPED_TRACE(text(field));
            const Box line = inWindow(lineOf(*field));
            int textPixels = 0, foreign = 0;
            for (auto y = static_cast<int32_t>(line.top); y < static_cast<int32_t>(std::ceil(line.bottom)); ++y) {
                for (auto x = static_cast<int32_t>(line.left); x < static_cast<int32_t>(std::ceil(line.right)); ++x) {
                    const uint32_t c = colourAt(x, y);
                    const int r = static_cast<int>(c >> 16), g = static_cast<int>((c >> 8) & 0xFF),
                              b = static_cast<int>(c & 0xFF);
                    if (c == 0x686868) ++textPixels;
                    if (std::abs(r - g) > 2 || std::abs(g - b) > 2 || r < 0x66 || r > 0x9B) ++foreign;
                }
            }
            EXPECT_GT(textPixels, 0) << "the text is drawn";
            EXPECT_EQ(foreign, 0) << "nothing but the greys of the background and the text";
        }
        int pictured = 0;
        const Box seen = inWindow(picture);
        for (auto y = static_cast<int32_t>(std::ceil(seen.top)); y < static_cast<int32_t>(seen.bottom); y += 4) {
            for (auto x = static_cast<int32_t>(std::ceil(seen.left)); x < static_cast<int32_t>(seen.right); x += 4) {
                if (colourAt(x, y) != 0x999999) ++pictured;
            }
        }
        const double samples = (seen.right - seen.left) * (seen.bottom - seen.top) / 16;
        EXPECT_GT(pictured, 0.9 * samples) << "the pictures are drawn where they stand";
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, PreloaderInAWindowOfItsShape,
                         testing::Values(WindowShape{1280, 720, true}, WindowShape{800, 600, false},
                                         WindowShape{1024, 768, false}, WindowShape{1920, 1080, true},
                                         WindowShape{2560, 720, true}, WindowShape{2560, 1080, true},
                                         WindowShape{2560, 1440, true}, WindowShape{3840, 2160, true},
                                         WindowShape{720, 1280, false}),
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
    EXPECT_EQ(screen->maskEnd, -Main::HEIGHT);
}

}  // namespace
