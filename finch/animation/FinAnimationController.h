// A sprite's animations: the named ones, at most one of them playing, or the pre-rotated one that
// follows the sprite's angle. The `frameIndex` setter is where a frame reaches the sprite, and
// where frame changes are reported.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "finch/util/IFinDestroyable.h"
#include "finch/util/_FinSignal/FinBaseSignal.h"
#include "runtime/ClassDecl.h"
#include "runtime/Function.h"
#include "runtime/Nullable.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"
#include "runtime/Weak.h"

namespace finch {
class FinSprite;
}

namespace finch::animation {

class FinAnimation;
class FinPrerotatedAnimation;

class FinAnimationController : public runtime::Object, public util::IFinDestroyable {
    RUNTIME_CLASS(FinAnimationController);

    using Callback = runtime::Function<void(runtime::Value, int32_t, int32_t)>;
    using FinishCallback = runtime::Function<void(runtime::Value)>;

    explicit FinAnimationController(FinSprite* sprite);

    void add(const std::string& name, const std::vector<int32_t>& frames, double frameRate = 30, bool looped = true,
             bool flipX = false, bool flipY = false);
    void play(const std::optional<std::string>& animName, bool force = false, bool reversed = false, int32_t frame = 0);
    void update(double elapsed);
    int32_t set_frameIndex(int32_t index);
    [[nodiscard]] double getFrameDuration(int32_t index);
    void createPrerotated(FinAnimationController* controller = nullptr);
    void clearPrerotated();
    void clearAnimations();
    void destroyAnimations();
    void fireCallback();
    void fireFinishCallback(const std::optional<std::string>& name);
    void fireLoopCallback(const std::optional<std::string>& name);
    void destroy() override;

    int32_t frameIndex = -1;
    Callback callback;
    FinishCallback finishCallback;
    runtime::Ref<util::_FinSignal::FinSignal3> onFrameChange;
    runtime::Ref<util::_FinSignal::FinSignal1> onFinish;
    runtime::Ref<util::_FinSignal::FinSignal1> onLoop;
    double timeScale = 1.0;
    // The sprite owns its controller, but the controller can be kept after its sprite is gone:
    // then it moves no frames.
    runtime::Weak<FinSprite> _sprite;
    runtime::Ref<FinAnimation> _curAnim;
    // Null once destroyed.
    runtime::Nullable<std::map<std::string, runtime::Ref<FinAnimation>>> _animations;
    runtime::Ref<FinPrerotatedAnimation> _prerotated;
};

}  // namespace finch::animation
