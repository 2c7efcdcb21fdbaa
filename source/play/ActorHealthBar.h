// The bar above an actor: its health over the range it started with, green for the player's side
// and blue for the computer's, with a black two-pixel border and a see-through empty part. The
// shown value drains (or rises) towards the actor's health at one point per second, and the bar
// draws the value of the step before.
#pragma once

#include <cstdint>

#include "finch/ui/FinBar.h"
#include "runtime/ClassDecl.h"
#include "runtime/Ref.h"
#include "runtime/Weak.h"

namespace play {

class Actor;

class ActorHealthBar : public finch::ui::FinBar {
    RUNTIME_CLASS(ActorHealthBar);

    explicit ActorHealthBar(Actor* actor);

    void update(double elapsed) override;

    static constexpr int32_t kWidth = 64;
    static constexpr int32_t kHeight = 8;
    // Above the shaft's top edge.
    static constexpr double kRise = 24;
    // The empty part's alpha is 0: only the border shows there.
    static constexpr uint32_t kEmptyColour = 0x00005100;
    static constexpr uint32_t kPlayerColour = 0xFF00F400;
    static constexpr uint32_t kComputerColour = 0xFF00A3F4;
    static constexpr uint32_t kBorderColour = 0xFF000000;
    static constexpr int32_t kBorderSize = 2;

    // The actor owns its bar, and the bar only follows it: a bar outliving its actor (or the
    // constructor that made it, when that failed after the bar joined the group) has nothing to show.
    runtime::Weak<Actor> actor;
    // Read by name by the bar's own update.
    double displayValue = 0;

private:
    void colourFor_(int32_t team);

    // The team the colours were made for.
    int32_t team_ = 0;
};

}  // namespace play
