// The charge meter: the left part of the "full" picture and the rest of the "empty" one, split at
// `value` (0 to 1) of the width. The play state moves it along the aim and sets `value` each
// frame; it redraws only when `value` has changed.
#pragma once

#include "finch/FinSprite.h"
#include "runtime/ClassDecl.h"
#include "runtime/Ref.h"

namespace finch::graphics {
class FinGraphic;
}

namespace play {

class PowerSprite : public finch::FinSprite {
    RUNTIME_CLASS(PowerSprite);

    PowerSprite();

    void update(double elapsed) override;
    void updateGraphic();

    runtime::Ref<finch::graphics::FinGraphic> emptyGraphic;
    runtime::Ref<finch::graphics::FinGraphic> fullGraphic;
    double lastValue = -1;
    double value = 0;
};

}  // namespace play
