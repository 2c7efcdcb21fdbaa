// The computer's actor: team 1. Until it learns to aim and shoot, it hands its turn on at once.
#pragma once

#include <cstdint>

#include "runtime/ClassDecl.h"
#include "source/play/Actor.h"

namespace play {

class AIPlayer : public Actor {
    RUNTIME_CLASS(AIPlayer);

    AIPlayer(double x, double y);

    void update(double elapsed) override;
    [[nodiscard]] int32_t getTeam() const override { return 1; }
};

}  // namespace play
