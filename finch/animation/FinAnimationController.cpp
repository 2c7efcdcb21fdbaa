#include "finch/animation/FinAnimationController.h"

#include "finch/FinG.h"
#include "finch/FinSprite.h"
#include "finch/animation/FinAnimation.h"
#include "finch/animation/FinPrerotatedAnimation.h"
#include "finch/graphics/frames/FinFramesCollection.h"
#include "finch/util/FinDestroyUtil.h"
#include "runtime/ClassInfo.h"

namespace finch::animation {

using util::_FinSignal::FinSignal1;
using util::_FinSignal::FinSignal3;

namespace {

const wren::utils::PosInfos kAt("finch.animation.FinAnimationController", "add");

runtime::Value nameValue(const std::optional<std::string>& name) {
    return name ? runtime::Value(*name) : runtime::Value();
}

}  // namespace

FinAnimationController::FinAnimationController(FinSprite* sprite)
    : onFrameChange(runtime::make<FinSignal3>()),
      onFinish(runtime::make<FinSignal1>()),
      onLoop(runtime::make<FinSignal1>()),
      _sprite(sprite),
      _animations(std::in_place) {}

void FinAnimationController::add(const std::string& name, const std::vector<int32_t>& frames, double frameRate,
                                 bool looped, bool flipX, bool flipY) {
    const int32_t numFrames = _sprite->get_numFrames();
    if (numFrames == 0) {
        FinG::warn_("Could not create animation: \"" + name + "\", this sprite has no frames", kAt);
        return;
    }
    // The caller's list is never changed: the valid entries go into a copy.
    std::vector<int32_t> list;
    list.reserve(frames.size());
    bool removed = false;
    for (int32_t f : frames) {
        if (f >= numFrames) {
            removed = true;
        } else {
            list.push_back(f);
        }
    }
    if (list.empty()) {
        FinG::warn_("Could not create animation: \"" + name + "\", no valid frames were given", kAt);
        return;
    }
    (*_animations)[name] = runtime::make<FinAnimation>(this, name, std::move(list), frameRate, looped, flipX, flipY);
    if (removed) {
        FinG::warn_("Could not add frames above " + std::to_string(numFrames - 1) + " to animation: \"" + name + "\"",
                    kAt);
    }
}

void FinAnimationController::play(const std::optional<std::string>& animName, bool force, bool reversed,
                                  int32_t frame) {
    if (!animName) {
        if (_curAnim) _curAnim->stop();
        _curAnim = nullptr;
    }
    auto found = animName && _animations ? _animations->find(*animName) : _animations->end();
    if (!animName || found == _animations->end()) {
        FinG::warn_("No animation called \"" + animName.value_or("null") + "\"",
                    wren::utils::PosInfos("finch.animation.FinAnimationController", "play"));
        return;
    }
    bool oldFlipX = false;
    bool oldFlipY = false;
    if (_curAnim && _curAnim->name != animName) {
        oldFlipX = _curAnim->flipX;
        oldFlipY = _curAnim->flipY;
        _curAnim->stop();
    }
    _curAnim = found->second;
    // Kept alive through play: a callback may replace or clear the current animation.
    runtime::Ref<FinAnimation> anim = _curAnim;
    anim->play(force, reversed, frame);
    if (_sprite && (oldFlipX != anim->flipX || oldFlipY != anim->flipY)) _sprite->dirty = true;
}

void FinAnimationController::update(double elapsed) {
    if (_curAnim) {
        runtime::Ref<FinAnimation> anim = _curAnim;
        anim->update(FinG::animationTimeScale * timeScale * elapsed);
    } else if (_prerotated && _sprite) {
        _prerotated->set_angle(_sprite->angle);
    }
}

int32_t FinAnimationController::set_frameIndex(int32_t index) {
    if (_sprite && _sprite->frames) {
        const int32_t numFrames = _sprite->get_numFrames();
        if (numFrames > 0) {
            index = index % numFrames;
            const auto& list = *_sprite->frames->frames;
            _sprite->set_frame(index >= 0 && index < static_cast<int32_t>(list.size())
                                   ? list[static_cast<size_t>(index)]
                                   : nullptr);
            frameIndex = index;
            fireCallback();
        }
    }
    return frameIndex;
}

double FinAnimationController::getFrameDuration(int32_t index) {
    if (!_sprite || !_sprite->frames || !_sprite->frames->frames) return 0;
    const auto& list = *_sprite->frames->frames;
    if (index < 0 || index >= static_cast<int32_t>(list.size()) || !list[static_cast<size_t>(index)]) return 0;
    return list[static_cast<size_t>(index)]->duration;
}

void FinAnimationController::createPrerotated(FinAnimationController* controller) {
    destroyAnimations();
    FinAnimationController* p = controller ? controller : this;
    _prerotated = runtime::make<FinPrerotatedAnimation>(p, p->_sprite ? p->_sprite->bakedRotationAngle : 0.0);
    _prerotated->set_angle(_sprite ? _sprite->angle : 0.0);
}

void FinAnimationController::clearPrerotated() {
    if (_prerotated) _prerotated->destroy();
    _prerotated = nullptr;
}

void FinAnimationController::clearAnimations() {
    if (_animations) {
        for (auto& [key, anim] : *_animations) {
            if (anim) anim->destroy();
        }
    }
    _animations.emplace();
    _curAnim = nullptr;
}

void FinAnimationController::destroyAnimations() {
    clearAnimations();
    clearPrerotated();
}

void FinAnimationController::fireCallback() {
    runtime::Value name = _curAnim ? nameValue(_curAnim->name) : runtime::Value();
    const int32_t number = _curAnim ? _curAnim->curFrame : frameIndex;
    if (callback) callback(name, number, frameIndex);
    if (onFrameChange) onFrameChange->dispatch3(name, runtime::Value(number), runtime::Value(frameIndex));
}

void FinAnimationController::fireFinishCallback(const std::optional<std::string>& name) {
    if (finishCallback) finishCallback(nameValue(name));
    if (onFinish) onFinish->dispatch1(nameValue(name));
}

void FinAnimationController::fireLoopCallback(const std::optional<std::string>& name) {
    if (onLoop) onLoop->dispatch1(nameValue(name));
}

void FinAnimationController::destroy() {
    util::FinDestroyUtil::destroy(onFrameChange);
    util::FinDestroyUtil::destroy(onFinish);
    util::FinDestroyUtil::destroy(onLoop);
    clearAnimations();
    if (_prerotated) _prerotated->destroy();
    _prerotated = nullptr;
    _animations = std::nullopt;
    callback = nullptr;
    finishCallback = nullptr;
    _sprite = nullptr;
}

}  // namespace finch::animation

RUNTIME_REGISTER_CLASS(finch::animation::FinAnimationController, "finch.animation.FinAnimationController",
                       runtime::Object) {
    using finch::animation::FinAnimationController;
    c.field("frameIndex", &FinAnimationController::frameIndex)
        .property("frameIndex", nullptr, &FinAnimationController::set_frameIndex);
    c.field("onFrameChange", &FinAnimationController::onFrameChange);
    c.field("onFinish", &FinAnimationController::onFinish).field("onLoop", &FinAnimationController::onLoop);
    c.field("timeScale", &FinAnimationController::timeScale);
    c.field("_curAnim", &FinAnimationController::_curAnim).field("_prerotated", &FinAnimationController::_prerotated);
    c.method("update", &FinAnimationController::update).method("set_frameIndex", &FinAnimationController::set_frameIndex);
    c.method("getFrameDuration", &FinAnimationController::getFrameDuration);
    c.method("clearPrerotated", &FinAnimationController::clearPrerotated);
    c.method("clearAnimations", &FinAnimationController::clearAnimations);
    c.method("destroyAnimations", &FinAnimationController::destroyAnimations);
    c.method("fireCallback", &FinAnimationController::fireCallback);
    c.method("destroy", &FinAnimationController::destroy);
}
