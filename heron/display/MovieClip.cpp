#include "heron/display/MovieClip.h"

#include "runtime/ClassInfo.h"

namespace heron::display {

MovieClip::MovieClip() = default;

void MovieClip::__enterFrame(int32_t deltaTime) {
    if (__timeline) {
        runtime::Ref<Timeline> timeline = __timeline;
        timeline->__enterFrame(deltaTime);
    }
    DisplayObjectContainer::__enterFrame(deltaTime);
}

void MovieClip::__tabTest(std::vector<InteractiveObject*>& stack) {
    if (__enabled) DisplayObjectContainer::__tabTest(stack);
}

}  // namespace heron::display

RUNTIME_REGISTER_CLASS(heron::display::MovieClip, "heron.display.MovieClip", heron::display::Sprite) {
    using heron::display::MovieClip;
    c.field("__enabled", &MovieClip::__enabled).field("__timeline", &MovieClip::__timeline);
    c.method("__enterFrame", &MovieClip::__enterFrame);
    c.constructor([](runtime::Args) { return runtime::make<MovieClip>(); });
}
