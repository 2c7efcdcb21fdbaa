#include "source/play/PlayState.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "finch/FinG.h"
#include "finch/FinSprite.h"
#include "finch/addons/kite/FinKiteSpace.h"
#include "finch/effects/particles/FinTypedEmitter.h"
#include "finch/group/FinTypedGroup.h"
#include "finch/input/actions/FinAction.h"
#include "finch/math/FinMath.h"
#include "finch/math/FinPoint.h"
#include "finch/math/FinRect.h"
#include "finch/math/FinRandom.h"
#include "finch/system/debug/log/LogStyle.h"
#include "finch/system/frontEnds/AssetFrontEnd.h"
#include "finch/system/frontEnds/LogFrontEnd.h"
#include "finch/system/frontEnds/PluginFrontEnd.h"
#include "heron/display/BitmapData.h"
#include "heron/geom/Point.h"
#include "heron/geom/Rectangle.h"
#include "kite/dynamics/InteractionFilter.h"
#include "kite/geom/AABB.h"
#include "kite/geom/Vec2.h"
#include "kite/space/Space.h"
#include "runtime/ClassInfo.h"
#include "runtime/NullReference.h"
#include "runtime/Ref.h"
#include "source/AssetPaths.h"
#include "source/Ctrl.h"
#include "source/menu/GameOverSubState.h"
#include "source/menu/InGameSubState.h"
#include "source/menu/StageCompleteSubState.h"
#include "runtime/Exception.h"
#include "runtime/ImageLimit.h"
#include "runtime/Json.h"
#include "runtime/NativeEntry.h"
#include "source/play/AIPlayer.h"
#include "source/play/Actor.h"
#include "source/play/CollisionGroups.h"
#include "source/play/Player.h"
#include "source/play/PowerSprite.h"
#include "source/play/Shockwave.h"
#include "source/play/Terrain.h"
#include "wren/graphics/Image.h"
#include "wren/utils/Bytes.h"
#include "wren/utils/Log.h"

namespace play {

RUNTIME_REGISTER_ENUM(endStateEnum, "play._PlayState.EndState", {{"NONE", 0}, {"PLAYER", 0}, {"AI", 0}});

std::string toString(EndState state) {
    switch (state) {
        case EndState::PLAYER: return "EndState.PLAYER";
        case EndState::AI: return "EndState.AI";
        case EndState::NONE: break;
    }
    return "EndState.NONE";
}

}  // namespace play

RUNTIME_REGISTER_CLASS(play::PlayState, "play.PlayState", finch::FinState) {
    using play::PlayState;
    c.constructor([](runtime::Args a) { return runtime::make<PlayState>(runtime::argOr<std::string>(a, 0, "")); });
    c.field("map", &PlayState::map).field("emptySpr", &PlayState::emptySpr).field("fullSpr", &PlayState::fullSpr);
    c.field("damageMask", &PlayState::damageMask).field("terrain", &PlayState::terrain);
    c.field("actors", &PlayState::actors);
    c.field("actorFilter", &PlayState::actorFilter).field("currentActor", &PlayState::currentActor);
    c.field("actorIndex", &PlayState::actorIndex).field("aimIndicator", &PlayState::aimIndicator);
    c.field("powerIndicator", &PlayState::powerIndicator).field("trailParticles", &PlayState::trailParticles);
    c.field("dustParticles", &PlayState::dustParticles);
    c.field("bulletGroup", &PlayState::bulletGroup).field("awaitingNextTurn", &PlayState::awaitingNextTurn);
    c.field("nextTurnTimer", &PlayState::nextTurnTimer).field("healthBarGroup", &PlayState::healthBarGroup);
    c.field("shockwaveGroup", &PlayState::shockwaveGroup).field("flashSprite", &PlayState::flashSprite);
    c.method("create", &PlayState::create).method("update", &PlayState::update).method("destroy", &PlayState::destroy);
    c.method("explosion", &PlayState::explosion).method("updateDamageMask", &PlayState::updateDamageMask);
    c.method("queueNextTurn", &PlayState::queueNextTurn);
    c.method("checkEndState", 0, [](PlayState& s, runtime::Args) {
        return play::endStateEnum().createByIndex(static_cast<int32_t>(s.checkEndState()), {});
    });
}

namespace play {

namespace {

using finch::FinG;
using finch::FinSprite;
using finch::group::FinTypedGroup;

void logError(const std::string& message) {
    FinG::log->advanced(runtime::Value(message), finch::system::debug::log::LogStyle::ERROR.get(), false,
                        wren::utils::PosInfos("play.PlayState", "create"));
}

// A coordinate of the description: numbers as they are (non-finite ones as 0), booleans as 1 or
// 0, anything else as 0.
double coordinate(const runtime::Value& v) {
    if (v.isBool()) return v.toBool() ? 1 : 0;
    if (!v.isNumber()) return 0;
    const double d = v.toFloat();
    return std::isfinite(d) ? d : 0;
}

std::string picturePath(const std::string& map, const char* name) { return AssetPaths::mapPicture(map, name); }

std::string sizeText(int32_t width, int32_t height) { return std::to_string(width) + "x" + std::to_string(height); }

// A side of the description's size: a whole number of pixels from 1 to the longest side a
// picture can have, else 0.
int32_t pictureSide(const runtime::Value& v) {
    if (!v.isNumber()) return 0;
    const double d = v.toFloat();
    const auto longest = static_cast<double>(runtime::native::image_limit::MaxSide);
    return d >= 1 && d <= longest && d == std::floor(d) ? static_cast<int32_t>(d) : 0;
}

}  // namespace

PlayState::PlayState(std::string map) {
    using finch::effects::particles::FinTypedEmitter;
    shockwaveGroup = runtime::make<FinTypedGroup>();
    dustParticles = runtime::make<FinTypedEmitter>();
    healthBarGroup = runtime::make<FinTypedGroup>();
    nextTurnTimer = kTurnPause;
    awaitingNextTurn = false;
    bulletGroup = runtime::make<FinTypedGroup>();
    trailParticles = runtime::make<FinTypedEmitter>();
    actorFilter = runtime::make<kite::dynamics::InteractionFilter>(collision::ACTORS, collision::ACTORS);
    this->map = std::move(map);
}

PlayState::~PlayState() = default;

bool PlayState::loadMapData() {
    const std::string id = AssetPaths::mapDescription(map);
    auto text = FinG::assets->getAsset(id, std::string("text"));
    if (!text.isString()) {
        logError("Map \"" + map + "\" has no description " + id);
        return false;
    }
    runtime::Value description;
    try {
        description = runtime::json::parse(text.asString());
    } catch (const runtime::Exception& e) {
        logError("Map description " + id + " cannot be read: " + e.toString());
        return false;
    }
    spawn_ = description.isAnonymous() ? description.field("spawn") : runtime::Value();
    const runtime::Array* points = spawn_.asArray();
    if (!points || points->items.empty()) {
        logError("Map description " + id + " has no spawn points");
        return false;
    }
    water_.clear();
    if (const runtime::Array* spans = description.field("water").asArray()) {
        for (const runtime::Value& span : spans->items) {
            if (!span.isAnonymous()) continue;
            water_.push_back({coordinate(span.field("x0")), coordinate(span.field("x1")), coordinate(span.field("y"))});
        }
    }
    // The stage is the game's size: its damage mask, its flash and its ground's box are made at
    // that size, so a map of another size would be drawn in a corner of it with its ground there.
    const int32_t width = pictureSide(description.field("width"));
    const int32_t height = pictureSide(description.field("height"));
    if (width == 0 || height == 0) {
        logError("Map description " + id + " gives no size (a whole width and height)");
        return false;
    }
    if (width != FinG::width || height != FinG::height) {
        logError("Map description " + id + " gives " + sizeText(width, height) + ", not the game's " +
                 sizeText(FinG::width, FinG::height));
        return false;
    }
    // The pictures are read when the map is picked, not preloaded: a map whose files are missing or
    // broken is refused here and the others still play.
    MapPictures pictures;
    for (const auto& [name, picture] : {std::pair{"empty.png", &pictures.empty}, std::pair{"full.png", &pictures.full},
                                        std::pair{"mask.png", &pictures.mask}}) {
        *picture = loadPicture(name, width, height, id);
        if (!*picture) return false;
    }
    pictures_ = std::move(pictures);
    return true;
}

runtime::Ref<heron::display::BitmapData> PlayState::loadPicture(const char* name, int32_t width, int32_t height,
                                                                 const std::string& descriptionId) {
    const std::string path = picturePath(map, name);
    // The file's bytes, decoded here: the asset system's own decoding would log a failure of its
    // own beside the line that says which map it refuses.
    runtime::Ref<wren::utils::Bytes> bytes;
    if (FinG::assets->exists(path, std::string("image"))) {
        bytes = FinG::assets->getAssetUnsafe(path, std::string("binary"), false).as<wren::utils::Bytes>();
    }
    if (!bytes) {
        logError("Map \"" + map + "\" has no picture " + path);
        return nullptr;
    }
    runtime::native::clearFailure();
    auto picture = heron::display::BitmapData::fromImage(wren::graphics::Image::fromBytes(bytes));
    if (!picture) {
        logError("Map picture " + path + " cannot be read: " + runtime::native::failureReason());
        return nullptr;
    }
    if (picture->width != width || picture->height != height) {
        logError("Map picture " + path + " is " + sizeText(picture->width, picture->height) + ", not the " +
                 sizeText(width, height) + " its description " + descriptionId + " gives");
        return nullptr;
    }
    return picture;
}

bool PlayState::underWater(double x, double y) const {
    return std::ranges::any_of(water_, [&](const WaterSpan& span) { return x >= span.x0 && x < span.x1 && y > span.y; });
}

void PlayState::abandon() {
    const runtime::ClassInfo* select = runtime::ClassInfo::forName("menu.MapSelectState");
    if (!select) select = runtime::ClassInfo::forName("menu.MenuState");
    FinG::switchState(runtime::Value(select));
}

void PlayState::create() {
    FinState::create();
    if (!loadMapData()) {
        abandon();
        return;
    }

    // Both pictures are this stage's own, freshly decoded: the full one is written into, and a
    // retry decodes the intact file again. Shown as they are, without a copy.
    MapPictures pictures = std::move(pictures_);
    pictures_ = {};
    emptySpr = runtime::make<FinSprite>(0, 0);
    emptySpr->loadGraphic(runtime::Value(pictures.empty), false, 0, 0, false);
    fullSpr = runtime::make<FinSprite>(0, 0);
    fullSpr->loadGraphic(runtime::Value(pictures.full), false, 0, 0, false);
    add(emptySpr);
    add(fullSpr);

    damageMask = runtime::make<FinSprite>(0, 0);
    damageMask->makeGraphic(FinG::width, FinG::height, 0xFFFFFFFF, true);
    updateDamageMask();
    // The fresh mask is white: the full picture is opaque now, but for any part of it that lies
    // beyond the mask and keeps its own alpha.
    if (fullSpr->get_width() <= FinG::width && fullSpr->get_height() <= FinG::height) {
        holesLeft_ = holesTop_ = holesRight_ = holesBottom_ = 0;
    }
    clipEmptyToHoles_();

    using finch::addons::kite::FinKiteSpace;
    FinG::plugins->removeAllByType<FinKiteSpace>();
    FinKiteSpace::init();
    auto gravity = FinKiteSpace::space->get_gravity();
    if (gravity->get_x() != 0 || gravity->get_y() != kGravity) gravity->setxy(0, kGravity);

    terrain = runtime::make<Terrain>(runtime::Value(pictures.mask), kCellSize, kSubSize);
    terrain->invalidate(runtime::make<kite::geom::AABB>(0, 0, FinG::width, FinG::height).get());

    std::vector<runtime::Value>& points = spawn_.asArray()->editAsHolder();
    FinG::random->shuffle(points);
    for (size_t i = 0; i < points.size(); ++i) {
        const double x = coordinate(points[i].isAnonymous() ? points[i].field("x") : runtime::Value());
        const double y = coordinate(points[i].isAnonymous() ? points[i].field("y") : runtime::Value());
        runtime::Ref<Actor> actor;
        if (i == 0) {
            actor = runtime::make<Player>(x, y);
        } else {
            actor = runtime::make<AIPlayer>(x, y);
        }
        add(actor);
        actors.push_back(actor);
        actor->setIndex(static_cast<int32_t>(i));
    }

    actorIndex = 0;
    currentActor = actors[0];
    currentActor->set_myTurn(true);

    aimIndicator = runtime::make<FinSprite>(0, 0, runtime::Value(AssetPaths::AIMER));
    aimIndicator->set_visible(false);
    // The marker's centre is the aim point: the picture is drawn at full size here, not at the
    // cursor's half size.
    aimIndicator->offset->set(aimIndicator->frameWidth * 0.5, aimIndicator->frameHeight * 0.5);
    aimIndicator->origin->set(aimIndicator->frameWidth * 0.5, aimIndicator->frameHeight * 0.5);
    add(aimIndicator);

    powerIndicator = runtime::make<PowerSprite>();
    powerIndicator->set_visible(false);
    powerIndicator->offset->set(0, 22);
    powerIndicator->origin->set(0, 22);
    add(powerIndicator);

    trailParticles->loadParticles(runtime::Value(AssetPaths::DUST));
    trailParticles->alpha->set(0.8, 1, 0, 0);
    trailParticles->acceleration->set(0, -10);
    trailParticles->velocity->set(0, 0, 0, 0, 0, 0, 0, 0);
    trailParticles->speed->set(0, 0, 0, 0);
    trailParticles->lifespan->set(2, 3);
    trailParticles->scale->set(0.2, 0.2, 0.25, 0.25, 0.3, 0.3, 0.5, 0.5);
    trailParticles->velocity->set(0, 0);
    trailParticles->angle->set(0, 360);
    trailParticles->width = 16;
    trailParticles->height = 16;
    add(trailParticles);
    add(bulletGroup);

    dustParticles->loadParticles(runtime::Value(AssetPaths::DUST));
    dustParticles->alpha->set(0.8, 1, 0, 0);
    dustParticles->acceleration->set(0, -20, 0, -10);
    dustParticles->velocity->set(-20, -20, 20, 20, 0, 0, 0, 0);
    dustParticles->lifespan->set(0.5, 1.5);
    dustParticles->scale->set(0.4, 0.4, 0.5, 0.5, 0.8, 0.8, 1, 1);
    dustParticles->angle->set(0, 360);
    add(dustParticles);
    add(shockwaveGroup);
    shockwaveGroup->reserve(kShockwaveReserve);
    shockwaveReserve_.reserve(kShockwaveReserve);
    while (shockwaveReserve_.size() < kShockwaveReserve) shockwaveReserve_.push_back(runtime::make<Shockwave>());
    add(healthBarGroup);

    flashSprite = runtime::make<FinSprite>(0, 0);
    flashSprite->makeGraphic(FinG::width, FinG::height, 0xFFFFFFFF, false, std::string("spr-ps-flash"));
    flashSprite->set_visible(false);
    flashSprite->scrollFactor->set(0, 0);
    add(flashSprite);
}

void PlayState::update(double elapsed) {
    FinState::update(elapsed);
    // The rest of the step still runs; the pause panel takes over after it.
    if (Ctrl::menu && Ctrl::menu->triggered) openSubState(runtime::make<menu::InGameSubState>(map));
    updateIndicators();
    if (awaitingNextTurn && !shotInFlight()) {
        nextTurnTimer -= elapsed;
        if (nextTurnTimer < 0) passTurn();
    }
}

void PlayState::updateIndicators() {
    if (!currentActor || !currentActor->myTurn) {
        if (aimIndicator) aimIndicator->set_visible(false);
        if (powerIndicator) powerIndicator->set_visible(false);
        return;
    }
    Actor& actor = *currentActor;
    powerIndicator->set_visible(actor.chargingShot);
    aimIndicator->set_visible(!actor.chargingShot);
    const double a = actor.aimAngle * std::numbers::pi / 180;
    const double middle = actor.get_x() + actor.get_width() * 0.5;
    if (actor.chargingShot) {
        powerIndicator->set_x(middle + std::cos(a) * kPowerDistance);
        powerIndicator->set_y(actor.get_y() + std::sin(a) * kPowerDistance);
        powerIndicator->set_angle(actor.aimAngle);
        powerIndicator->value = actor.shootPower;
    } else {
        aimIndicator->set_x(middle + std::cos(a) * kAimDistance);
        aimIndicator->set_y(actor.get_y() + std::sin(a) * kAimDistance);
        powerIndicator->value = 0;
    }
    if (!actor.alive) {
        awaitingNextTurn = true;
        nextTurnTimer = kTurnPause;
        actor.set_myTurn(false);
    }
}

bool PlayState::shotInFlight() const {
    if (!bulletGroup->members) return false;
    for (const auto& shot : *bulletGroup->members) {
        if (shot && shot->exists && shot->alive) return true;
    }
    return false;
}

void PlayState::passTurn() {
    awaitingNextTurn = false;
    const EndState end = checkEndState();
    if (end == EndState::NONE) {
        const int32_t n = static_cast<int32_t>(actors.size());
        for (int32_t k = 0; (k == 0 || !currentActor->alive) && k < n; ++k) {
            actorIndex = finch::math::FinMath::wrap(actorIndex + 1, 0, n - 1);
            currentActor = actors[static_cast<size_t>(actorIndex)];
            currentActor->set_myTurn(true);
        }
    } else if (end == EndState::PLAYER) {
        openSubState(runtime::make<menu::StageCompleteSubState>(map));
    } else {
        openSubState(runtime::make<menu::GameOverSubState>(map));
    }
}

void PlayState::queueNextTurn() {
    if (!currentActor) runtime::throwNullReference();
    awaitingNextTurn = true;
    nextTurnTimer = kTurnPause;
    currentActor->set_myTurn(false);
}

EndState PlayState::checkEndState() const {
    int32_t players = 0;
    int32_t computers = 0;
    for (const auto& actor : actors) {
        if (!actor->alive) continue;
        if (actor->getTeam() == 0) {
            ++players;
        } else {
            ++computers;
        }
    }
    if (players == 0) return EndState::AI;
    if (computers == 0) return EndState::PLAYER;
    return EndState::NONE;
}

void PlayState::destroy() {
    FinState::destroy();
    for (const auto& wave : shockwaveReserve_) wave->destroy();
    shockwaveReserve_.clear();
    if (terrain) terrain->destroy();
    if (damageMask) damageMask->destroy();
}

}  // namespace play
