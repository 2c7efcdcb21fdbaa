// A stage of the real game in the harness: starts `play.PlayState` on a map with a chosen seed,
// serves made-up map descriptions (a real map's name keeps that map's pictures; any other name
// has none), and can swap the map's ground for a flat floor, so that actors are tested on known
// footing. At the end the stage is switched away, so that it is destroyed as in
// the game.
//
//   PlayStageFixture stage;
//   stage.describe("b", R"({"spawn":[{"x":200,"y":441}]})");
//   play::PlayState* state = stage.start("b");
//   stage.flatFloor(500);
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/GameHarness.h"
#include "runtime/Function.h"
#include "runtime/Ref.h"

namespace play {
class PlayState;
class Actor;
}  // namespace play
namespace kite::phys {
class Body;
}

namespace testsupport {

class PlayStageFixture {
public:
    // The game finds its assets in `root`, the built folder when empty.
    explicit PlayStageFixture(const std::string& root = {});
    ~PlayStageFixture();
    PlayStageFixture(const PlayStageFixture&) = delete;
    PlayStageFixture& operator=(const PlayStageFixture&) = delete;

    // False when the harness did not start.
    bool ready() const { return ready_; }
    // Seeds the framework's generator, switches to a new stage on `map` and runs that frame; the
    // stage, or null when another state is current afterwards.
    play::PlayState* start(const std::string& map, int32_t seed = GameHarness::kSeed);
    // Serves `json` as the description of map `name`. A description that names no size (neither
    // width nor height) gets the game's, which is that of the real maps' pictures.
    void describe(const std::string& name, const std::string& json);
    // Takes every body but the actors' out of the physics world and lays a static floor whose top
    // is at y = `top`, across the whole width and beyond.
    void flatFloor(double top);
    // Takes the floor away again.
    void removeFloor();
    // The current state as the stage, or null.
    static play::PlayState* stage();
    // Error entries logged since the fixture was made.
    const std::vector<std::string>& errors() const { return errors_; }

    GameHarness game;

private:
    [[nodiscard]] const std::string* served(const std::string& id) const;

    bool ready_ = false;
    std::map<std::string, std::string> served_;
    runtime::Function<runtime::Value(const std::string&, std::optional<std::string>, bool)> getAsset_;
    runtime::Function<bool(const std::string&, std::optional<std::string>)> exists_;
    runtime::Function<bool(const std::string&, std::optional<std::string>, bool)> isLocal_;
    runtime::Ref<kite::phys::Body> floor_;
    std::vector<std::string> errors_;
    runtime::Function<void(runtime::Value, runtime::Value)> onError_;
};

}  // namespace testsupport
