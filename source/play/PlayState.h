// A stage on one map of `Constants.maps`, named when the state is made.
#pragma once

#include <string>

#include "finch/FinState.h"
#include "runtime/ClassDecl.h"
#include "runtime/Ref.h"

namespace finch {
class FinSprite;
}
namespace finch::effects::particles {
class FinTypedEmitter;
}
namespace finch::group {
class FinTypedGroup;
}
namespace kite::dynamics {
class InteractionFilter;
}

namespace play {

class Terrain;

class PlayState : public finch::FinState {
    RUNTIME_CLASS(PlayState);

    explicit PlayState(std::string map);
    ~PlayState() override;

    // A blast at (x, y) in world pixels: sound, shake, flash, ring, dust, a hole of that radius in
    // the shown map and in the ground, then a push and damage for every actor body it reaches.
    void explosion(double x, double y, double radius);
    // The damage mask's red channel becomes the full picture's alpha.
    void updateDamageMask();

    std::string map;
    runtime::Ref<finch::FinSprite> emptySpr;
    runtime::Ref<finch::FinSprite> fullSpr;
    runtime::Ref<finch::FinSprite> damageMask;
    runtime::Ref<Terrain> terrain;
    runtime::Ref<kite::dynamics::InteractionFilter> actorFilter;
    runtime::Ref<finch::effects::particles::FinTypedEmitter> dustParticles;
    runtime::Ref<finch::group::FinTypedGroup> shockwaveGroup;
    runtime::Ref<finch::FinSprite> flashSprite;

private:
    // The damage mask's red into the full picture's alpha over one rectangle of both.
    void copyDamage_(double x, double y, double width, double height);
};

}  // namespace play
