// A stage on one map of `Constants.maps`, named when the state is made.
#pragma once

#include <string>

#include "finch/FinState.h"
#include "runtime/ClassDecl.h"

namespace play {

class PlayState : public finch::FinState {
    RUNTIME_CLASS(PlayState);

    explicit PlayState(std::string map);

    void update(double elapsed) override;

    std::string map;
};

}  // namespace play
