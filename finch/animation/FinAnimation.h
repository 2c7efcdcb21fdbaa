// A named run over some of a sprite's frames at a frame rate: forwards or backwards, once or
// looping from `loopPoint`. A frame's own duration, when it has one, overrides the rate.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "finch/animation/FinBaseAnimation.h"
#include "runtime/Nullable.h"

namespace finch::animation {

class FinAnimation : public FinBaseAnimation {
    RUNTIME_CLASS(FinAnimation);

    FinAnimation(FinAnimationController* parent, std::optional<std::string> name, std::vector<int32_t> frames,
                 double frameRate = 0, bool looped = true, bool flipX = false, bool flipY = false);

    // Without force, in the same direction, a running or paused animation goes on where it is.
    void play(bool force = false, bool reversed = false, int32_t frame = 0);
    void restart();
    void stop();
    void update(double elapsed);
    int32_t set_curFrame(int32_t frame);
    double set_frameRate(double value);
    [[nodiscard]] double getCurrentFrameDuration();
    [[nodiscard]] int32_t get_numFrames() const { return static_cast<int32_t>(frames ? frames->size() : 0); }
    void destroy() override;

    double frameRate = 0;
    int32_t curFrame = 0;
    double frameDuration = 0;
    bool finished = true;
    bool paused = true;
    bool looped = true;
    int32_t loopPoint = 0;
    bool reversed = false;
    bool flipX = false;
    bool flipY = false;
    // Null once destroyed.
    runtime::Nullable<std::vector<int32_t>> frames;
    double timeScale = 1.0;
    double _frameTimer = 0;

private:
    // Index 0 outside the list.
    [[nodiscard]] int32_t frameAt_(int32_t position) const;
};

}  // namespace finch::animation
