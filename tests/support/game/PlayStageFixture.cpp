#include "game/PlayStageFixture.h"

#include <algorithm>

#include "finch/FinG.h"
#include "finch/FinState.h"
#include "finch/addons/kite/FinKiteSpace.h"
#include "finch/math/FinRandom.h"
#include "finch/system/debug/log/LogStyle.h"
#include "finch/system/frontEnds/AssetFrontEnd.h"
#include "finch/util/_FinSignal/FinBaseSignal.h"
#include "kite/geom/Vec2.h"
#include "kite/phys/Body.h"
#include "kite/phys/BodyList.h"
#include "kite/phys/BodyType.h"
#include "kite/shape/Polygon.h"
#include "kite/shape/ShapeList.h"
#include "kite/space/Space.h"
#include "runtime/Exception.h"
#include "runtime/Json.h"
#include "source/play/Actor.h"
#include "source/play/PlayState.h"

namespace testsupport {

namespace {
constexpr const char* kDescriptions = "assets/data/map/";
}  // namespace

PlayStageFixture::PlayStageFixture(const std::string& root) {
    ready_ = game.start(60, {}, root);
    auto& assets = *finch::FinG::assets;
    getAsset_ = assets.getAssetUnsafe;
    exists_ = assets.exists;
    isLocal_ = assets.isLocal;
    assets.getAssetUnsafe = [this](const std::string& id, std::optional<std::string> type, bool cache) {
        if (const std::string* json = served(id)) return runtime::Value(*json);
        return getAsset_(id, type, cache);
    };
    assets.exists = [this](const std::string& id, std::optional<std::string> type) {
        return served(id) != nullptr || exists_(id, type);
    };
    assets.isLocal = [this](const std::string& id, std::optional<std::string> type, bool cache) {
        return served(id) != nullptr || isLocal_(id, type, cache);
    };
    onError_ = [this](runtime::Value data, runtime::Value) { errors_.push_back(data.toString()); };
    finch::system::debug::log::LogStyle::ERROR->onLog->add(onError_);
}

PlayStageFixture::~PlayStageFixture() {
    // A stage left current would only go with the game; switching away destroys it as a retry or
    // a quit does.
    if (ready_) game.switchTo(runtime::Value(runtime::make<finch::FinState>()));
    finch::system::debug::log::LogStyle::ERROR->onLog->remove(onError_);
    auto& assets = *finch::FinG::assets;
    assets.getAssetUnsafe = getAsset_;
    assets.exists = exists_;
    assets.isLocal = isLocal_;
}

const std::string* PlayStageFixture::served(const std::string& id) const {
    for (const auto& [name, json] : served_) {
        if (id == kDescriptions + name + ".json") return &json;
    }
    return nullptr;
}

void PlayStageFixture::describe(const std::string& name, const std::string& json) {
    std::string described = json;
    try {
        runtime::Value d = runtime::json::parse(json);
        if (d.isAnonymous() && !d.hasField("width") && !d.hasField("height")) {
            d.setField("width", finch::FinG::width);
            d.setField("height", finch::FinG::height);
            described = runtime::json::stringify(d);
        }
    } catch (const runtime::Exception&) {
        // Served as it is: a test of a description that does not read.
    }
    served_[name] = described;
}

play::PlayState* PlayStageFixture::start(const std::string& map, int32_t seed) {
    finch::FinG::random->initialSeed = seed;
    finch::FinG::random->internalSeed = seed;
    game.switchTo(runtime::Value(runtime::make<play::PlayState>(map)));
    return stage();
}

play::PlayState* PlayStageFixture::stage() { return dynamic_cast<play::PlayState*>(finch::FinG::get_state()); }

void PlayStageFixture::flatFloor(double top) {
    auto& space = finch::addons::kite::FinKiteSpace::space;
    if (!space) return;
    std::vector<runtime::Ref<kite::phys::Body>> ground;
    auto bodies = space->get_bodies();
    for (int32_t i = 0; i < bodies->get_length(); ++i) {
        auto body = bodies->at(i);
        if (body->get_type() != kite::phys::BodyType::get_DYNAMIC()) ground.push_back(body);
    }
    for (auto& body : ground) body->set_space(nullptr);
    floor_ = runtime::make<kite::phys::Body>(kite::phys::BodyType::get_STATIC());
    auto box = runtime::make<kite::shape::Polygon>(kite::shape::Polygon::rect(-1000, top, 3280, 100));
    floor_->get_shapes()->add(box.get());
    floor_->set_space(space.get());
}

}  // namespace testsupport

namespace testsupport {

void PlayStageFixture::removeFloor() {
    if (floor_) floor_->set_space(nullptr);
}

}  // namespace testsupport
