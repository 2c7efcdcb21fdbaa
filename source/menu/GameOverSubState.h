// The panel shown when the computer has won the stage: "Retry" the map or "Quit" to map select.
#pragma once

#include <string>

#include "runtime/ClassDecl.h"
#include "source/menu/AbstractStageEndSubState.h"

namespace menu {

class GameOverSubState : public AbstractStageEndSubState {
    RUNTIME_CLASS(GameOverSubState);

    explicit GameOverSubState(std::string map);

    void onRetry();

    std::string thisStage;
};

}  // namespace menu
