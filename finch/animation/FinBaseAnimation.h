// What every animation of a sprite shares: its name, the controller that keeps it and the frame
// index it shows, which it pushes to the controller while it is the one playing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "finch/util/IFinDestroyable.h"
#include "runtime/ClassDecl.h"
#include "runtime/Nullable.h"
#include "runtime/Object.h"
#include "runtime/Weak.h"

namespace finch::animation {

class FinAnimationController;

class FinBaseAnimation : public runtime::Object, public util::IFinDestroyable {
    RUNTIME_CLASS(FinBaseAnimation);

    FinBaseAnimation(FinAnimationController* parent, std::optional<std::string> name);

    virtual int32_t set_curIndex(int32_t value);
    void destroy() override;

    // The controller owns its animations and clears this link when it destroys them; an animation
    // kept after its controller simply went is one without a controller.
    runtime::Weak<FinAnimationController> parent;
    runtime::Nullable<std::string> name;
    int32_t curIndex = 0;
};

}  // namespace finch::animation
