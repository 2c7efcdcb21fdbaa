// The gesture of one mouse button from its press to its release, made by the button's update in
// the step of the release. It lives until the end of that update step: the game object then
// destroys every swipe of `FinG::swipes`, which gives both points back to the pool.
#pragma once

#include <cstdint>

#include "finch/math/FinPoint.h"
#include "finch/util/IFinDestroyable.h"
#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace finch::input {

class FinSwipe : public runtime::Object, public util::IFinDestroyable {
    RUNTIME_CLASS(FinSwipe);

    // Takes over both points; the end time is the game's tick count now.
    FinSwipe(int32_t ID, runtime::Ref<math::FinPoint> startPosition, runtime::Ref<math::FinPoint> endPosition, int32_t startTimeInTicks);

    void destroy() override;

    int32_t ID;
    // View positions on the main camera; null after destroy.
    runtime::Ref<math::FinPoint> startPosition;
    runtime::Ref<math::FinPoint> endPosition;
    int32_t _startTimeInTicks;
    int32_t _endTimeInTicks = 0;
};

}  // namespace finch::input
