#include "source/menu/GameOverSubState.h"

#include <utility>

#include "runtime/ClassInfo.h"
#include "source/menu/MenuState.h"
#include "source/play/PlayState.h"

RUNTIME_REGISTER_CLASS(menu::GameOverSubState, "menu.GameOverSubState", menu::AbstractStageEndSubState) {
    using menu::GameOverSubState;
    c.constructor([](runtime::Args a) { return runtime::make<GameOverSubState>(runtime::arg<std::string>(a, 0)); });
    c.inherits({"onQuit"});
    c.field("thisStage", &GameOverSubState::thisStage);
    c.method("onRetry", 0, [](GameOverSubState& s, runtime::Args) {
        s.onRetry();
        return runtime::Value();
    });
}

namespace menu {

GameOverSubState::GameOverSubState(std::string map) : AbstractStageEndSubState("Game Over"), thisStage(std::move(map)) {
    // The options are this panel's members, which a caller by name may keep after the panel is gone.
    addOption("Retry", Action::bind(this, &GameOverSubState::onRetry));
    addOption("Quit", Action::bind(this, &GameOverSubState::onQuit));
}

void GameOverSubState::onRetry() {
    MenuState::switchTo([map = thisStage] { return runtime::make<play::PlayState>(map); });
}

}  // namespace menu
