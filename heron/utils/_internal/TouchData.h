// The stage's record of one active touch point: its application-layer touch, the object it went
// down on, the object it is over and the objects waiting for "touchRollOut". Records come from
// and go back to `__pool`; a pooled record holds no references.
#pragma once

#include <vector>

#include "runtime/ClassInfo.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "wren/utils/ObjectPool.h"

namespace wren::ui {
class Touch;
}
namespace heron::display {
class InteractiveObject;
}

namespace heron::utils::_internal {

class TouchData : public runtime::Object {
    RUNTIME_CLASS(TouchData);

    TouchData() = default;

    // Clears the three links and empties the roll-out stack, keeping the same array.
    void reset();

    std::vector<runtime::Ref<display::InteractiveObject>> rollOutStack;
    runtime::Ref<wren::ui::Touch> touch;
    runtime::Ref<display::InteractiveObject> touchDownTarget;
    runtime::Ref<display::InteractiveObject> touchOverTarget;

    static runtime::Ref<wren::utils::ObjectPool<TouchData>> __pool;
};

}  // namespace heron::utils::_internal
