#include "source/menu/InGameSubState.h"

#include <utility>

#include "finch/input/actions/FinAction.h"
#include "runtime/ClassInfo.h"
#include "source/Ctrl.h"
#include "source/menu/MenuState.h"
#include "source/play/PlayState.h"

RUNTIME_REGISTER_CLASS(menu::InGameSubState, "menu.InGameSubState", menu::AbstractStageEndSubState) {
    using menu::InGameSubState;
    c.constructor([](runtime::Args a) { return runtime::make<InGameSubState>(runtime::arg<std::string>(a, 0)); });
    c.inherits({"onQuit"});
    c.field("thisStage", &InGameSubState::thisStage).field("inputDelay", &InGameSubState::inputDelay);
    c.method("onContinue", 0, [](InGameSubState& s, runtime::Args) {
        s.onContinue();
        return runtime::Value();
    });
    c.method("onRetry", 0, [](InGameSubState& s, runtime::Args) {
        s.onRetry();
        return runtime::Value();
    });
}

namespace menu {

InGameSubState::InGameSubState(std::string map) : AbstractStageEndSubState("Pause"), thisStage(std::move(map)) {
    // The options are this panel's members, which a caller by name may keep after the panel is gone.
    addOption("Back", Action::bind(this, &InGameSubState::onContinue));
    addOption("Retry", Action::bind(this, &InGameSubState::onRetry));
    addOption("Quit", Action::bind(this, &InGameSubState::onQuit));
}

void InGameSubState::update(double elapsed) {
    AbstractStageEndSubState::update(elapsed);
    if (Ctrl::menu && Ctrl::menu->triggered && inputDelay) close();
    inputDelay = true;
}

void InGameSubState::onContinue() { close(); }

void InGameSubState::onRetry() {
    MenuState::switchTo([map = thisStage] { return runtime::make<play::PlayState>(map); });
}

}  // namespace menu
