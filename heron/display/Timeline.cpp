#include "heron/display/Timeline.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "heron/display/MovieClip.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "runtime/Value.h"

namespace heron::display {

namespace {
namespace timeline_detail {

int32_t mod(int32_t a, int32_t b) {
    if (b == 0) throw runtime::Exception("Mod by 0 Error.");
    return static_cast<int32_t>(static_cast<int64_t>(a) % b);
}

int32_t add(int32_t a, int32_t b) {
    return a + b;
}

}  // namespace timeline_detail
}  // namespace

void Timeline::enterFrame(int32_t) {}

int32_t Timeline::__getNextFrame(int32_t deltaTime) {
    namespace d = timeline_detail;
    if (!frameRate) {
        int32_t next = d::add(__currentFrame, 1);
        if (next > __totalFrames) next = 1;
        return next;
    }
    __timeElapsed = d::add(__timeElapsed, deltaTime);
    int32_t next = d::add(__currentFrame, runtime::toInt32(std::floor(static_cast<double>(__timeElapsed) /
                                                                       static_cast<double>(__frameTime))));
    if (next < 1) next = 1;
    if (next > __totalFrames) next = d::mod(next - 1, __totalFrames) + 1;
    __timeElapsed = d::mod(__timeElapsed, __frameTime);
    return next;
}

bool Timeline::__evaluateFrameScripts(int32_t advanceToFrame) {
    if (!__frameScripts) return true;
    for (int32_t f = __currentFrame; f <= advanceToFrame; ++f) {
        if (f == __lastFrameScriptEval) continue;
        __lastFrameScriptEval = f;
        __currentFrame = f;
        auto found = __frameScripts->find(f);
        const bool scripted = found != __frameScripts->end();
        if (scripted) {
            __updateSymbol(f);
            if (!found->second) throw runtime::Exception("Null Function Pointer");
            // Copied: the script may replace the table it is kept in.
            FrameScript script = found->second;
            script(__scope.get());
            if (__currentFrame != f) return false;
        }
        if (!__isPlaying) return false;
        if (f == INT32_MAX) break;
        if (!scripted) {
            // Up to the next frame with a script a pass only sets the frame, and nothing can stop
            // the walk or skip a frame there: it steps there at once, leaving what those passes
            // would. Frames written by name can span the whole range of an int.
            const auto nextScript = __frameScripts->upper_bound(f);
            const int32_t last =
                nextScript == __frameScripts->end() ? advanceToFrame : std::min(advanceToFrame, nextScript->first - 1);
            if (last > f + 1) __lastFrameScriptEval = __currentFrame = f = last - 1;
        }
    }
    return true;
}

void Timeline::__enterFrame(int32_t deltaTime) {
    if (__isPlaying) {
        const int32_t next = __getNextFrame(deltaTime);
        if (next == __lastFrameScriptEval) return;
        if (__frameScripts) {
            if (next < __currentFrame) {
                if (!__evaluateFrameScripts(__totalFrames)) return;
                __currentFrame = 1;
            }
            if (!__evaluateFrameScripts(next)) return;
        } else {
            __currentFrame = next;
        }
    }
    __updateSymbol(__currentFrame);
}

void Timeline::__updateSymbol(int32_t targetFrame) {
    if (__currentFrame == __lastFrameUpdate) return;
    __updateFrameLabel();
    __lastFrameUpdate = __currentFrame;
    enterFrame(targetFrame);
}

void Timeline::__updateFrameLabel() {
    __currentLabel.reset();
    __currentFrameLabel.reset();
    for (const auto& label : __currentLabels) {
        if (!label) continue;
        if (label->frame < __currentFrame) {
            __currentLabel = label->name;
        } else if (label->frame == __currentFrame) {
            __currentLabel = label->name;
            __currentFrameLabel = label->name;
        } else {
            break;
        }
    }
}

}  // namespace heron::display

RUNTIME_REGISTER_CLASS(heron::display::Timeline, "heron.display.Timeline", runtime::Object) {
    using heron::display::Timeline;
    using runtime::Value;
    c.field("frameRate", &Timeline::frameRate)
        .field("__currentFrame", &Timeline::__currentFrame)
        .field("__currentFrameLabel", &Timeline::__currentFrameLabel)
        .field("__currentLabel", &Timeline::__currentLabel)
        .field("__currentLabels", &Timeline::__currentLabels);
    c.field(
        "__frameScripts",
        [](Timeline& t) -> Value {
            if (!t.__frameScripts) return Value();
            Value map = Value::object();
            for (const auto& [frame, script] : *t.__frameScripts) {
                map.asAnonymous()->set(std::to_string(frame), runtime::toValue(script));
            }
            return map;
        },
        [](Timeline& t, const Value& v) {
            const runtime::DynamicObject* map = v.asAnonymous();
            if (!map) {
                t.__frameScripts.reset();
                return;
            }
            std::map<int32_t, Timeline::FrameScript> scripts;
            for (const auto& [key, script] : map->fields()) {
                scripts[static_cast<int32_t>(std::strtol(key.c_str(), nullptr, 10))] =
                    runtime::fromValue<Timeline::FrameScript>(script);
            }
            t.__frameScripts = std::move(scripts);
        });
    c.field("__framesLoaded", &Timeline::__framesLoaded)
        .field("__frameTime", &Timeline::__frameTime)
        .field("__isPlaying", &Timeline::__isPlaying)
        .field("__lastFrameScriptEval", &Timeline::__lastFrameScriptEval)
        .field("__lastFrameUpdate", &Timeline::__lastFrameUpdate)
        .field("__scope", &Timeline::__scope)
        .field("__timeElapsed", &Timeline::__timeElapsed)
        .field("__totalFrames", &Timeline::__totalFrames);
    c.method("enterFrame", &Timeline::enterFrame)
        .method("__enterFrame", &Timeline::__enterFrame)
        .method("__evaluateFrameScripts", &Timeline::__evaluateFrameScripts)
        .method("__getNextFrame", &Timeline::__getNextFrame)
        .method("__updateFrameLabel", &Timeline::__updateFrameLabel)
        .method("__updateSymbol", &Timeline::__updateSymbol);
    c.constructor([](runtime::Args) { return runtime::make<Timeline>(); });
}
