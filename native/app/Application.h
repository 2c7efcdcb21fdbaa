// The native application: the event loop that turns SDL's events into the program's event records
// and sends an update and a render event once per frame at the frame rate the program sets.
#pragma once

#include <cstdint>

#include "runtime/Object.h"

namespace native::app {

class Application : public runtime::Object {
public:
    Application();

    // Runs until quit() (or until SDL reports the end with no window left); returns the exit code.
    int32_t exec();
    void quit() { running_ = false; }
    void setFrameRate(double fps) { frameRate_ = fps; }
    [[nodiscard]] double frameRate() const { return frameRate_; }
    // Frames begun by every application since the program started: a test that runs the loop one
    // frame at a time tells by it a loop that goes on by itself from one that is stuck.
    [[nodiscard]] static uint64_t framesBegun() noexcept { return framesBegun_; }

private:
    void frame(uint64_t nowMs);
    // Closes, through the program's own close handling, each window found destroyed from outside.
    void closeLostWindows();

    static inline uint64_t framesBegun_ = 0;

    double frameRate_ = 60;
    bool running_ = false;
    uint64_t lastUpdate_ = 0;
};

}  // namespace native::app
