// A fired shot: a framework sprite moved by its own velocity and a downward pull of 300 px/s²
// (not the physics world's gravity). It passes through actors and explodes where terrain lies
// within 8 px of its centre; leaving the screen at the left, right or bottom, it just vanishes.
// Shots live in the play state's bullet group and are recycled by the actors that fire them.
#pragma once

#include "finch/FinSprite.h"
#include "runtime/ClassDecl.h"
#include "runtime/Ref.h"

namespace kite::geom {
class Vec2;
}
namespace kite::dynamics {
class InteractionFilter;
}

namespace play {

class PlayState;

class Bullet : public finch::FinSprite {
    RUNTIME_CLASS(Bullet);

    Bullet();
    ~Bullet() override;

    static constexpr double kSpeed = 500;
    static constexpr double kFall = 300;
    static constexpr double kProbeRadius = 8;
    static constexpr double kBlastRadius = 50;
    static constexpr double kTrailPeriod = 0.05;

    // Angle in degrees (0 right, 90 down), power 0 to 1.
    void fire(double angle, double power);
    void update(double elapsed) override;
    void explode();
    [[nodiscard]] static PlayState* getState();

    // The centre of the hit box, where the ground is probed; kept and updated in place.
    runtime::Ref<kite::geom::Vec2> vec2;
    runtime::Ref<kite::dynamics::InteractionFilter> terrainFilter;
    double trailTimer = 0;
};

}  // namespace play
