// The base of the panels drawn over a running stage (pause, game over, stage complete): a
// translucent black cover, a large white title near the top and a column of centred menu buttons.
#pragma once

#include <cstdint>
#include <string>

#include "finch/FinSubState.h"
#include "runtime/ClassDecl.h"
#include "runtime/Function.h"

namespace menu {

class AbstractStageEndSubState : public finch::FinSubState {
    RUNTIME_CLASS(AbstractStageEndSubState);

    using Action = runtime::Function<void()>;

    explicit AbstractStageEndSubState(const std::string& title);

    // One more option button, below the ones already there.
    void addOption(const std::string& label, Action action);
    // Leave the stage for the map-select screen, shown without its slide.
    void onQuit();

    static constexpr uint32_t COVER = 0x90000000;

    int32_t optionQty = 0;
};

}  // namespace menu
