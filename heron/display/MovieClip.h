// A sprite that can be driven by a frame timeline. The application's root content clip is one
// without a timeline; then the clip adds only a switch that takes it and its descendants out of
// Tab traversal.
#pragma once

#include <vector>

#include "heron/display/Sprite.h"
#include "heron/display/Timeline.h"
#include "runtime/ClassDecl.h"
#include "runtime/Ref.h"

namespace heron::display {

class MovieClip : public Sprite {
    RUNTIME_CLASS(MovieClip);

    MovieClip();

    void __enterFrame(int32_t deltaTime) override;
    void __tabTest(std::vector<InteractiveObject*>& stack) override;

    bool __enabled = true;
    runtime::Ref<Timeline> __timeline;
};

}  // namespace heron::display
