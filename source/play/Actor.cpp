#include "source/play/Actor.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "finch/FinG.h"
#include "finch/FinSprite.h"
#include "finch/addons/kite/FinKiteSpace.h"
#include "finch/math/FinRandom.h"
#include "finch/sound/FinSound.h"
#include "finch/system/frontEnds/SoundFrontEnd.h"
#include "kite/dynamics/InteractionFilter.h"
#include "kite/geom/Vec2.h"
#include "kite/geom/Vec3.h"
#include "kite/phys/Body.h"
#include "kite/phys/BodyType.h"
#include "kite/phys/Material.h"
#include "kite/shape/Circle.h"
#include "kite/shape/Polygon.h"
#include "kite/shape/ShapeList.h"
#include "runtime/ClassInfo.h"
#include "runtime/Weak.h"
#include "source/AssetPaths.h"
#include "source/play/ActorHealthBar.h"
#include "source/play/Bullet.h"
#include "source/play/CollisionGroups.h"
#include "source/play/PlayState.h"

RUNTIME_REGISTER_CLASS(play::Actor, "play.Actor", finch::group::FinTypedGroup) {
    using play::Actor;
    c.constructor([](runtime::Args a) {
        return runtime::make<Actor>(runtime::argOr<double>(a, 0, 0.0), runtime::argOr<double>(a, 1, 0.0));
    });
    c.field("body", &Actor::body).field("aimAngle", &Actor::aimAngle);
    c.field("myTurn", &Actor::myTurn).property("myTurn", nullptr, &Actor::set_myTurn);
    c.field("chargingShot", &Actor::chargingShot).field("shootPower", &Actor::shootPower);
    c.field("moveLeft", &Actor::moveLeft).field("moveRight", &Actor::moveRight).field("jump", &Actor::jump);
    c.field("jumpCooldown", &Actor::jumpCooldown).field("health", &Actor::health);
    c.property("x", &Actor::get_x, nullptr).property("y", &Actor::get_y, nullptr);
    c.property("width", &Actor::get_width, nullptr).property("height", &Actor::get_height, nullptr);
    c.field("sprShaft", &Actor::sprShaft).field("sprLeft", &Actor::sprLeft).field("sprRight", &Actor::sprRight);
    c.field("leftDir", &Actor::leftDir).field("rightDir", &Actor::rightDir);
    c.field("offGroundTimer", &Actor::offGroundTimer).field("footShape", &Actor::footShape);
    c.field("stepTimer", &Actor::stepTimer);
    c.method("set_myTurn", &Actor::set_myTurn).method("shoot", &Actor::shoot).method("getTeam", &Actor::getTeam);
    c.method("hurt", &Actor::hurt).method("kill", &Actor::kill).method("setIndex", &Actor::setIndex);
    c.method("getState", 0, [](Actor&, runtime::Args) { return runtime::Value(runtime::Ref<play::PlayState>(Actor::getState())); });
    c.method("get_x", &Actor::get_x).method("get_y", &Actor::get_y);
    c.method("get_width", &Actor::get_width).method("get_height", &Actor::get_height);
    c.method("update", &Actor::update);
}

namespace play {

namespace {

constexpr double kDegrees = std::numbers::pi / 180;
const double kRightRest = kDegrees * 45;
const double kLeftRest = kDegrees * 135;

const std::vector<std::string>& stepSounds() {
    static const std::vector<std::string> sounds(AssetPaths::SOUND_STEPS.begin(), AssetPaths::SOUND_STEPS.end());
    return sounds;
}

}  // namespace

Actor::Actor(double x, double y) : leftDir(kLeftRest), rightDir(kRightRest) {
    using finch::FinSprite;
    sprShaft = runtime::make<FinSprite>(x, y, runtime::Value(AssetPaths::ACTOR_SHAFT));
    add(sprShaft);
    sprRight = runtime::make<FinSprite>(x + 14, y + 36, runtime::Value(AssetPaths::ACTOR_BALL_RIGHT));
    add(sprRight);
    sprLeft = runtime::make<FinSprite>(x + 3, y + 36, runtime::Value(AssetPaths::ACTOR_BALL_LEFT));
    add(sprLeft);

    auto at = kite::geom::Vec2::get(x, y, true);
    body = runtime::make<kite::phys::Body>(kite::phys::BodyType::get_DYNAMIC(), at.get());
    body->set_allowRotation(false);

    auto head = runtime::make<kite::shape::Circle>(10);
    head->translate(kite::geom::Vec2::get(20, 12, true).get());
    body->get_shapes()->add(head.get());
    auto foot = runtime::make<kite::shape::Circle>(10);
    foot->translate(kite::geom::Vec2::get(20, 49, true).get());
    body->get_shapes()->add(foot.get());
    footShape = foot;
    footMaterial_ = footShape->get_material();
    auto box = runtime::make<kite::shape::Polygon>(kite::shape::Polygon::rect(12, 11, 17, 43));
    body->get_shapes()->add(box.get());

    body->set_space(finch::addons::kite::FinKiteSpace::space.get());
    auto filter = runtime::make<kite::dynamics::InteractionFilter>(collision::ACTORS, collision::EVERYTHING);
    body->setShapeFilters(filter.get());

    if (PlayState* state = getState()) state->healthBarGroup->add(runtime::make<ActorHealthBar>(this));
}

void Actor::update(double elapsed) {
    FinTypedGroup::update(elapsed);

    auto impulse = body->normalImpulse(nullptr, false);
    if (impulse->get_y() >= 0) {
        offGroundTimer += elapsed;
    } else {
        offGroundTimer = 0;
    }
    const double push = std::sqrt(impulse->get_x() * impulse->get_x() + impulse->get_y() * impulse->get_y() +
                                  impulse->get_z() * impulse->get_z());
    if (auto volume = slapVolume(push)) finch::FinG::sound->play(runtime::Value(AssetPaths::SOUND_SLAP), *volume);
    impulse->dispose();

    const bool onGround = grounded();
    auto velocity = body->get_velocity();
    const double vx = velocity->get_x();
    if (std::abs(vx) > 10 && onGround) {
        rightDir += vx / 5 * elapsed;
        leftDir += vx / 5 * elapsed;
    } else {
        rightDir = kRightRest;
        leftDir = kLeftRest;
    }

    auto position = body->get_position();
    const double px = position->get_x();
    const double py = position->get_y();
    sprShaft->setPosition(px, py);
    sprRight->setPosition(px + 14 + 3 * std::cos(rightDir), py + 36 + 3 * std::min(0.0, std::sin(rightDir)));
    sprLeft->setPosition(px + 3 + 3 * std::cos(leftDir), py + 36 + 3 * std::min(0.0, std::sin(leftDir)));

    if (!sprShaft->isOnScreen()) kill();

    if (!myTurn) return;
    const bool moving = moveLeft || moveRight;
    if (moving) {
        setFootFriction(0, 0);
        if (onGround && std::abs(vx) > 50) {
            stepTimer -= elapsed;
            if (stepTimer < 0) {
                stepTimer = 0.2;
                if (auto sound = finch::FinG::random->getObject(stepSounds())) finch::FinG::sound->play(runtime::Value(*sound));
            }
        }
    } else {
        setFootFriction(1, 2);
    }
    velocity->set_x(moveLeft ? -kWalkSpeed : moveRight ? kWalkSpeed : 0);
    if (jumpCooldown > 0) jumpCooldown -= elapsed;
    if (onGround && jump && jumpCooldown <= 0) {
        velocity->set_y(-kJumpSpeed);
        finch::FinG::sound->play(runtime::Value(AssetPaths::SOUND_JUMP));
        jumpCooldown = kJumpCooldown;
    }
    moveLeft = false;
    moveRight = false;
    jump = false;
}

std::optional<double> Actor::slapVolume(double impulse) {
    if (!(impulse > kSlapImpulse)) return std::nullopt;
    return std::min(1.0, (impulse - kSlapImpulse) / kSlapRange);
}

void Actor::setFootFriction(double dynamicFriction, double staticFriction) {
    footMaterial_->set_dynamicFriction(dynamicFriction);
    footMaterial_->set_staticFriction(staticFriction);
}

void Actor::kill() {
    FinTypedGroup::kill();
    body->set_space(nullptr);
}

bool Actor::set_myTurn(bool value) { return myTurn = value; }

void Actor::shoot() {
    PlayState* state = getState();
    if (!state) return;
    auto bullet = runtime::cast<Bullet>(state->bulletGroup->recycle(
        &Bullet::classInfo(), [] { return runtime::Ref<finch::FinBasic>(runtime::make<Bullet>()); }));
    bullet->reset(sprShaft->x + sprShaft->get_width() * 0.5, sprShaft->y);
    bullet->fire(aimAngle, shootPower);
    finch::FinG::sound->play(runtime::Value(AssetPaths::SOUND_LAUNCH));
}

void Actor::startChargeSound(runtime::Ref<finch::sound::FinSound>& sound) {
    sound = finch::FinG::sound->play(runtime::Value(AssetPaths::SOUND_CHARGE), 0.5, false, nullptr, true);
    runtime::Weak<Actor> self(this);
    finch::sound::FinSound* started = sound.get();
    // A later charge may have put its own sound into the field: only this one's end empties it.
    sound->onComplete = [self, slot = &sound, started] {
        if (self.get() && slot->get() == started) *slot = nullptr;
    };
}

void Actor::stopChargeSound(runtime::Ref<finch::sound::FinSound>& sound) {
    if (!sound) return;
    runtime::Ref<finch::sound::FinSound> stopping = std::move(sound);
    sound = nullptr;
    stopping->cleanup(stopping->autoDestroy, true);
}

void Actor::hurt(double damage) {
    health -= damage;
    if (health <= 0) kill();
}

void Actor::setIndex(int32_t index) { body->get_userData().setField("index", runtime::Value(index)); }

PlayState* Actor::getState() { return dynamic_cast<PlayState*>(finch::FinG::get_state()); }

double Actor::get_x() const { return sprShaft->x; }
double Actor::get_y() const { return sprShaft->y; }
double Actor::get_width() const { return sprShaft->get_width(); }
double Actor::get_height() const { return sprShaft->get_height(); }

}  // namespace play
