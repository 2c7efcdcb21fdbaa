// What the stage keeps per touch point while it is down: the point, where it went down, what it
// is over and the objects it has rolled into. Records come from `__pool` and go back to it when
// the touch ends.
#pragma once

#include <vector>

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "runtime/Weak.h"
#include "wren/ui/Touch.h"
#include "wren/utils/ObjectPool.h"

namespace heron::display {
class DisplayObject;
}

namespace heron::utils::_internal {

class TouchData : public runtime::Object {
    RUNTIME_CLASS(TouchData);

    TouchData() = default;
    ~TouchData() override;

    // Nulls the three references and empties the roll-out list.
    void reset();

    // Weak: the stage holds these records, and the stage itself is often a target.
    std::vector<runtime::Weak<display::DisplayObject>> rollOutStack;
    runtime::Ref<wren::ui::Touch> touch;
    runtime::Weak<display::DisplayObject> touchDownTarget;
    runtime::Weak<display::DisplayObject> touchOverTarget;

    static runtime::Ref<wren::utils::ObjectPool<TouchData>> __pool;
};

}  // namespace heron::utils::_internal

// Compiled once, in TouchData.cpp, not in every file that includes this header.
extern template class wren::utils::ObjectPool<heron::utils::_internal::TouchData>;
