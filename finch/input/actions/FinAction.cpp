#include "finch/input/actions/FinAction.h"

#include <algorithm>

#include "finch/FinG.h"
#include "finch/FinGame.h"
#include "finch/input/actions/FinActionInputDigitalGamepad.h"
#include "finch/input/actions/FinActionInputDigitalKeyboard.h"
#include "finch/util/FinDestroyUtil.h"
#include "runtime/ClassInfo.h"

namespace finch::input::actions {

namespace {

int32_t frameTicks() {
    const FinGame* game = FinG::game.get();
    return game ? game->ticks : 0;
}

}  // namespace

FinAction* FinAction::addGenericInput(const runtime::Ref<FinActionInput>& input) {
    if (!inputs) inputs.emplace();
    if (!checkExists(input.get())) inputs->push_back(input);
    return this;
}

bool FinAction::checkExists(const FinActionInput* input) const {
    if (!inputs) return false;
    return std::any_of(inputs->begin(), inputs->end(), [input](const runtime::Ref<FinActionInput>& i) { return i.get() == input; });
}

bool FinAction::check() {
    const int32_t ticks = frameTicks();
    if (_timestamp == ticks) return triggered;
    _x.reset();
    _y.reset();
    _timestamp = ticks;
    triggered = false;
    // Downward, so that dropping a destroyed input leaves the indices still to visit valid.
    for (size_t i = inputs ? inputs->size() : 0; i-- > 0;) {
        if (!inputs || i >= inputs->size()) continue;
        const runtime::Ref<FinActionInput> input = (*inputs)[i];
        if (!input) continue;
        if (input->destroyed) {
            inputs->erase(std::find(inputs->begin(), inputs->end(), input));
            continue;
        }
        input->update();
        if (input->check(this)) triggered = true;
    }
    return triggered;
}

void FinAction::destroy() {
    if (inputs) util::FinDestroyUtil::destroyArray(&*inputs);
    inputs.reset();
}

FinActionDigital* FinActionDigital::addKey(int32_t key, int32_t trigger) {
    addGenericInput(runtime::make<FinActionInputDigitalKeyboard>(key, trigger));
    return this;
}

FinActionDigital* FinActionDigital::addGamepad(int32_t inputID, int32_t trigger, int32_t gamepadID) {
    addGenericInput(runtime::make<FinActionInputDigitalGamepad>(inputID, trigger, gamepadID));
    return this;
}

bool FinActionDigital::check() {
    const bool result = FinAction::check();
    if (result && callback) callback(runtime::Ref<FinActionDigital>(this));
    return result;
}

void FinActionDigital::destroy() {
    callback = nullptr;
    FinAction::destroy();
}

bool FinActionAnalog::check() {
    const bool result = FinAction::check();
    if (result && callback) callback(runtime::Ref<FinActionAnalog>(this));
    return result;
}

void FinActionAnalog::destroy() {
    callback = nullptr;
    FinAction::destroy();
}

namespace detail {

template <class T>
void describeAction(runtime::ClassBuilder<T>& c) {
    using runtime::Args;
    using runtime::Value;
    c.field("type", &T::type);
    c.field("name", &T::name).field("triggered", &T::triggered).field("inputs", &T::inputs);
    c.field("_x", &T::_x).field("_y", &T::_y).field("_timestamp", &T::_timestamp);
    c.method("check", 0, [](T& a, Args) { return Value(a.check()); });
    c.method("update", 0, [](T& a, Args) {
        a.update();
        return Value();
    });
    c.method("destroy", 0, [](T& a, Args) {
        a.destroy();
        return Value();
    });
    c.method("checkExists", 1, [](T& a, Args args) {
        return Value(a.checkExists(runtime::argOr<runtime::Ref<FinActionInput>>(args, 0, nullptr).get()));
    });
    c.method("addGenericInput", 1, [](T& a, Args args) {
        if (auto input = runtime::argOr<runtime::Ref<FinActionInput>>(args, 0, nullptr)) a.addGenericInput(input);
        return Value(runtime::Ref<T>(&a));
    });
}

}  // namespace detail

}  // namespace finch::input::actions

RUNTIME_REGISTER_CLASS(finch::input::actions::FinAction, "finch.input.actions.FinAction", runtime::Object) {
    using namespace finch::input::actions;
    detail::describeAction(c);
    c.constructor([](runtime::Args a) {
        return runtime::make<FinAction>(runtime::arg<FinInputType>(a, 0), runtime::arg<std::string>(a, 1));
    });
}

RUNTIME_REGISTER_CLASS(finch::input::actions::FinActionDigital, "finch.input.actions.FinActionDigital", finch::input::actions::FinAction) {
    using namespace finch::input::actions;
    using runtime::Args;
    using runtime::Value;
    detail::describeAction(c);
    c.field("callback", &FinActionDigital::callback);
    c.method("add", 1, [](FinActionDigital& a, Args args) {
        if (auto input = runtime::argOr<runtime::Ref<FinActionInputDigital>>(args, 0, nullptr)) a.add(input);
        return Value(runtime::Ref<FinActionDigital>(&a));
    });
    c.method("addKey", 2, [](FinActionDigital& a, Args args) {
        return Value(runtime::Ref<FinActionDigital>(a.addKey(runtime::arg<int32_t>(args, 0), runtime::arg<int32_t>(args, 1))));
    });
    c.method("addGamepad", 3, [](FinActionDigital& a, Args args) {
        return Value(runtime::Ref<FinActionDigital>(
            a.addGamepad(runtime::arg<int32_t>(args, 0), runtime::arg<int32_t>(args, 1), runtime::argOr(args, 2, -2))));
    });
    c.constructor([](Args a) {
        return runtime::make<FinActionDigital>(runtime::arg<std::optional<std::string>>(a, 0),
                                               runtime::arg<FinActionDigital::Callback>(a, 1));
    });
}

RUNTIME_REGISTER_CLASS(finch::input::actions::FinActionAnalog, "finch.input.actions.FinActionAnalog", finch::input::actions::FinAction) {
    using namespace finch::input::actions;
    using runtime::Args;
    detail::describeAction(c);
    c.field("callback", &FinActionAnalog::callback);
    c.constructor([](Args a) {
        return runtime::make<FinActionAnalog>(runtime::arg<std::optional<std::string>>(a, 0),
                                              runtime::arg<FinActionAnalog::Callback>(a, 1));
    });
}
