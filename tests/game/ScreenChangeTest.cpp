// What the window shows while one screen gives way to the next: every frame presented is the
// screen being left or the next one's first, never the empty stage or the empty cameras between
// them. Each frame is read back from the window's GL context as it is presented.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "Eventually.h"
#include "Preloader.h"
#include "finch/FinG.h"
#include "finch/FinGame.h"
#include "finch/ui/FinButton.h"
#include "game/AssetFolder.h"
#include "game/GameHarness.h"
#include "heron/Lib.h"
#include "heron/display/Application.h"
#include "heron/display/MovieClip.h"
#include "runtime/Weak.h"
#include "source/menu/MapSelectState.h"
#include "source/menu/MenuState.h"
#include "source/play/PlayState.h"
#include "wren/_internal/backend/native/NativeCFFI.h"
#include "wren/utils/Assets.h"
#include "wren/utils/Preloader.h"

namespace {
namespace screen_change_test {

using finch::FinG;
using testsupport::GameHarness;
using CFFI = wren::_internal::backend::native::NativeCFFI;

constexpr uint32_t kLoadingGrey = 0x999999;
constexpr int kStep = 16;

// The frame last presented, every 16 pixels, as 0xRRGGBB.
std::vector<uint32_t> samples(const GameHarness& game) {
    std::vector<uint32_t> out;
    for (int y = kStep / 2; y < GameHarness::kHeight; y += kStep) {
        for (int x = kStep / 2; x < GameHarness::kWidth; x += kStep) out.push_back(game.pixel(x, y) & 0xFFFFFF);
    }
    return out;
}

struct Box {
    int x0, y0, x1, y1;
    [[nodiscard]] bool contains(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
};

// Samples that differ, outside the boxes left out (the pointer's picture, a button it presses).
int differences(const std::vector<uint32_t>& shown, const std::vector<uint32_t>& expected,
                const std::vector<Box>& leftOut) {
    if (shown.size() != expected.size()) return -1;
    int bad = 0;
    size_t i = 0;
    for (int y = kStep / 2; y < GameHarness::kHeight; y += kStep) {
        for (int x = kStep / 2; x < GameHarness::kWidth; x += kStep, ++i) {
            const bool skip =
                std::any_of(leftOut.begin(), leftOut.end(), [&](const Box& b) { return b.contains(x, y); });
            if (!skip && shown[i] != expected[i]) ++bad;
        }
    }
    return bad;
}

// The pointer's picture is 88 pixels wide, centred on the pointer.
Box aroundPointer(int x, int y) { return {x - 48, y - 48, x + 48, y + 48}; }

// Frames of the game one at a time, each one presented kept for a look afterwards.
struct Frames {
    GameHarness& game;
    std::vector<std::vector<uint32_t>> shown;
    void step() {
        const int before = game.presented();
        game.frames(1);
        if (game.presented() > before) shown.push_back(samples(game));
    }
    // Frames until `done` holds, at most `limit`; whether it came to hold.
    template <class Done>
    bool until(Done done, int limit) {
        for (int i = 0; i < limit && !done(); ++i) step();
        return done();
    }
};

// The image decoder, held back on the file worker while `holding` is set: the asset libraries
// stay loading for as long as the test wants. The bound only keeps a broken run from hanging.
struct HeldDecodes {
    decltype(CFFI::wren_image_load_bytes) decode = nullptr;
    std::thread::id mainThread;
    std::atomic<bool> holding{false};
    std::atomic<int> inFlight{0};
};
HeldDecodes held;

runtime::Value heldDecode(const runtime::Value& bytes, const runtime::Value& buffer) {
    if (std::this_thread::get_id() != held.mainThread) {
        ++held.inFlight;
        (void)testsupport::eventually([] { return !held.holding.load(); }, [] {}, std::chrono::seconds(120),
                                      std::chrono::milliseconds(1));
        --held.inFlight;
    }
    return held.decode(bytes, buffer);
}

}  // namespace screen_change_test
}  // namespace

using namespace screen_change_test;

// Start-up, with the asset libraries loaded before the loading screen's second is over and with
// them still loading after it: every frame presented is the loading screen until the title menu
// is drawn, and from then on the title.
TEST(ScreenChange, TheLoadingScreenStaysUntilTheTitleIsDrawn) {
    struct Case {
        const char* name;
        bool loadingOutlastsTheScreen;
    };
    for (const Case c : {Case{"loaded within the screen's second", false}, Case{"still loading after it", true}}) {
        SCOPED_TRACE(c.name);
        // A library an earlier game of this process loaded would be taken as it is.
        wren::utils::Assets::libraries.erase("default");
        held.decode = CFFI::wren_image_load_bytes;
        held.mainThread = std::this_thread::get_id();
        held.holding = c.loadingOutlastsTheScreen;
        CFFI::wren_image_load_bytes = &heldDecode;
        // A decode still held on the worker must not outlive the game it decodes for.
        struct Restore {
            ~Restore() {
                held.holding = false;
                CFFI::wren_image_load_bytes = held.decode;
                while (held.inFlight.load() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        } restore;

        GameHarness game;
        game.open();
        Frames frames{game, {}};
        const auto loaded = [&game] { return game.application().__preloader->complete; };
        if (!c.loadingOutlastsTheScreen) {
            game.holdClock(true);
            ASSERT_TRUE(testsupport::eventually(
                loaded, [&frames] { frames.step(); }, std::chrono::seconds(120), std::chrono::milliseconds(1)));
            game.holdClock(false);
        }
        const runtime::Weak<Preloader> screen(dynamic_cast<Preloader*>(heron::Lib::get_current()->getChildAt(0)));
        ASSERT_TRUE(screen);
        ASSERT_TRUE(frames.until([&screen] { return !screen || screen->_destroyed; }, 200))
            << "the screen's second ends";
        if (c.loadingOutlastsTheScreen) {
            frames.until([] { return false; }, 10);
            ASSERT_FALSE(loaded());
            held.holding = false;
        }
        const auto titleMade = [] { return dynamic_cast<menu::MenuState*>(FinG::get_state()) != nullptr; };
        ASSERT_TRUE(testsupport::eventually(
            titleMade, [&frames] { frames.step(); }, std::chrono::seconds(120), std::chrono::milliseconds(1)));
        frames.until([] { return false; }, 3);
        game.frames(2);
        const std::vector<uint32_t> title = samples(game);

        ASSERT_FALSE(frames.shown.empty());
        // The loading screen's frames, then the title's, and nothing else.
        size_t loadingFrames = 0;
        while (loadingFrames < frames.shown.size() && frames.shown[loadingFrames][0] == kLoadingGrey) ++loadingFrames;
        EXPECT_GE(loadingFrames, 1u);
        EXPECT_LT(loadingFrames, frames.shown.size()) << "the title was presented";
        for (size_t i = loadingFrames; i < frames.shown.size(); ++i) {
            SCOPED_TRACE("presented frame " + std::to_string(i));
            EXPECT_EQ(differences(frames.shown[i], title, {aroundPointer(0, 0)}), 0) << "the title";
        }
    }
}

// A map whose pictures do not load, picked on map select: the stage made for it leaves at once
// for a new map select, and the window goes on showing map select throughout.
TEST(ScreenChange, MapSelectStaysOnScreenWhileAPickedMapIsRefused) {
    testsupport::AssetFolder folder;
    folder.remove("assets/images/map/a/full.png");
    GameHarness game;
    ASSERT_TRUE(game.start(60, {}, folder.root()));
    game.switchTo(runtime::Value(runtime::make<menu::MapSelectState>(false)));
    // The first map's button: the one after Back.
    finch::ui::FinButton* first = nullptr;
    int buttons = 0;
    for (const auto& member : *FinG::get_state()->members) {
        auto* button = dynamic_cast<finch::ui::FinButton*>(member.get());
        if (button && buttons++ == 1) first = button;
    }
    ASSERT_NE(first, nullptr);
    const Box pressed{static_cast<int>(first->x), static_cast<int>(first->y), static_cast<int>(first->x + first->width),
                      static_cast<int>(first->y + first->height)};
    const int x = (pressed.x0 + pressed.x1) / 2, y = (pressed.y0 + pressed.y1) / 2;
    game.mouseMove(x, y);
    game.frames(2);
    const std::vector<uint32_t> before = samples(game);

    const runtime::Weak<finch::FinState> left(FinG::get_state());
    Frames frames{game, {}};
    testing::internal::CaptureStderr();
    game.mouseDown();
    frames.step();
    game.mouseUp();
    bool stageMade = false;
    const bool back = frames.until(
        [&] {
            stageMade = stageMade || dynamic_cast<play::PlayState*>(FinG::get_state()) != nullptr;
            return !left && dynamic_cast<menu::MapSelectState*>(FinG::get_state()) != nullptr;
        },
        120);
    frames.until([] { return false; }, 3);
    const std::string said = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(back) << said;
    EXPECT_TRUE(stageMade);
    EXPECT_NE(said.find("has no picture assets/images/map/a/full.png"), std::string::npos) << said;
    ASSERT_FALSE(frames.shown.empty());
    for (size_t i = 0; i < frames.shown.size(); ++i) {
        SCOPED_TRACE("presented frame " + std::to_string(i));
        EXPECT_EQ(differences(frames.shown[i], before, {pressed, aroundPointer(x, y)}), 0) << "map select";
    }
}
