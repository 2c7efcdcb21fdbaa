#include "source/play/PlayState.h"

#include <utility>

#include "finch/FinSprite.h"
#include "finch/effects/particles/FinTypedEmitter.h"
#include "finch/group/FinTypedGroup.h"
#include "kite/dynamics/InteractionFilter.h"
#include "runtime/ClassInfo.h"
#include "source/play/Terrain.h"

RUNTIME_REGISTER_CLASS(play::PlayState, "play.PlayState", finch::FinState) {
    using play::PlayState;
    c.constructor([](runtime::Args a) { return runtime::make<PlayState>(runtime::argOr<std::string>(a, 0, "")); });
    c.field("map", &PlayState::map);
    c.field("emptySpr", &PlayState::emptySpr).field("fullSpr", &PlayState::fullSpr);
    c.field("damageMask", &PlayState::damageMask).field("terrain", &PlayState::terrain);
    c.field("actorFilter", &PlayState::actorFilter).field("dustParticles", &PlayState::dustParticles);
    c.field("shockwaveGroup", &PlayState::shockwaveGroup);
    c.field("flashSprite", &PlayState::flashSprite);
    c.method("explosion", &PlayState::explosion).method("updateDamageMask", &PlayState::updateDamageMask);
}

namespace play {

PlayState::PlayState(std::string map) : map(std::move(map)) {}

PlayState::~PlayState() = default;

}  // namespace play
