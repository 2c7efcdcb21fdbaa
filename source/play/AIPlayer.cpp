#include "source/play/AIPlayer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>

#include "finch/FinG.h"
#include "finch/addons/kite/FinKiteSpace.h"
#include "finch/math/FinRandom.h"
#include "finch/sound/FinSound.h"
#include "finch/system/debug/log/LogStyle.h"
#include "finch/system/frontEnds/LogFrontEnd.h"
#include "finch/system/frontEnds/SoundFrontEnd.h"
#include "kite/dynamics/InteractionFilter.h"
#include "kite/geom/AABB.h"
#include "kite/geom/Ray.h"
#include "kite/geom/RayResult.h"
#include "kite/phys/Body.h"
#include "kite/phys/BodyList.h"
#include "kite/space/Space.h"
#include "kite_impl/geom/KI_AABB.h"
#include "kite_impl/geom/KI_Ray.h"
#include "kite_impl/phys/KI_Body.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "runtime/Weak.h"
#include "source/AssetPaths.h"
#include "source/play/Bullet.h"
#include "source/play/CollisionGroups.h"
#include "source/play/PlayState.h"
#include "wren/utils/Log.h"

namespace play {

namespace {

// The phases by name, for reading and writing `turnPhase` by name.
constexpr std::pair<const char*, void (AIPlayer::*)(double)> kAiPhases[] = {{"planPhase", &AIPlayer::planPhase},
                                                                           {"movePhase", &AIPlayer::movePhase},
                                                                           {"shootPhase", &AIPlayer::shootPhase},
                                                                           {"chargePhase", &AIPlayer::chargePhase}};

constexpr double kAiRadians = std::numbers::pi / 180;
// A ground sample this close to the ground is taken as in it.
constexpr double kInGroundRadius = 0.5;
// How far above the ground a jump lifts the feet.
constexpr double kJumpHeight = Actor::kJumpSpeed * Actor::kJumpSpeed / (2 * PlayState::kGravity);

std::string aiNumber(double value) { return runtime::formatFloat(value); }

void aiNotice(const std::string& text, const wren::utils::PosInfos& at) {
    finch::FinG::log->advanced(runtime::Value(text), finch::system::debug::log::LogStyle::NOTICE.get(), false, at);
}

double aiDistance(double ax, double ay, double bx, double by) {
    const double dx = bx - ax;
    const double dy = by - ay;
    return std::sqrt(dx * dx + dy * dy);
}

kite::space::Space* aiSpace() { return finch::addons::kite::FinKiteSpace::space.get(); }

}  // namespace

std::string SimShotResult::toString() const {
    return "{ endPosition: " + (endPosition ? endPosition->toString() : std::string("null")) +
           ", hitTerrain: " + (hitTerrain ? "true" : "false") + ", xAtLastTargetY: " + aiNumber(xAtLastTargetY) +
           ", yVelocityAtEnd: " + aiNumber(yVelocityAtEnd) + " }";
}

}  // namespace play

RUNTIME_REGISTER_CLASS(play::AIPlayer, "play.AIPlayer", play::Actor) {
    using play::AIPlayer;
    c.constructor([](runtime::Args a) {
        return runtime::make<AIPlayer>(runtime::argOr<double>(a, 0, 0.0), runtime::argOr<double>(a, 1, 0.0));
    });
    c.field(
        "turnPhase",
        [](AIPlayer& self) {
            for (const auto& [name, method] : play::kAiPhases) {
                if (self.turnPhase == method) return AIPlayer::classInfo().method(self, name);
            }
            return self.turnPhase ? self.customPhase_ : runtime::Value();
        },
        [](AIPlayer& self, const runtime::Value& phase) { self.setTurnPhaseValue(phase); });
    c.field("phaseTimer", &AIPlayer::phaseTimer).field("target", &AIPlayer::target);
    c.field("moveXTarget", &AIPlayer::moveXTarget).field("lastX", &AIPlayer::lastX);
    c.field("groundCheck", &AIPlayer::groundCheck).field("testAngle", &AIPlayer::testAngle);
    c.field("testPower", &AIPlayer::testPower).field("terrainFilter", &AIPlayer::terrainFilter);
    c.field("testRay", &AIPlayer::testRay).field("chargeSound", &AIPlayer::chargeSound);
    c.field("targetAimAngle", &AIPlayer::targetAimAngle).field("targetPower", &AIPlayer::targetPower);
    c.method("kill", &AIPlayer::kill).method("update", &AIPlayer::update).method("set_myTurn", &AIPlayer::set_myTurn);
    c.method("shoot", &AIPlayer::shoot).method("getTeam", &AIPlayer::getTeam);
    c.method("setPhase", 1, [](AIPlayer& self, runtime::Args a) {
        self.setTurnPhaseValue(runtime::argOr<runtime::Value>(a, 0, runtime::Value()));
        self.moveLeft = false;
        self.moveRight = false;
        return runtime::Value();
    });
    c.method("endTurn", &AIPlayer::endTurn);
    c.method("planPhase", &AIPlayer::planPhase).method("movePhase", &AIPlayer::movePhase);
    c.method("shootPhase", &AIPlayer::shootPhase).method("chargePhase", &AIPlayer::chargePhase);
    c.method("simShot", 2, [](AIPlayer& self, runtime::Args a) {
        play::SimShotResult shot = self.simShot(runtime::argOr<double>(a, 0, 0.0), runtime::argOr<double>(a, 1, 0.0));
        runtime::Value record = runtime::Value::object();
        runtime::DynamicObject* fields = record.asAnonymous();
        // A caller by name keeps the vector as its own: it leaves the pool for good.
        fields->set("endPosition", runtime::Value(kite::geom::Vec2::get(shot.endPosition->get_x(), shot.endPosition->get_y())));
        fields->set("hitTerrain", runtime::Value(shot.hitTerrain));
        fields->set("xAtLastTargetY", runtime::Value(shot.xAtLastTargetY));
        fields->set("yVelocityAtEnd", runtime::Value(shot.yVelocityAtEnd));
        return record;
    });
}

namespace play {

AIPlayer::AIPlayer(double x, double y) : Actor(x, y) {
    testRay = runtime::make<kite::geom::Ray>(kite::geom::Vec2::get(0, 0, true).get(), kite::geom::Vec2::get(0, 0, true).get());
    inGround_ = runtime::make<kite::phys::BodyList>();
    terrainFilter = runtime::make<kite::dynamics::InteractionFilter>(collision::GROUND, collision::GROUND);
    groundCheck = runtime::make<kite::geom::AABB>(0, 0, kGroundCheckWidth, kGroundCheckHeight);
}

AIPlayer::~AIPlayer() = default;

void AIPlayer::update(double elapsed) {
    Actor::update(elapsed);
    if (myTurn && turnPhase) (this->*turnPhase)(elapsed);
}

void AIPlayer::kill() {
    Actor::kill();
    stopChargeSound(chargeSound);
}

bool AIPlayer::set_myTurn(bool value) {
    turnPhase = &AIPlayer::planPhase;
    moveLeft = false;
    moveRight = false;
    target = nullptr;
    phaseTimer = 0;
    moveXTarget = -1;
    lastX = get_x();
    testPower = -1;
    testAngle = 0;
    shootPower = 0;
    chargingShot = false;
    return Actor::set_myTurn(value);
}

void AIPlayer::shoot() {
    Actor::shoot();
    chargingShot = false;
}

void AIPlayer::setPhase(PhaseMethod phase) {
    moveLeft = false;
    moveRight = false;
    turnPhase = phase;
}

void AIPlayer::endTurn() {
    setPhase(nullptr);
    if (PlayState* state = getState()) state->queueNextTurn();
}

void AIPlayer::setTurnPhaseValue(const runtime::Value& phase) {
    customPhase_ = runtime::Value();
    if (phase.isNull()) {
        turnPhase = nullptr;
        return;
    }
    for (const auto& [name, method] : kAiPhases) {
        if (phase == classInfo().method(*this, name)) {
            turnPhase = method;
            return;
        }
    }
    if (!phase.isFunction()) throw runtime::Exception("Invalid phase: " + phase.toString());
    customPhase_ = phase;
    turnPhase = &AIPlayer::runCustomPhase;
}

void AIPlayer::runCustomPhase(double elapsed) {
    runtime::Value phase = customPhase_;
    const runtime::Value args[] = {runtime::Value(elapsed)};
    phase.call(args);
}

void AIPlayer::planPhase(double) {
    target = nullptr;
    double best = 0;
    if (PlayState* state = getState()) {
        for (const auto& actor : state->actors) {
            if (actor.get() == this || !actor->alive || dynamic_cast<AIPlayer*>(actor.get())) continue;
            const double distance = aiDistance(get_x(), get_y(), actor->get_x(), actor->get_y());
            if (!target || distance < best) {
                target = actor;
                best = distance;
            }
        }
    }
    if (!target) {
        endTurn();
        return;
    }
    moveXTarget = get_x() > target->get_x() ? target->get_x() + kStandOff : target->get_x() - kStandOff;
    setPhase(&AIPlayer::movePhase);
}

void AIPlayer::movePhase(double elapsed) {
    phaseTimer += elapsed;
    const double x = get_x();
    const bool right = moveXTarget > x;
    if (right) {
        moveRight = true;
    } else {
        moveLeft = true;
    }
    if (x == lastX && phaseTimer > kStuckTime) jump = true;
    if (phaseTimer > kMoveTime || std::abs(x - moveXTarget) < kGoalSlack) {
        setPhase(&AIPlayer::shootPhase);
        aiNotice("End move (time or target): time(" + aiNumber(phaseTimer) + ") x(" + aiNumber(x) + ") target(" +
                     aiNumber(moveXTarget) + ")",
                 {"play.AIPlayer", "movePhase"});
    }
    // The ground test departs from the ray straight down through `groundCheck`: that ray found
    // ground below any drop, so the computer walked off cliffs and into the sea, and ground it could
    // walk down stopped it. footingAhead samples the ground ahead against what the walk climbs back.
    if (moveLeft || moveRight) {
        groundCheck->set_x(right ? x + get_width() + kGroundCheckGap : x - kGroundCheckWidth - kGroundCheckGap);
        groundCheck->set_y(get_y() + get_height());
        if (!footingAhead(right)) {
            setPhase(&AIPlayer::shootPhase);
            aiNotice("End move (no ground): x(" + aiNumber(x) + ") y(" + aiNumber(get_y()) + ") check(" +
                         groundCheck->toString() + ")",
                     {"play.AIPlayer", "movePhase"});
        }
    }
    lastX = get_x();
}

bool AIPlayer::footingAhead(bool movingRight) {
    if (!aiSpace()) return false;
    body->ki_inner->aabb_validate();
    const kite_impl::geom::KI_AABB& bounds = *body->ki_inner->aabb;
    // Walking down one way is climbing back the other.
    const Climb& back = movingRight ? kClimbLeftward : kClimbRightward;
    const double slope = std::tan(back.slope * kAiRadians);
    // The most the ground may fall from one sample to the next and still be walked back up.
    const double gentleFall = kFootingStep * slope;
    const double way = movingRight ? 1 : -1;
    const double middle = (bounds.minx + bounds.maxx) * 0.5;
    const double halfWidth = (bounds.maxx - bounds.minx) * 0.5;
    const double span = halfWidth + kGroundCheckGap;
    // The body's middle is air, as the body is there; ground that rises above it is no drop.
    const double top = (bounds.miny + bounds.maxy) * 0.5;
    // Ground deeper below the feet than a jump, a step and the span's slope is no footing; within
    // that, the body may be in a jump or fall off a steep slope above the ground it walks on.
    const double reach = bounds.maxy - top + kJumpHeight + back.step + span * slope;
    // The samples fall half a step off the body's middle, between whole pixels when it stands on
    // one: the ground's outline has its corners on a grid of whole pixels, and a ray along the
    // edge of a piece's box misses that piece.
    double standing = 0;
    if (!groundBelow(middle + way * kFootingStep * 0.5, top, reach, standing)) return false;
    const PlayState* state = getState();
    // The samples run from as far behind the middle as ahead of it, so that a steep stretch the
    // body already stands on counts with what lies of it behind. A stretch steeper than the climb
    // back's slope may fall by its step at most, what the walk climbs with a jump; a tread of half
    // the body's width ends it, room to stand and jump from, but shorter gentle bits, such as the
    // corners of a traced slope, do not.
    bool known = false;
    double last = 0;
    double steep = 0;
    double gentle = 0;
    if (2 * span / kFootingStep > kMostFootingSamples) return false;
    for (double along = kFootingStep * 0.5 - span; along <= span; along += kFootingStep) {
        const double x = middle + way * along;
        double ground = 0;
        if (!groundBelow(x, top, reach, ground)) {
            if (along > 0) return false;
            // Behind the body, it is no drop the walk goes down.
            known = false;
            steep = 0;
            continue;
        }
        const double drop = known ? ground - last : 0;
        if (drop > gentleFall) {
            steep += drop;
            gentle = 0;
            if (along > 0 && steep > back.step) return false;
        } else {
            gentle += kFootingStep;
            steep = gentle >= halfWidth ? 0 : std::max(0.0, steep + std::min(0.0, drop));
        }
        // Ground lower than the body's, in water, is a step into it or deeper in.
        if (along > 0 && ground > standing && state && state->underWater(x, ground)) return false;
        known = true;
        last = ground;
    }
    return true;
}

bool AIPlayer::groundBelow(double x, double top, double reach, double& ground) {
    kite::space::Space* space = aiSpace();
    auto origin = testRay->get_origin();
    origin->setxy(x, top);
    space->bodiesInCircle(origin.get(), kInGroundRadius, false, terrainFilter.get(), inGround_.get());
    const bool inside = !inGround_->empty();
    inGround_->clear();
    if (inside) {
        ground = top;
        return true;
    }
    testRay->get_direction()->setxy(0, 1);
    testRay->ki_inner->maxdist = reach;
    Pooled<kite::geom::RayResult> hit(space->rayCast(testRay.get(), false, terrainFilter.get()));
    if (!hit) return false;
    ground = top + hit->get_distance();
    return true;
}

void AIPlayer::chargePhase(double elapsed) {
    chargingShot = true;
    shootPower += elapsed;
    if (shootPower >= targetPower) {
        stopChargeSound(chargeSound);
        shoot();
        endTurn();
    }
}

bool AIPlayer::drawClearAngle(kite::geom::Ray& ray, kite::dynamics::InteractionFilter& terrain, double from,
                              double to, double& angle) {
    angle = finch::FinG::random->float_(from, to);
    ray.get_direction()->set_angle(angle * kAiRadians);
    kite::space::Space* space = aiSpace();
    if (!space) return true;
    Pooled<kite::geom::RayResult> hit(space->rayCast(&ray, false, &terrain));
    return !hit || hit->get_distance() > kClearLine;
}

void AIPlayer::shootPhase(double) {
    // Only the plan phase leads here, and only with a target; called some other way, there is
    // nothing to aim at.
    if (!target) {
        endTurn();
        return;
    }
    const ShotChoice choice = chooseShot(*this, *target, *terrainFilter, testPower, true);
    testAngle = choice.testAngle;
    testPower = choice.testPower;
    targetAimAngle = choice.aimAngle;
    aimAngle = targetAimAngle;
    targetPower = choice.power;
    shootPower = 0;
    startChargeSound(chargeSound);
    setPhase(&AIPlayer::chargePhase);
}

ShotChoice AIPlayer::chooseShot(const Actor& shooter, const Actor& target,
                                kite::dynamics::InteractionFilter& terrain, double startPower, bool log) {
    const wren::utils::PosInfos at{"play.AIPlayer", "shootPhase"};
    const auto notice = [&](const std::string& text) {
        if (log) aiNotice(text, at);
    };
    ShotChoice choice;
    const double x = shooter.get_x();
    const double y = shooter.get_y();
    const bool leftward = x > target.get_x();
    const double from = leftward ? 180 : -70;
    const double to = leftward ? 250 : 0;

    auto ray = runtime::make<kite::geom::Ray>(kite::geom::Vec2::get(x, y, true).get(), kite::geom::Vec2::get(1, 0, true).get());
    for (int tries = 0; tries < kAngleTries; ++tries) {
        if (drawClearAngle(*ray, terrain, from, to, choice.testAngle)) break;
    }
    notice("Shoot test angle = " + aiNumber(choice.testAngle));
    const double targetDistance = aiDistance(x, y, target.get_x(), target.get_y());
    notice("Shoot target distance = " + aiNumber(targetDistance));

    double power = startPower < 0 ? kFirstPower : startPower;
    for (int attempt = 1; attempt <= kPowerAttempts; ++attempt) {
        notice("Shoot test attempt " + std::to_string(attempt));
        SimShotResult result = simShotFrom(shooter, &target, terrain, choice.testAngle, power);
        notice(" - power: " + aiNumber(power));
        notice(" - sim result: " + result.toString());
        const int adjust = judge(shooter, target, result, targetDistance, log);
        notice(" - adjust: " + std::to_string(adjust));
        if ((adjust > 0 && power == 1) || (adjust < 0 && power == 0)) break;
        power = std::clamp(power + adjust / (2.0 * attempt), 0.0, 1.0);
        notice(" - power: " + aiNumber(power));
    }
    choice.testPower = power;
    choice.aimAngle = choice.testAngle + finch::FinG::random->float_(-kAimError, kAimError);
    choice.power = std::clamp(power + finch::FinG::random->float_(-kPowerError, kPowerError), 0.0, 1.0);
    return choice;
}

int AIPlayer::judge(const Actor& shooter, const Actor& target, const SimShotResult& result, double targetDistance,
                    bool log) {
    const wren::utils::PosInfos at{"play.AIPlayer", "shootPhase"};
    const auto notice = [&](const std::string& text) {
        if (log) aiNotice(text, at);
    };
    const double x = shooter.get_x();
    const double y = shooter.get_y();
    const double endX = result.endPosition->get_x();
    const double endY = result.endPosition->get_y();
    int adjust = -1;
    if (result.hitTerrain && result.yVelocityAtEnd > 0) {
        const double distance = aiDistance(x, y, endX, endY);
        adjust = distance < targetDistance || distance < kNearLanding ? 1 : -1;
        notice(" - hit ground");
        notice(" - distance: " + aiNumber(distance));
    } else if (result.hitTerrain) {
        notice(" - hit ceiling");
    } else {
        const double landingX = result.xAtLastTargetY < 0 ? endX : result.xAtLastTargetY;
        const double distance = aiDistance(x, y, landingX, target.get_y());
        adjust = distance < targetDistance ? 1 : -1;
        notice(" - off map");
        notice(" - distance: " + aiNumber(distance));
    }
    return adjust;
}

SimShotResult AIPlayer::simShot(double angle, double power) const {
    return simShotFrom(*this, target.get(), *terrainFilter, angle, power);
}

SimShotResult AIPlayer::simShotFrom(const Actor& shooter, const Actor* target,
                                    kite::dynamics::InteractionFilter& terrain, double angle, double power) {
    SimShotResult result;
    Pooled<kite::geom::Vec2> velocity(kite::geom::Vec2::get(power * Bullet::kSpeed, 0));
    velocity->rotate(angle * kAiRadians);
    double vx = velocity->get_x();
    double vy = velocity->get_y();
    double px = shooter.get_x() + shooter.get_width() * 0.5;
    double py = shooter.get_y();
    result.endPosition = Pooled<kite::geom::Vec2>(kite::geom::Vec2::get(px, py));
    kite::geom::Vec2* position = result.endPosition.get();
    kite::space::Space* space = aiSpace();
    double previousDistance = -1;
    for (int step = 0; step < kMostSimSteps && px > 0 && px < finch::FinG::width && py < finch::FinG::height;
         ++step) {
        px += vx * kSimStep;
        py += vy * kSimStep;
        position->setxy(px, py);
        vy += Bullet::kFall * kSimStep;
        if (target) {
            const double distance = std::abs(target->get_y() - py);
            if (previousDistance > distance) result.xAtLastTargetY = px;
            previousDistance = distance;
        }
        if (space && space->bodiesInCircle(position, Bullet::kProbeRadius, false, &terrain)->get_length() > 0) {
            result.hitTerrain = true;
            break;
        }
    }
    velocity->set_y(vy);
    result.yVelocityAtEnd = vy;
    return result;
}

}  // namespace play
