#include "finch/input/actions/FinActionInput.h"

#include "finch/input/actions/FinAction.h"
#include "finch/input/actions/FinActionInputDigitalGamepad.h"
#include "finch/input/actions/FinActionInputDigitalKeyboard.h"
#include "runtime/ClassInfo.h"

namespace finch::input::actions::detail {

// The field list every action input shares, in declaration order.
template <class T>
void describeActionInput(runtime::ClassBuilder<T>& c) {
    using runtime::Value;
    c.field("type", &T::type).field("device", &T::device);
    c.field("deviceID", &T::deviceID).field("destroyed", &T::destroyed);
    c.field("inputID", &T::inputID).field("trigger", &T::trigger);
    c.method("check", 1, [](T& i, runtime::Args a) { return Value(i.check(runtime::arg<runtime::Ref<FinAction>>(a, 0).get())); });
    c.method("update", 0, [](T& i, runtime::Args) {
        i.update();
        return Value();
    });
    c.method("destroy", 0, [](T& i, runtime::Args) {
        i.destroy();
        return Value();
    });
}

}  // namespace finch::input::actions::detail

RUNTIME_REGISTER_CLASS(finch::input::actions::FinActionInput, "finch.input.actions.FinActionInput", runtime::Object) {
    using namespace finch::input::actions;
    detail::describeActionInput(c);
    c.constructor([](runtime::Args a) {
        return runtime::make<FinActionInput>(runtime::arg<FinInputType>(a, 0), runtime::arg<FinInputDevice>(a, 1),
                                             runtime::arg<int32_t>(a, 2), runtime::arg<int32_t>(a, 3), runtime::argOr(a, 4, -2));
    });
}

RUNTIME_REGISTER_CLASS(finch::input::actions::FinActionInputDigital, "finch.input.actions.FinActionInputDigital",
                       finch::input::actions::FinActionInput) {
    using namespace finch::input::actions;
    detail::describeActionInput(c);
    c.constructor([](runtime::Args a) {
        return runtime::make<FinActionInputDigital>(runtime::arg<FinInputDevice>(a, 0), runtime::arg<int32_t>(a, 1),
                                                    runtime::arg<int32_t>(a, 2), runtime::argOr(a, 3, -2));
    });
}

RUNTIME_REGISTER_CLASS(finch::input::actions::FinActionInputDigitalKeyboard, "finch.input.actions.FinActionInputDigitalKeyboard",
                       finch::input::actions::FinActionInputDigital) {
    using namespace finch::input::actions;
    detail::describeActionInput(c);
    c.constructor([](runtime::Args a) {
        return runtime::make<FinActionInputDigitalKeyboard>(runtime::arg<int32_t>(a, 0), runtime::arg<int32_t>(a, 1));
    });
}

RUNTIME_REGISTER_CLASS(finch::input::actions::FinActionInputDigitalGamepad, "finch.input.actions.FinActionInputDigitalGamepad",
                       finch::input::actions::FinActionInputDigital) {
    using namespace finch::input::actions;
    c.field("input", &FinActionInputDigitalGamepad::input);
    detail::describeActionInput(c);
    c.constructor([](runtime::Args a) {
        return runtime::make<FinActionInputDigitalGamepad>(runtime::arg<int32_t>(a, 0), runtime::arg<int32_t>(a, 1), runtime::argOr(a, 2, -2));
    });
}
