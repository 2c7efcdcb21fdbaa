// One mouse button: an input state record that also remembers where (the view position on the
// main camera) and when (game ticks) its last press became visible, and that makes a swipe in the
// update step in which a release becomes visible. The mouse owns three: left −1, middle −2,
// right −3.
#pragma once

#include <cstdint>

#include "finch/input/FinInput.h"
#include "finch/math/FinPoint.h"
#include "finch/util/IFinDestroyable.h"
#include "runtime/ClassDecl.h"
#include "runtime/Ref.h"

namespace finch::input::mouse {

class FinMouseButton : public FinInput, public util::IFinDestroyable {
    RUNTIME_CLASS(FinMouseButton);

    static constexpr int32_t LEFT = -1;
    static constexpr int32_t MIDDLE = -2;
    static constexpr int32_t RIGHT = -3;

    explicit FinMouseButton(int32_t ID);

    // What the stage's down and up events run (the event itself is not read); nothing while the
    // mouse is disabled.
    void onDown();
    void onUp();
    void update() override;
    void destroy() override;

    // The framework mouse's button of that id, or null.
    [[nodiscard]] static FinMouseButton* getByID(int32_t id);

    // Null after destroy.
    runtime::Ref<math::FinPoint> justPressedPosition;
    int32_t justPressedTimeInTicks = -1;
};

}  // namespace finch::input::mouse
