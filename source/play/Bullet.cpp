#include "source/play/Bullet.h"

#include <cmath>
#include <numbers>

#include "finch/FinG.h"
#include "finch/addons/kite/FinKiteSpace.h"
#include "finch/effects/particles/FinTypedEmitter.h"
#include "finch/math/FinPoint.h"
#include "kite/dynamics/InteractionFilter.h"
#include "kite/geom/Vec2.h"
#include "kite/phys/BodyList.h"
#include "kite/space/Space.h"
#include "runtime/ClassInfo.h"
#include "source/AssetPaths.h"
#include "source/play/CollisionGroups.h"
#include "source/play/PlayState.h"

RUNTIME_REGISTER_CLASS(play::Bullet, "play.Bullet", finch::FinSprite) {
    using play::Bullet;
    c.constructor([](runtime::Args) { return runtime::make<Bullet>(); });
    c.field("vec2", &Bullet::vec2).field("terrainFilter", &Bullet::terrainFilter).field("trailTimer", &Bullet::trailTimer);
    c.method("fire", &Bullet::fire).method("explode", &Bullet::explode);
    c.method("getState", 0, [](Bullet&, runtime::Args) { return runtime::Value(runtime::Ref<play::PlayState>(Bullet::getState())); });
}

namespace play {

Bullet::Bullet() : FinSprite(0, 0, runtime::Value(AssetPaths::BULLET)) {
    terrainFilter = runtime::make<kite::dynamics::InteractionFilter>(collision::GROUND, collision::GROUND);
    vec2 = runtime::make<kite::geom::Vec2>(0, 0);
    setSize(16, 16);
    offset->set(6, 0);
    origin->set(14, 8);
}

Bullet::~Bullet() = default;

void Bullet::fire(double angle, double power) {
    velocity->setPolarRadians(kSpeed * power, std::numbers::pi / 180 * angle);
    acceleration->set(0, kFall);
}

void Bullet::update(double elapsed) {
    FinSprite::update(elapsed);
    set_angle(180 / std::numbers::pi * velocity->get_radians());
    vec2->setxy(x + 8, y + 8);

    trailTimer -= elapsed;
    if (trailTimer < 0) {
        trailTimer = kTrailPeriod;
        if (PlayState* state = getState(); state && state->trailParticles) {
            state->trailParticles->x = x;
            state->trailParticles->y = y;
            state->trailParticles->start(true, 1.0, 1);
        }
    }

    const auto& space = finch::addons::kite::FinKiteSpace::space;
    if (space) {
        auto found = space->bodiesInCircle(vec2.get(), kProbeRadius, false, terrainFilter.get());
        if (found->get_length() > 0) explode();
    }

    if (x + get_width() < 0 || x > finch::FinG::width || y > finch::FinG::height) kill();
}

void Bullet::explode() {
    kill();
    if (PlayState* state = getState()) state->explosion(x, y, kBlastRadius);
}

PlayState* Bullet::getState() { return dynamic_cast<PlayState*>(finch::FinG::get_state()); }

}  // namespace play
