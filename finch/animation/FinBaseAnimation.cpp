#include "finch/animation/FinBaseAnimation.h"

#include <utility>

#include "finch/animation/FinAnimation.h"
#include "finch/animation/FinAnimationController.h"
#include "runtime/ClassInfo.h"

namespace finch::animation {

FinBaseAnimation::FinBaseAnimation(FinAnimationController* nparent, std::optional<std::string> nname)
    : parent(nparent), name(std::move(nname)) {}

int32_t FinBaseAnimation::set_curIndex(int32_t value) {
    curIndex = value;
    if (parent && parent->_curAnim.get() == this) parent->set_frameIndex(value);
    return value;
}

void FinBaseAnimation::destroy() {
    parent = nullptr;
    name = std::nullopt;
}

}  // namespace finch::animation

RUNTIME_REGISTER_CLASS(finch::animation::FinBaseAnimation, "finch.animation.FinBaseAnimation", runtime::Object) {
    using finch::animation::FinBaseAnimation;
    c.field("name", &FinBaseAnimation::name);
    c.field("curIndex", &FinBaseAnimation::curIndex).property("curIndex", nullptr, &FinBaseAnimation::set_curIndex);
    c.method("set_curIndex", &FinBaseAnimation::set_curIndex).method("destroy", &FinBaseAnimation::destroy);
}
