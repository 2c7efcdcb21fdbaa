// A named group of input actions with an `active` flag; the action manager updates the actions of
// its active sets once per update step and keeps the flag in line with its device register.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "finch/input/actions/FinAction.h"
#include "finch/util/IFinDestroyable.h"
#include "runtime/ClassDecl.h"
#include "runtime/Nullable.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace finch::input::actions {

class FinActionSet : public runtime::Object, public util::IFinDestroyable {
    RUNTIME_CLASS(FinActionSet);

    explicit FinActionSet(std::string name, std::optional<std::vector<runtime::Ref<FinActionDigital>>> digitalActions = std::nullopt,
                          std::optional<std::vector<runtime::Ref<FinActionAnalog>>> analogActions = std::nullopt);

    // False when the action is listed already.
    bool add(const runtime::Ref<FinAction>& action);
    void update();
    void destroy() override;

    std::string name;
    // Null after destroy.
    runtime::Nullable<std::vector<runtime::Ref<FinActionDigital>>> digitalActions;
    runtime::Nullable<std::vector<runtime::Ref<FinActionAnalog>>> analogActions;
    bool active = true;
};

}  // namespace finch::input::actions
