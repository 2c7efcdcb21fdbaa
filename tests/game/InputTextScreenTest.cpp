// The framework input text on the screen of the whole program, driven by SDL's queue through the
// window, the stage, the framework mouse and the input-text manager: a click focuses it (and
// switches the window's text input on), typed text appears, the caret blinks frame by frame,
// Shift+Left selects with a dark box under light letters, Backspace deletes, a click elsewhere
// ends the focus. Every look is read back from the GL context.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <string>

#include "finch/CameraList.h"
#include "finch/FinG.h"
#include "finch/FinState.h"
#include "finch/input/mouse/FinMouse.h"
#include "finch/text/FinInputText.h"
#include "finch/text/FinInputTextManager.h"
#include "game/GameHarness.h"
#include "heron/geom/Rectangle.h"
#include "heron/text/TextField.h"

namespace input_text_screen {

using finch::FinG;
using finch::text::FinInputText;
using testsupport::GameHarness;

constexpr int32_t kLeft = 300;
constexpr int32_t kTop = 200;
constexpr int32_t kWidth = 200;

struct InputTextState : finch::FinState {
    void create() override {
        FinG::mouse->set_visible(false);
        field = runtime::make<FinInputText>(kLeft, kTop, kWidth, std::nullopt, 16);
        add(field);
    }
    runtime::Ref<FinInputText> field;
};

bool dark(uint32_t pixel) { return (pixel & 0xFF) < 0x60 && ((pixel >> 8) & 0xFF) < 0x60; }
bool light(uint32_t pixel) { return (pixel & 0xFF) > 0xC0 && ((pixel >> 8) & 0xFF) > 0xC0; }

class InputTextScreen : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game.start());
        state = runtime::make<InputTextState>();
        game.switchTo(runtime::Value(state));
        ASSERT_EQ(FinG::get_state(), state.get());
        game.mouseMove(20, 20);
        game.frames(1);
    }
    void TearDown() override { state = nullptr; }
    FinInputText& field() const { return *state->field; }
    int32_t bottom() const { return kTop + static_cast<int32_t>(field().get_fieldHeight()); }
    // Dark pixels in the field's text rows between two x positions.
    int32_t inkBetween(int32_t from, int32_t to) const {
        int32_t count = 0;
        for (int32_t y = kTop + 2; y < bottom() - 2; ++y) {
            for (int32_t x = from; x < to; ++x) count += dark(game.pixel(x, y)) ? 1 : 0;
        }
        return count;
    }
    void click(int32_t x, int32_t y) {
        game.mouseMove(x, y);
        game.mouseDown();
        game.frames(1);
        game.mouseUp();
        game.frames(1);
    }
    GameHarness game;
    runtime::Ref<InputTextState> state;
};

TEST_F(InputTextScreen, ClickTypeBlinkSelectAndDelete) {
    // A white field inside a black frame, nothing typed, no caret yet.
    EXPECT_TRUE(dark(game.pixel(kLeft - 1, kTop + 5))) << "border";
    EXPECT_TRUE(dark(game.pixel(kLeft + kWidth, kTop + 5)));
    EXPECT_TRUE(light(game.pixel(kLeft + 100, kTop + 5))) << "background";
    EXPECT_EQ(inkBetween(kLeft + 1, kLeft + kWidth - 1), 0);
    game.typeText("z");
    game.frames(1);
    EXPECT_EQ(field().text, "") << "no text reaches a field without the focus";

    click(kLeft + 50, kTop + 8);
    ASSERT_TRUE(field().hasFocus);
    EXPECT_TRUE(FinInputText::globalManager->get_isTyping());

    // The caret blinks: 0.6 s shown, 0.6 s hidden, read frame by frame at the caret's column.
    const int32_t caretX = static_cast<int32_t>(field()._caret->x);
    const int32_t caretY = static_cast<int32_t>(field()._caret->y) + 3;
    EXPECT_EQ(caretX, kLeft + 2);
    std::string blink;
    for (int i = 0; i < 72; ++i) {
        game.frames(1);
        blink += dark(game.pixel(caretX, caretY)) ? '#' : '.';
    }
    EXPECT_EQ(blink.substr(0, 33), std::string(33, '#')) << blink;
    EXPECT_EQ(blink.substr(38, 30), std::string(30, '.')) << blink;

    // Typed text, through SDL's text events: the focus switched the window's text input on.
    for (const char* part : {"hel", "lo"}) ASSERT_TRUE(game.typeText(part));
    game.frames(1);
    EXPECT_EQ(field().text, "hello");
    const auto edge = [&](int32_t i) {
        const runtime::Ref<heron::geom::Rectangle> box = field().getCharBoundaries(i);
        return kLeft + static_cast<int32_t>(box->x);
    };
    const int32_t textEnd = edge(4) + static_cast<int32_t>(field().getCharBoundaries(4)->width);
    EXPECT_GT(inkBetween(kLeft + 2, textEnd), 40) << "the letters show";
    EXPECT_EQ(static_cast<int32_t>(field()._caret->x), textEnd) << "the caret follows the text";
    EXPECT_TRUE(dark(game.pixel(textEnd, caretY))) << "and shows at once";

    // Shift+Left twice: "lo" selected, a dark box behind light letters, no caret.
    game.windowKey(SDLK_LEFT, KMOD_LSHIFT);
    game.windowKey(SDLK_LEFT, KMOD_LSHIFT);
    game.frames(1);
    EXPECT_EQ(field().get_selectionBeginIndex(), 3);
    EXPECT_EQ(field().get_selectionEndIndex(), 5);
    int32_t boxDark = 0, boxLight = 0, area = 0;
    for (int32_t y = kTop + 4; y < bottom() - 6; ++y) {
        for (int32_t x = edge(3) + 1; x < textEnd - 1; ++x) {
            ++area;
            boxDark += dark(game.pixel(x, y)) ? 1 : 0;
            boxLight += light(game.pixel(x, y)) ? 1 : 0;
        }
    }
    EXPECT_GT(boxDark, area / 2) << "the selection box";
    EXPECT_GT(boxLight, 5) << "the selected letters in the light colour";
    EXPECT_TRUE(light(game.pixel(edge(1) + 1, kTop + 4))) << "unselected text keeps the white ground";

    // Backspace deletes the selection; Left, then Delete one character.
    game.windowKey(SDLK_BACKSPACE);
    game.frames(1);
    EXPECT_EQ(field().text, "hel");
    game.windowKey(SDLK_HOME);
    game.windowKey(SDLK_DELETE);
    game.frames(1);
    EXPECT_EQ(field().text, "el");
    EXPECT_EQ(inkBetween(edge(1) + static_cast<int32_t>(field().getCharBoundaries(1)->width) + 2, kLeft + kWidth - 1), 0)
        << "nothing drawn past the remaining text";

    // A click outside ends the focus and the window's text input.
    click(20, 20);
    EXPECT_FALSE(field().hasFocus);
    game.typeText("q");
    game.frames(1);
    EXPECT_EQ(field().text, "el");
}

}  // namespace input_text_screen
