#include "finch/input/mouse/FinMouseButton.h"

#include "finch/FinG.h"
#include "finch/FinGame.h"
#include "finch/input/FinSwipe.h"
#include "finch/input/mouse/FinMouse.h"
#include "finch/util/FinDestroyUtil.h"
#include "runtime/ClassInfo.h"

namespace finch::input::mouse {

FinMouseButton::FinMouseButton(int32_t ID) : FinInput(runtime::Value(ID)), justPressedPosition(math::FinPoint::fromPool(0, 0)) {}

void FinMouseButton::onDown() {
    if (FinG::mouse && FinG::mouse->enabled) press();
}

void FinMouseButton::onUp() {
    if (FinG::mouse && FinG::mouse->enabled) releaseWhenSeen();
}

void FinMouseButton::update() {
    FinInput::update();
    const FinMouse* mouse = FinG::mouse.get();
    const FinGame* game = FinG::game.get();
    const int32_t ticks = game ? game->ticks : 0;
    if (current == FinInputState::JUST_PRESSED) {
        if (justPressedPosition && mouse) {
            justPressedPosition->set_x(mouse->viewX);
            justPressedPosition->set_y(mouse->viewY);
        }
        justPressedTimeInTicks = ticks;
    } else if (current == FinInputState::JUST_RELEASED) {
        runtime::Ref<math::FinPoint> start = math::FinPoint::fromPool(0, 0);
        if (justPressedPosition) start->set(justPressedPosition->x, justPressedPosition->y);
        runtime::Ref<math::FinPoint> end = mouse ? mouse->getViewPosition() : math::FinPoint::fromPool();
        FinG::swipes.push_back(runtime::make<FinSwipe>(ID.toInt32(), std::move(start), std::move(end), justPressedTimeInTicks));
    }
}

void FinMouseButton::destroy() { justPressedPosition = util::FinDestroyUtil::put(justPressedPosition); }

FinMouseButton* FinMouseButton::getByID(int32_t id) {
    FinMouse* mouse = FinG::mouse.get();
    if (!mouse) return nullptr;
    switch (id) {
        case LEFT: return mouse->_leftButton.get();
        case MIDDLE: return mouse->_middleButton.get();
        case RIGHT: return mouse->_rightButton.get();
        default: return nullptr;
    }
}

}  // namespace finch::input::mouse

RUNTIME_REGISTER_CLASS(finch::input::mouse::FinMouseButton, "finch.input.mouse.FinMouseButton", finch::input::FinInput) {
    using finch::input::mouse::FinMouseButton;
    using runtime::Args;
    using runtime::Value;
    c.field("justPressedPosition", &FinMouseButton::justPressedPosition);
    c.field("justPressedTimeInTicks", &FinMouseButton::justPressedTimeInTicks);
    c.method("destroy", &FinMouseButton::destroy).method("update", &FinMouseButton::update);
    // Listeners: the event (null from the mouse manager) is taken and not read.
    c.method("onDown", 1, [](FinMouseButton& b, Args) {
        b.onDown();
        return Value();
    });
    c.method("onUp", 1, [](FinMouseButton& b, Args) {
        b.onUp();
        return Value();
    });
    c.staticMethod("getByID", 1, [](Args a) {
        return Value(runtime::Ref<FinMouseButton>(FinMouseButton::getByID(runtime::arg<int32_t>(a, 0))));
    });
    c.constructor([](Args a) { return runtime::make<FinMouseButton>(runtime::arg<int32_t>(a, 0)); });
}
