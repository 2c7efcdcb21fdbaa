#include "finch/animation/FinAnimation.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "finch/FinG.h"
#include "finch/animation/FinAnimationController.h"
#include "runtime/ClassInfo.h"
#include "runtime/Limits.h"

namespace finch::animation {

FinAnimation::FinAnimation(FinAnimationController* nparent, std::optional<std::string> nname, std::vector<int32_t> nframes,
                           double nframeRate, bool nlooped, bool nflipX, bool nflipY)
    : FinBaseAnimation(nparent, std::move(nname)) {
    set_frameRate(nframeRate);
    frames = std::move(nframes);
    looped = nlooped;
    flipX = nflipX;
    flipY = nflipY;
}

int32_t FinAnimation::frameAt_(int32_t position) const {
    if (!frames || position < 0 || position >= static_cast<int32_t>(frames->size())) return 0;
    return (*frames)[static_cast<size_t>(position)];
}

double FinAnimation::set_frameRate(double value) {
    frameRate = value;
    frameDuration = value > 0 ? 1.0 / value : 0.0;
    return value;
}

double FinAnimation::getCurrentFrameDuration() {
    const double d = parent ? parent->getFrameDuration(frameAt_(curFrame)) : 0.0;
    return d > 0 ? d : frameDuration;
}

void FinAnimation::play(bool force, bool nreversed, int32_t frame) {
    paused = false;
    if (!force && !finished && nreversed == reversed) return;
    reversed = nreversed;
    _frameTimer = 0;
    finished = frameDuration == 0;
    const int32_t maxIndex = get_numFrames() - 1;
    int32_t position = 0;
    if (frame < 0) {
        position = FinG::random->int_(0, maxIndex);
    } else {
        if (frame > maxIndex) frame = maxIndex;
        position = reversed ? maxIndex - frame : frame;
    }
    set_curFrame(position);
    if (finished && parent) parent->fireFinishCallback(name);
}

void FinAnimation::restart() { play(true, reversed, 0); }

void FinAnimation::stop() {
    finished = true;
    paused = true;
}

int32_t FinAnimation::set_curFrame(int32_t frame) {
    const int32_t maxIndex = get_numFrames() - 1;
    // Wide: a position far before the first is past the end of a reversed run, as -1 is.
    const int64_t temp = reversed ? int64_t{maxIndex} - frame : frame;
    if (temp < 0) {
        curFrame = FinG::random->int_(0, maxIndex);
    } else if (!looped && temp > maxIndex) {
        finished = true;
        curFrame = reversed ? 0 : maxIndex;
    } else {
        curFrame = frame;
    }
    set_curIndex(frameAt_(curFrame));
    if (finished && parent) parent->fireFinishCallback(name);
    return frame;
}

void FinAnimation::update(double elapsed) {
    double d = getCurrentFrameDuration();
    if (d == 0 || finished || paused) return;
    _frameTimer += elapsed * timeScale;
    // An elapsed time or a time scale given by name may cover any number of frames: one update
    // steps through as many as the iteration limit allows and drops the rest of the time, of which
    // no frame would be seen anyway.
    for (int32_t passes = 0; _frameTimer > d && !finished; ++passes) {
        if (passes == runtime::limits::MaxIterations) {
            _frameTimer = 0;
            break;
        }
        _frameTimer -= d;
        const int32_t maxIndex = get_numFrames() - 1;
        // The position and the loop point may have been written anywhere by name: a run at or
        // past its end wraps or ends as it does at the end, and it wraps to a position in the list.
        const int32_t loopAt = std::clamp(loopPoint, 0, std::max(maxIndex, 0));
        if (reversed) {
            if (looped && curFrame <= loopAt) {
                set_curFrame(maxIndex);
                if (parent) parent->fireLoopCallback(name);
            } else {
                set_curFrame(std::max(curFrame, 0) - 1);
            }
        } else {
            if (looped && curFrame >= maxIndex) {
                set_curFrame(loopAt);
                if (parent) parent->fireLoopCallback(name);
            } else {
                set_curFrame(std::min(curFrame, maxIndex) + 1);
            }
        }
        // A callback may have destroyed the animation.
        if (finished || !frames) break;
        d = getCurrentFrameDuration();
        // The rate was set to 0 while running and the new frame has no duration of its own: no
        // time would ever be taken off the timer, so the animation stops here.
        if (d <= 0) {
            stop();
            break;
        }
    }
}

void FinAnimation::destroy() {
    frames = std::nullopt;
    name = std::nullopt;
    FinBaseAnimation::destroy();
}

}  // namespace finch::animation

RUNTIME_REGISTER_CLASS(finch::animation::FinAnimation, "finch.animation.FinAnimation",
                       finch::animation::FinBaseAnimation) {
    using finch::animation::FinAnimation;
    c.field("frameRate", &FinAnimation::frameRate).property("frameRate", nullptr, &FinAnimation::set_frameRate);
    c.field("curFrame", &FinAnimation::curFrame).property("curFrame", nullptr, &FinAnimation::set_curFrame);
    c.field("frameDuration", &FinAnimation::frameDuration).field("finished", &FinAnimation::finished);
    c.field("paused", &FinAnimation::paused).field("looped", &FinAnimation::looped);
    c.field("loopPoint", &FinAnimation::loopPoint).field("reversed", &FinAnimation::reversed);
    c.field("flipX", &FinAnimation::flipX).field("flipY", &FinAnimation::flipY);
    c.field("timeScale", &FinAnimation::timeScale).field("_frameTimer", &FinAnimation::_frameTimer);
    c.property("numFrames", &FinAnimation::get_numFrames, nullptr);
    c.method("play", &FinAnimation::play).method("restart", &FinAnimation::restart);
    c.method("stop", &FinAnimation::stop).method("update", &FinAnimation::update);
    c.method("set_curFrame", &FinAnimation::set_curFrame).method("set_frameRate", &FinAnimation::set_frameRate);
    c.method("getCurrentFrameDuration", &FinAnimation::getCurrentFrameDuration);
}
