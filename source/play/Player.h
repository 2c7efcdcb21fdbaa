// The actor the person at the keys controls: during its turn it reads the game's controls and
// turns them into the actor's walk and jump requests, its aim and its charge. Releasing the fire
// control shoots and ends the turn.
#pragma once

#include "runtime/ClassDecl.h"
#include "runtime/Ref.h"
#include "source/play/Actor.h"

namespace finch::sound {
class FinSound;
}

namespace play {

class Player : public Actor {
    RUNTIME_CLASS(Player);

    Player(double x, double y);

    void update(double elapsed) override;

    // Degrees of aim turned per second while an aim control is held.
    static constexpr double kAimRate = 90;

    // The charge sound while it plays; cleared when it ends or is stopped, so a release never
    // stops a sound that the pool has handed to someone else since.
    runtime::Ref<finch::sound::FinSound> chargeSound;
    bool facingRight = true;
    // Elevation against the facing direction: -90 straight up, 0 level, 90 straight down.
    double aimHeight = 0;
};

}  // namespace play
