// A stage on one map of `Constants.maps`, named when the state is made. `create` builds it: the
// map's two shown pictures with the damage mask deciding where the full one is opaque, the
// physics world with its ground, one actor per spawn point (the player's first, the rest the
// computer's), the indicators, the emitters and the groups of shots, rings and health bars.
// `update` runs the turns: the current actor acts, and one shot-free second after its turn ended
// the stage either ends or passes to the next living actor.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "finch/FinState.h"
#include "runtime/ClassDecl.h"
#include "runtime/Enum.h"
#include "runtime/Ref.h"

namespace finch {
class FinSprite;
}
namespace finch::group {
class FinTypedGroup;
}
namespace finch::math {
class FinRect;
}
namespace finch::effects::particles {
class FinTypedEmitter;
}
namespace heron::display {
class BitmapData;
}
namespace heron::geom {
class Point;
class Rectangle;
}  // namespace heron::geom
namespace kite::dynamics {
class InteractionFilter;
}
namespace kite::geom {
class AABB;
}

namespace play {

class Actor;
class PowerSprite;
class Shockwave;
class Terrain;

// How the stage stands: both sides alive, the player's side alone (won), or no player left (lost).
enum class EndState : int32_t { NONE = 0, PLAYER = 1, AI = 2 };
// "EndState.NONE", "EndState.PLAYER", "EndState.AI".
[[nodiscard]] std::string toString(EndState state);
// The enumeration as reached by name ("play._PlayState.EndState").
const runtime::EnumInfo& endStateEnum();
RUNTIME_ENUM_OF(EndState, endStateEnum)

class PlayState : public finch::FinState {
    RUNTIME_CLASS(PlayState);

    explicit PlayState(std::string map);
    ~PlayState() override;

    void destroy() override;
    void update(double elapsed) override;
    void create() override;

    // A blast at (x, y) in world pixels: sound, shake, flash, ring, dust, a hole of that radius in
    // the shown map and in the ground, then a push and damage for every actor body it reaches.
    void explosion(double x, double y, double radius);
    // The damage mask's red channel becomes the full picture's alpha.
    void updateDamageMask();
    // Ends the current turn; the next starts one shot-free second later.
    void queueNextTurn();
    [[nodiscard]] EndState checkEndState() const;
    // Whether (x, y) lies in the stage's water: below the surface of a span of the description's
    // "water" (x0 to x1, below y) that covers x. A map without water has none.
    [[nodiscard]] bool underWater(double x, double y) const;

    // Seconds without a shot in flight between the end of a turn and the next.
    static constexpr double kTurnPause = 1.0;
    static constexpr double kGravity = 600;
    // The ground's cells and the step at which their outlines are sampled, in pixels.
    static constexpr double kCellSize = 30;
    static constexpr double kSubSize = 5;
    // Distances of the aim marker and the charge meter from the actor's middle.
    static constexpr double kAimDistance = 100;
    static constexpr double kPowerDistance = 24;
    // Rings made with the stage, one for each explosion of a long stage: a blast takes a new ring
    // every time and only makes one when these are used up.
    static constexpr size_t kShockwaveReserve = 64;

    std::string map;
    runtime::Ref<finch::FinSprite> emptySpr;
    runtime::Ref<finch::FinSprite> fullSpr;
    runtime::Ref<finch::FinSprite> damageMask;
    runtime::Ref<Terrain> terrain;
    std::vector<runtime::Ref<Actor>> actors;
    runtime::Ref<kite::dynamics::InteractionFilter> actorFilter;
    runtime::Ref<Actor> currentActor;
    int32_t actorIndex = 0;
    runtime::Ref<finch::FinSprite> aimIndicator;
    runtime::Ref<PowerSprite> powerIndicator;
    runtime::Ref<finch::effects::particles::FinTypedEmitter> trailParticles;
    runtime::Ref<finch::group::FinTypedGroup> bulletGroup;
    bool awaitingNextTurn = false;
    double nextTurnTimer = kTurnPause;
    runtime::Ref<finch::group::FinTypedGroup> healthBarGroup;
    runtime::Ref<finch::effects::particles::FinTypedEmitter> dustParticles;
    runtime::Ref<finch::group::FinTypedGroup> shockwaveGroup;
    runtime::Ref<finch::FinSprite> flashSprite;

private:
    // The damage mask's red into the full picture's alpha over one rectangle of both.
    void copyDamage_(double x, double y, double width, double height);
    // The empty picture shows only through the full picture's translucent pixels, which lie in
    // the box of the rectangles the damage was copied into; the empty one is drawn over that box
    // alone, so that a frame does not fill the screen twice with pictures it mostly hides.
    void clipEmptyToHoles_();
    // Reads the map's description and reads and decodes its three pictures, each once, into
    // `pictures_`; false (after logging why) when the stage cannot be built from them.
    bool loadMapData();
    // One picture of the map, decoded; null after logging why it cannot be had or is not
    // `width` x `height`.
    runtime::Ref<heron::display::BitmapData> loadPicture(const char* name, int32_t width, int32_t height,
                                                          const std::string& descriptionId);
    // Leaves a stage that cannot be built for map select.
    void abandon();
    [[nodiscard]] bool shotInFlight() const;
    void updateIndicators();
    void passTurn();

    // The description's spawn records, as read by `loadMapData`.
    runtime::Value spawn_;
    struct WaterSpan {
        double x0, x1, y;
    };
    std::vector<WaterSpan> water_;
    // The map's pictures as `loadMapData` decoded them, until `create` hands them on: the stage
    // owns them (the full one and the mask are written into), so none is decoded a second time.
    struct MapPictures {
        runtime::Ref<heron::display::BitmapData> empty, full, mask;
    };
    MapPictures pictures_;
    // The box in picture pixels outside which the full picture is opaque; empty when it is
    // opaque everywhere (right <= left).
    double holesLeft_ = 0, holesTop_ = 0, holesRight_ = 0, holesBottom_ = 0;
    // Made on the first explosion and moved to each one's box: an explosion allocates no box,
    // rectangle or point of its own.
    runtime::Ref<kite::geom::AABB> craterBox_;
    runtime::Ref<heron::geom::Rectangle> damageRect_;
    runtime::Ref<heron::geom::Point> damagePoint_;
    // The rings not yet handed to an explosion, the next one last.
    std::vector<runtime::Ref<Shockwave>> shockwaveReserve_;
    // The values of every flash's tween, and the clip of the empty picture, moved to each box.
    runtime::Ref<runtime::DynamicObject> flashTo_;
    runtime::Ref<finch::math::FinRect> holesClip_;
};

}  // namespace play
