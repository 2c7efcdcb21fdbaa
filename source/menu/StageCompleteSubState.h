// The panel shown when the player has won the stage: "Next" map (unless it was the last one) or
// "Quit" to map select. Building it records the completion in the saved progress and writes the
// save at once, so that the progress survives however the program ends.
#pragma once

#include <optional>
#include <string>

#include "runtime/ClassDecl.h"
#include "runtime/Nullable.h"
#include "source/menu/AbstractStageEndSubState.h"

namespace menu {

class StageCompleteSubState : public AbstractStageEndSubState {
    RUNTIME_CLASS(StageCompleteSubState);

    explicit StageCompleteSubState(const std::string& map);

    void onNext();

    // The map after the completed one; none after the last map.
    runtime::Nullable<std::string> nextMap;
};

}  // namespace menu
