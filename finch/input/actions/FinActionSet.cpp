#include "finch/input/actions/FinActionSet.h"

#include <algorithm>

#include "finch/util/FinDestroyUtil.h"
#include "runtime/ClassInfo.h"

namespace finch::input::actions {

FinActionSet::FinActionSet(std::string name, std::optional<std::vector<runtime::Ref<FinActionDigital>>> digital,
                           std::optional<std::vector<runtime::Ref<FinActionAnalog>>> analog)
    : name(std::move(name)), digitalActions(std::move(digital)), analogActions(std::move(analog)) {
    if (!digitalActions) digitalActions.emplace();
    if (!analogActions) analogActions.emplace();
}

namespace {

template <class T>
bool appendOnce(std::optional<std::vector<runtime::Ref<T>>>& list, T* action) {
    if (!list || !action) return false;
    if (std::find(list->begin(), list->end(), action) != list->end()) return false;
    list->emplace_back(action);
    return true;
}

}  // namespace

bool FinActionSet::add(const runtime::Ref<FinAction>& action) {
    if (!action) return false;
    if (action->type == FinInputType::DIGITAL) return appendOnce(digitalActions, dynamic_cast<FinActionDigital*>(action.get()));
    return appendOnce(analogActions, dynamic_cast<FinActionAnalog*>(action.get()));
}

void FinActionSet::update() {
    if (!active) return;
    // By index with the length read anew: an action's callback may add to its set.
    if (digitalActions) {
        for (size_t i = 0; digitalActions && i < digitalActions->size(); ++i) {
            const runtime::Ref<FinActionDigital> action = (*digitalActions)[i];
            if (action) action->update();
        }
    }
    if (analogActions) {
        for (size_t i = 0; analogActions && i < analogActions->size(); ++i) {
            const runtime::Ref<FinActionAnalog> action = (*analogActions)[i];
            if (action) action->update();
        }
    }
}

void FinActionSet::destroy() {
    if (digitalActions) util::FinDestroyUtil::destroyArray(&*digitalActions);
    if (analogActions) util::FinDestroyUtil::destroyArray(&*analogActions);
    digitalActions.reset();
    analogActions.reset();
}

}  // namespace finch::input::actions

RUNTIME_REGISTER_CLASS(finch::input::actions::FinActionSet, "finch.input.actions.FinActionSet", runtime::Object) {
    using finch::input::actions::FinActionSet;
    using runtime::Args;
    using runtime::Value;
    c.field("name", &FinActionSet::name).field("digitalActions", &FinActionSet::digitalActions);
    c.field("analogActions", &FinActionSet::analogActions).field("active", &FinActionSet::active);
    c.method("add", 1, [](FinActionSet& s, Args a) {
        return Value(s.add(runtime::argOr<runtime::Ref<finch::input::actions::FinAction>>(a, 0, nullptr)));
    });
    c.method("update", &FinActionSet::update).method("destroy", &FinActionSet::destroy);
    c.constructor([](Args a) {
        using namespace finch::input::actions;
        return runtime::make<FinActionSet>(runtime::arg<std::string>(a, 0),
                                           runtime::arg<std::optional<std::vector<runtime::Ref<FinActionDigital>>>>(a, 1),
                                           runtime::arg<std::optional<std::vector<runtime::Ref<FinActionAnalog>>>>(a, 2));
    });
}
