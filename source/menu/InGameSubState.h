// The pause panel, opened by the menu action during a stage: "Back" (or the menu action again)
// closes it and the stage goes on; "Retry" starts the map afresh; "Quit" goes to map select.
#pragma once

#include <string>

#include "runtime/ClassDecl.h"
#include "source/menu/AbstractStageEndSubState.h"

namespace menu {

class InGameSubState : public AbstractStageEndSubState {
    RUNTIME_CLASS(InGameSubState);

    explicit InGameSubState(std::string map);

    void update(double elapsed) override;
    void onContinue();
    void onRetry();

    std::string thisStage;
    // False until the first update has run: the press that opened the panel must not close it.
    bool inputDelay = false;
};

}  // namespace menu
