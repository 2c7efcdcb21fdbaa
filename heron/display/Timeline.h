// A frame counter with labels and per-frame scripts that a movie clip advances on each
// enter-frame pass: by elapsed time when a frame rate is set, else one frame per pass.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "heron/display/FrameLabel.h"
#include "runtime/ClassDecl.h"
#include "runtime/Function.h"
#include "runtime/Nullable.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace heron::display {

class MovieClip;

class Timeline : public runtime::Object {
    RUNTIME_CLASS(Timeline);

    using FrameScript = runtime::Function<void(MovieClip*)>;

    Timeline() = default;

    // A hook for subclasses.
    virtual void enterFrame(int32_t frame);
    void __enterFrame(int32_t deltaTime);
    // False when a script jumped or stopped the timeline.
    bool __evaluateFrameScripts(int32_t advanceToFrame);
    [[nodiscard]] int32_t __getNextFrame(int32_t deltaTime);
    void __updateFrameLabel();
    void __updateSymbol(int32_t targetFrame);

    runtime::Nullable<double> frameRate;
    int32_t __currentFrame = 1;
    runtime::Nullable<std::string> __currentFrameLabel;
    runtime::Nullable<std::string> __currentLabel;
    std::vector<runtime::Ref<FrameLabel>> __currentLabels;
    runtime::Nullable<std::map<int32_t, FrameScript>> __frameScripts;
    int32_t __framesLoaded = 1;
    int32_t __frameTime = 0;
    bool __isPlaying = false;
    int32_t __lastFrameScriptEval = -1;
    int32_t __lastFrameUpdate = -1;
    runtime::Ref<MovieClip> __scope;
    int32_t __timeElapsed = 0;
    int32_t __totalFrames = 1;
};

}  // namespace heron::display
