// One combatant of a stage: three sprites (shaft and two rolling balls) riding a rotation-locked
// physics body. A controller (the player's keys or the computer) sets one-frame requests and the
// aim during the actor's turn; the actor's update turns them into motion of the body in the next
// step. Explosions hurt it; leaving the camera's view kills it.
#pragma once

#include <cstdint>
#include <optional>

#include "finch/group/FinTypedGroup.h"
#include "kite/phys/Body.h"
#include "kite/phys/Material.h"
#include "kite/shape/Shape.h"
#include "runtime/ClassDecl.h"
#include "runtime/Ref.h"

namespace finch {
class FinSprite;
namespace sound {
class FinSound;
}
}  // namespace finch

namespace play {

class PlayState;
class ActorHealthBar;

class Actor : public finch::group::FinTypedGroup {
    RUNTIME_CLASS(Actor);

    // Needs the play state to be current: the health bar goes into its group.
    Actor(double x, double y);

    void update(double elapsed) override;
    void kill() override;
    virtual bool set_myTurn(bool value);
    virtual void shoot();
    [[nodiscard]] virtual int32_t getTeam() const { return 0; }

    void hurt(double damage);
    void setIndex(int32_t index);
    // The current state when it is the play state, else null.
    [[nodiscard]] static PlayState* getState();

    // The volume of the slap a summed contact impulse of that length makes; none up to 7000.
    [[nodiscard]] static std::optional<double> slapVolume(double impulse);

    [[nodiscard]] double get_x() const;
    [[nodiscard]] double get_y() const;
    [[nodiscard]] double get_width() const;
    [[nodiscard]] double get_height() const;

    // Above this summed contact impulse the body slaps; full volume 8000 further on.
    static constexpr double kSlapImpulse = 7000;
    static constexpr double kSlapRange = 8000;
    // Seconds of grace after the ground stopped pushing up.
    static constexpr double kGroundGrace = 0.1;
    static constexpr double kWalkSpeed = 100;
    static constexpr double kJumpSpeed = 200;
    static constexpr double kJumpCooldown = 0.5;

    runtime::Ref<kite::phys::Body> body;
    double aimAngle = 0;
    bool myTurn = false;
    bool chargingShot = false;
    double shootPower = 1.0;
    bool moveLeft = false;
    bool moveRight = false;
    bool jump = false;
    double jumpCooldown = 0;
    double health = 3.0;
    runtime::Ref<finch::FinSprite> sprShaft;
    runtime::Ref<finch::FinSprite> sprLeft;
    runtime::Ref<finch::FinSprite> sprRight;
    double leftDir;
    double rightDir;
    double offGroundTimer = 0;
    runtime::Ref<kite::shape::Shape> footShape;
    double stepTimer = 0;

protected:
    // The sound of a shot being charged, kept in `sound` (the controller's own field) until it
    // ends by itself, which empties the field, or is stopped.
    void startChargeSound(runtime::Ref<finch::sound::FinSound>& sound);
    static void stopChargeSound(runtime::Ref<finch::sound::FinSound>& sound);
    [[nodiscard]] bool grounded() const { return offGroundTimer < kGroundGrace; }
    // Frees the foot while walking, so the body glides instead of sticking to the slope.
    void setFootFriction(double dynamicFriction, double staticFriction);

private:
    // The foot's material, held so that switching its friction every frame makes no new handle.
    runtime::Ref<kite::phys::Material> footMaterial_;
};

}  // namespace play
