// The ring an explosion throws out: it starts as large as the blast circle, grows to four times
// that and fades out over 0.4 s. It is never killed, so a stage's explosions each leave one
// transparent ring in the play state's group.
#pragma once

#include "finch/FinSprite.h"
#include "runtime/ClassDecl.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"

namespace play {

class Shockwave : public finch::FinSprite {
    RUNTIME_CLASS(Shockwave);

    // The picture's ring has a radius of this many pixels about its point (kRingRadius, kRingRadius).
    static constexpr double kRingRadius = 256;
    static constexpr double kDuration = 0.4;

    Shockwave();

    void update(double elapsed) override;
    void reset(double x, double y) override;
    void start(double radius);

    // Both axes' scale; the tween writes it by name.
    double uniformScale = 0;

private:
    // The end values of the ring's tween, made with the sprite so that starting the ring
    // allocates nothing.
    runtime::Ref<runtime::DynamicObject> tweenTo_;
};

}  // namespace play
