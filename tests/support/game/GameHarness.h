// The whole program in the test's process, as the executable runs it: start-up's application
// with its GL window at the game's size (SDL's offscreen driver on Mesa), the built asset
// folder, the preloader handing over to the document class and the framework game that `Main`
// makes.
//
// Every frame is one pass of the native loop: the input events queued since the last frame are
// read, then the update and the render event run. The clock that the display layer and the game
// read is the harness's own; each frame moves it just far enough that the game runs exactly one
// update step of 1/60 s. FinG.random gets a fixed seed at every game (re)start. Key and mouse
// input go onto SDL's queue as the devices would put it there; a gamepad is an SDL virtual
// controller. Each presented frame is read back from the GL context; saves go to a
// temporary home.
//
//   testsupport::GameHarness game;
//   ASSERT_TRUE(game.start());
//   game.keyDown(finch::input::keyboard::FinKey::X);
//   game.frames(3);
//   EXPECT_EQ(game.pixel(10, 10), 0xFF202020u);
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "TempHome.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"
#include "source/Main.h"

namespace finch {
class FinGame;
namespace util {
class FinSave;
}
}  // namespace finch
namespace heron::display {
class Application;
class Stage;
}  // namespace heron::display
namespace wren::ui {
class Window;
}
namespace wren::utils {
class ArrayBufferView;
}

namespace testsupport {

class GameHarness {
public:
    // The window start-up opens: the game's own size.
    static constexpr int32_t kWidth = Main::WIDTH;
    static constexpr int32_t kHeight = Main::HEIGHT;
    static constexpr int32_t kSeed = 20261213;
    // SDL's game controller buttons and axes, which the native layer reports as they are.
    enum PadButton : int32_t {
        PAD_A = 0, PAD_B = 1, PAD_X = 2, PAD_Y = 3, PAD_BACK = 4, PAD_START = 6, PAD_LEFT_SHOULDER = 9,
        PAD_RIGHT_SHOULDER = 10, PAD_UP = 11, PAD_DOWN = 12, PAD_LEFT = 13, PAD_RIGHT = 14
    };
    enum PadAxis : int32_t { PAD_LEFT_X, PAD_LEFT_Y, PAD_RIGHT_X, PAD_RIGHT_Y, PAD_LEFT_TRIGGER, PAD_RIGHT_TRIGGER };

    GameHarness();
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    // Builds the program's application and runs frames until the game's first state is current;
    // false when that has not happened within the time limit (a wait's budget, which a busy
    // machine does not bring nearer: see Eventually.h). `arguments` stand for the command line
    // (the test program's own never reach the game); `root` is the folder the game finds its
    // assets in, the built one when empty.
    bool start(int timeLimitSeconds = 60, const std::vector<std::string>& arguments = {}, const std::string& root = {});
    // What `start` does before its first frame: the application is built, its window shows nothing
    // yet and its asset libraries have begun to load. The frames are the caller's.
    void open(const std::vector<std::string>& arguments = {}, const std::string& root = {});
    // While held, frames leave the clock where it is: the loading screen's second does not pass.
    void holdClock(bool held) { clockHeld_ = held; }
    // Switches through the framework (FinG.switchState) to what `maker` makes (a state, a state
    // class or a function that makes one) and runs the frame in which the switch happens.
    void switchTo(const runtime::Value& maker);

    // Frames of the native loop, one update step each.
    void frames(int count = 1);
    // As many frames as make that many seconds of game time.
    void seconds(double time);

    // Keys by the framework's key codes (FinKey): letters, digits, arrows, space, enter, escape.
    void keyDown(int32_t finKey);
    void keyUp(int32_t finKey);
    // A key by the window's own code (SDL's: lower-case characters, 2^30 + n for the rest) with
    // modifier bits (SDL's KMOD_*), pressed and released.
    void windowKey(int32_t windowKeyCode, int32_t modifiers = 0);
    // Text as the system delivers it after composition; SDL drops it while the window's text
    // input is off, as it does for a real keyboard. True when it was queued.
    bool typeText(const std::string& text);
    // One notch of the wheel per unit, up for positive values.
    void mouseWheel(int32_t notches);
    // The pointer in window pixels; presses and releases of the left button where it is.
    void mouseMove(int32_t x, int32_t y);
    void mouseDown();
    void mouseUp();
    // The window losing or regaining the keyboard focus, as the window system reports it.
    void focus(bool gained);
    // The window's close button: the program ends as it would, in the next frame (its exit is let
    // through, in place of the harness's own end of each frame), so this returns only when a
    // listener of the program kept it open.
    void closeWindow();
    // A virtual game controller of that name (the framework picks its model from the name);
    // answers its number for the calls below. Its arrival, removal and changes are reported at
    // the next frame.
    int connectPad(const std::string& name = "XInput Controller");
    void disconnectPad(int pad);
    void padButton(int pad, PadButton button, bool down);
    // Sticks from -1 to 1; triggers from 0 (released, where they start) to 1.
    void padAxis(int pad, PadAxis axis, double value);

    // The last presented frame, 0xAARRGGBB at (x, y) from the window's top left, 0 outside it.
    // Ask on the thread that runs the frames: the picture is read from the window when first
    // asked for.
    [[nodiscard]] uint32_t pixel(int32_t x, int32_t y) const;
    // The size of that picture: the window's in pixels when it was read, 0 before any frame.
    [[nodiscard]] int32_t pictureWidth() const;
    [[nodiscard]] int32_t pictureHeight() const;
    // Frames presented so far; the picture is the one of the last of them. Any thread may ask.
    [[nodiscard]] int presented() const { return presented_.load(); }
    // Frames the main thread has stepped so far, drawn or not (a still screen presents nothing).
    // Any thread may ask.
    [[nodiscard]] int stepped() const { return stepped_.load(); }
    // Frames are read back unless turned off (a benchmark times the frame alone).
    void readBack(bool on);
    // Writes the last presented frame as a PNG (for a look at a failing test).
    void savePicture(const std::string& path) const;

    [[nodiscard]] heron::display::Application& application() const { return *app_; }
    [[nodiscard]] wren::ui::Window& window() const;
    // The window's stage: null before start and once the game's window is closed.
    [[nodiscard]] heron::display::Stage* stage() const;
    // The framework game, null until start-up made it.
    [[nodiscard]] finch::FinGame* game() const;
    // Milliseconds on the clock the display layer and the game read.
    [[nodiscard]] static int32_t clock() { return clock_; }
    [[nodiscard]] const TempHome& home() const { return home_; }

private:
    struct Pads;
    void pushKey(int32_t finKey, bool down);
    void pushMouseButton(bool down);
    void advanceClock();
    static void flipAndReadBack(const runtime::Value& handle);
    void readPicture() const;
    static int32_t readClock() { return clock_; }

    TempHome home_;
    runtime::Ref<heron::display::Application> app_;
    std::unique_ptr<Pads> pads_;
    runtime::Value onReset_;
    // The window the game was started in: once it no longer renders, a frame ends after its update.
    runtime::Value shownWindow_;
    // The framework's save slot before, put back at the end: a run starts with an unbound slot.
    runtime::Ref<finch::util::FinSave> savedSave_;
    int32_t mouseX_ = 0;
    int32_t mouseY_ = 0;
    std::atomic<int> presented_{0};
    std::atomic<int> stepped_{0};
    bool readBack_ = true;
    bool closing_ = false;
    bool clockHeld_ = false;
    // The window's picture is read when a test first asks for it after a flip, not at every flip:
    // reading makes the main thread wait for the renderer, which doubled a game test's time. The
    // presented picture stays in the window until the next frame draws, so both reads agree.
    mutable bool picturePending_ = false;
    mutable runtime::Ref<wren::utils::ArrayBufferView> picture_;
    mutable int32_t pictureWidth_ = 0;
    mutable int32_t pictureHeight_ = 0;

    static inline int32_t clock_ = 0;
    static inline GameHarness* running_ = nullptr;
};

}  // namespace testsupport
