#include "source/play/Shockwave.h"

#include "finch/math/FinPoint.h"
#include "finch/tweens/FinTween.h"
#include "finch/tweens/misc/VarTween.h"
#include "runtime/ClassInfo.h"
#include "source/AssetPaths.h"

RUNTIME_REGISTER_CLASS(play::Shockwave, "play.Shockwave", finch::FinSprite) {
    using play::Shockwave;
    c.constructor([](runtime::Args) { return runtime::make<Shockwave>(); });
    c.field("uniformScale", &Shockwave::uniformScale);
    c.method("start", &Shockwave::start);
}

namespace play {

Shockwave::Shockwave()
    : finch::FinSprite(0, 0, runtime::Value(AssetPaths::SHOCKWAVE)),
      tweenTo_(runtime::make<runtime::DynamicObject>()) {
    offset->set(kRingRadius, kRingRadius);
    tweenTo_->set("alpha", runtime::Value(0));
    tweenTo_->set("uniformScale", runtime::Value(0));
}

void Shockwave::reset(double nx, double ny) {
    finch::FinSprite::reset(nx, ny);
    scale->set(1, 1);
}

void Shockwave::start(double radius) {
    uniformScale = radius / kRingRadius;
    tweenTo_->set("uniformScale", runtime::Value(4 * radius / kRingRadius));
    // No options are the empty ones: linear, once.
    finch::tweens::FinTween::tween(runtime::Value(runtime::Ref<Shockwave>(this)), runtime::Value(tweenTo_), kDuration);
}

void Shockwave::update(double elapsed) {
    finch::FinSprite::update(elapsed);
    scale->set(uniformScale, uniformScale);
}

}  // namespace play
