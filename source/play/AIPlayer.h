// The computer's actor (team 1). It drives the same requests and fields a player's keys do, from
// a phase function run once per frame of its turn: plan (pick the nearest actor that is not the
// computer's and a spot 200 px from it), move (walk there, jumping when stuck, stopping after 5 s
// or before ground it could not walk back up or that lies in water), shoot (one frame: a clear
// angle and a power found by simulating shots) and charge (power rising as if the fire control
// were held, then fire and hand the turn back).
#pragma once

#include <cstdint>
#include <string>

#include "kite/geom/Vec2.h"
#include "runtime/ClassDecl.h"
#include "runtime/Value.h"
#include "runtime/Ref.h"
#include "source/play/Actor.h"
#include "source/play/Pooled.h"

namespace finch::sound {
class FinSound;
}
namespace kite::dynamics {
class InteractionFilter;
}
namespace kite::geom {
class AABB;
class Ray;
}  // namespace kite::geom
namespace kite::phys {
class BodyList;
}

namespace play {

// How one simulated shot ended. `endPosition` is borrowed from the vector pool and goes back when
// the result goes.
struct SimShotResult {
    Pooled<kite::geom::Vec2> endPosition;
    // Ground lay within the probe's radius of the last position.
    bool hitTerrain = false;
    // The x of the last step that came vertically closer to the target; -1 when none did.
    double xAtLastTargetY = -1;
    // Positive while falling.
    double yVelocityAtEnd = 0;

    // "{ endPosition: { x: X y: Y }, hitTerrain: B, xAtLastTargetY: X, yVelocityAtEnd: V }"
    [[nodiscard]] std::string toString() const;
};

// What a shoot phase settles on: the angle and power found by the search, and the aim and power
// it fires with, each off by a small random error.
struct ShotChoice {
    double testAngle = 0;
    double testPower = 0;
    double aimAngle = 0;
    double power = 0;
};

class AIPlayer : public Actor {
    RUNTIME_CLASS(AIPlayer);

    // A phase: one of the four below, run once per frame of the turn.
    using PhaseMethod = void (AIPlayer::*)(double);

    AIPlayer(double x, double y);
    ~AIPlayer() override;

    void kill() override;
    void update(double elapsed) override;
    // Every call, either way, starts the turn over from the plan phase.
    bool set_myTurn(bool value) override;
    void shoot() override;
    [[nodiscard]] int32_t getTeam() const override { return 1; }

    void setPhase(PhaseMethod phase);
    void endTurn();

    void planPhase(double elapsed);
    void movePhase(double elapsed);
    void shootPhase(double elapsed);
    void chargePhase(double elapsed);
    // A shot fired now at `angle` degrees and `power`, in steps of 0.1 s until ground lies within
    // 8 px or it leaves the screen at a side or the bottom. Changes nothing.
    [[nodiscard]] SimShotResult simShot(double angle, double power) const;

    // The same flight and search for any actor shooting at `target`, through ground seen with
    // `terrain`: a player's actor can be aimed as the computer aims its own. The search draws from
    // the framework's generator in the phase's order (clear-line tries, aim error, power error)
    // and starts from `startPower` when that is not negative; notices are logged when `log` is set.
    [[nodiscard]] static SimShotResult simShotFrom(const Actor& shooter, const Actor* target,
                                                   kite::dynamics::InteractionFilter& terrain, double angle,
                                                   double power);
    [[nodiscard]] static ShotChoice chooseShot(const Actor& shooter, const Actor& target,
                                               kite::dynamics::InteractionFilter& terrain, double startPower,
                                               bool log);

    // A write of `turnPhase` by name: null, one of the phases read by name, or any function of
    // the elapsed time.
    void setTurnPhaseValue(const runtime::Value& phase);

    // The walk's goal lies this far from the target, on the opponent's side.
    static constexpr double kStandOff = 200;
    // Close enough to the goal to stop walking.
    static constexpr double kGoalSlack = 20;
    static constexpr double kMoveTime = 5;
    // Standing still this long into the walk counts as stuck.
    static constexpr double kStuckTime = 0.2;
    // The size of `groundCheck`. The box is still placed ahead of the feet on every walking frame,
    // but nothing tests the ground against it any more: it only feeds the "End move (no ground)"
    // notice. Its height neither limits nor steers the walk; `footingAhead` decides where the walk
    // stops.
    static constexpr double kGroundCheckWidth = 5;
    static constexpr double kGroundCheckHeight = 100;
    // The walk looks at the ground this far beyond the body's leading edge.
    static constexpr double kGroundCheckGap = 20;
    // What the computer's walk climbs: slopes up to `slope` degrees, however long, and steeper
    // stretches up to `step` px high between treads it can stand on.
    struct Climb {
        double slope;
        double step;
    };
    // Measured on traced ground. Walking alone, an actor goes up slopes rising toward a walk to
    // the left to 80 degrees, but toward a walk to the right only to 45: the box's lower right
    // corner lies nearer the foot's edge than its left one and catches on anything steeper.
    // Steeper stretches the walk takes either way by its jump when stuck, up to 32 px high.
    // Walking down one way is climbing back the other, so the computer walks down ground falling
    // to the right as far as the leftward climb allows and ground falling to the left as far as
    // the rightward one; each is kept a little short of what was measured.
    static constexpr Climb kClimbLeftward{75, 28};
    static constexpr Climb kClimbRightward{40, 28};
    // The ground is sampled at this spacing, from as far behind the body's middle as the check
    // gap beyond its leading edge lies ahead of it: over 5 px the corners of the traced outline
    // even out.
    static constexpr double kFootingStep = 5;
    // The most samples the footing takes, for a body some 5,000 px wide: an actor's takes a dozen,
    // and a body given a shape that wide by name stands on nothing the walk can judge (and, far
    // wider, a step would no longer move the samples along).
    static constexpr double kMostFootingSamples = 1000;
    static constexpr int kAngleTries = 3;
    // A direction counts as clear when no ground lies nearer than this.
    static constexpr double kClearLine = 100;
    static constexpr int kPowerAttempts = 3;
    static constexpr double kFirstPower = 0.5;
    // A shot that lands this close is never judged too strong.
    static constexpr double kNearLanding = 80;
    // The simulated shot's time step; it falls as a fired shot does (`Bullet::kFall`).
    static constexpr double kSimStep = 0.1;
    // The most steps a simulated flight takes, a minute of it: a shot across the map lands or
    // leaves it within 50, but a map's height or a shooter's place written by name can put the
    // edges out of any flight's reach. A flight that long counts as leaving the map.
    static constexpr int kMostSimSteps = 600;
    static constexpr double kAimError = 5;
    static constexpr double kPowerError = 0.1;

    // Null: none runs.
    PhaseMethod turnPhase = nullptr;
    double phaseTimer = 0;
    runtime::Ref<Actor> target;
    double moveXTarget = 0;
    double lastX = 0;
    runtime::Ref<kite::geom::AABB> groundCheck;
    double testAngle = 0;
    double testPower = -1;
    runtime::Ref<kite::dynamics::InteractionFilter> terrainFilter;
    // The ray of the ground samples, reused every frame.
    runtime::Ref<kite::geom::Ray> testRay;
    // The charge sound while it plays; cleared when it ends or is stopped, so that a kill never
    // stops a sound that the pool has handed to someone else since.
    runtime::Ref<finch::sound::FinSound> chargeSound;
    double targetAimAngle = 0;
    double targetPower = 0;

private:
    // Whether the ground the walk goes on, up to the check gap beyond the body's leading edge, is
    // ground the actor could climb back up by the other way's climb, and out of water wherever
    // it lies lower than the ground the actor stands on.
    // This replaces the single slanted ray of unlimited length that the walk once cast ahead and
    // down: that ray finds some ground almost always, a floor far below an edge or a lake bed
    // included, so the computer walked off cliffs and into water and lost turns there. Cut to the
    // check box's height, it stopped instead at the edge of slopes it could have walked. Judging
    // the ground the feet will actually cross keeps the walk on what it can come back from.
    [[nodiscard]] bool footingAhead(bool movingRight);
    // The top of the ground below (x, top), no farther down than `reach`: `top` itself when the
    // point lies in ground. False when there is none.
    [[nodiscard]] bool groundBelow(double x, double top, double reach, double& ground);
    // One clear-line draw: a random angle of the range into `angle`, and whether no ground lies
    // within 100 px that way.
    [[nodiscard]] static bool drawClearAngle(kite::geom::Ray& ray, kite::dynamics::InteractionFilter& terrain,
                                             double from, double to, double& angle);
    // +1 for more power, -1 for less, with the notices that explain it.
    [[nodiscard]] static int judge(const Actor& shooter, const Actor& target, const SimShotResult& result,
                                   double targetDistance, bool log);
    // Runs a phase that was written by name and is none of the four.
    void runCustomPhase(double elapsed);

    runtime::Value customPhase_;
    // What the in-ground test finds, emptied after each.
    runtime::Ref<kite::phys::BodyList> inGround_;
};

}  // namespace play
