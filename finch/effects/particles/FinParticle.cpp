#include "finch/effects/particles/FinParticle.h"

#include <cmath>
#include <initializer_list>

#include "finch/util/FinDestroyUtil.h"
#include "runtime/ClassInfo.h"

namespace finch::effects::particles {

using math::FinPoint;
using runtime::make;
using util::FinColor;
using util::FinDestroyUtil;

FinParticle::FinParticle() {
    velocityRange = make<PointRange>(FinPoint::fromPool(0, 0), FinPoint::fromPool(0, 0));
    angularVelocityRange = make<FloatRange>(0.0, 0.0);
    scaleRange = make<PointRange>(FinPoint::fromPool(1, 1), FinPoint::fromPool(1, 1));
    alphaRange = make<FloatRange>(1.0, 1.0);
    colorRange = make<ColorRange>(util::color::WHITE, util::color::WHITE);
    dragRange = make<PointRange>(FinPoint::fromPool(0, 0), FinPoint::fromPool(0, 0));
    accelerationRange = make<PointRange>(FinPoint::fromPool(0, 0), FinPoint::fromPool(0, 0));
    elasticityRange = make<FloatRange>(0.0, 0.0);
    set_exists(false);
}

namespace {

// A point property moved by one update's share of its range.
void step(FinPoint& value, const IFinParticle::PointRange& range, double delta) {
    value.set_x(value.x + (range.end->x - range.start->x) * delta);
    value.set_y(value.y + (range.end->y - range.start->y) * delta);
}

}  // namespace

void FinParticle::update(double elapsed) {
    if (age < lifespan) age += elapsed;
    if (age >= lifespan && lifespan != 0) {
        kill();
    } else if (lifespan != 0) {
        // Without a lifespan there is no share of life to move by: elapsed / 0 would turn every
        // active range's change into infinity times nothing.
        _delta = elapsed / lifespan;
        percent = age / lifespan;
        if (velocityRange->active) step(*velocity, *velocityRange, _delta);
        if (angularVelocityRange->active) {
            angularVelocity += (angularVelocityRange->end - angularVelocityRange->start) * _delta;
        }
        if (scaleRange->active) {
            step(*scale, *scaleRange, _delta);
            if (autoUpdateHitbox) updateHitbox();
        }
        if (alphaRange->active) set_alpha(alpha + (alphaRange->end - alphaRange->start) * _delta);
        if (colorRange->active) set_color(static_cast<uint32_t>(interpolateColor(colorRange->start, colorRange->end, percent)));
        if (dragRange->active) step(*drag, *dragRange, _delta);
        if (accelerationRange->active) step(*acceleration, *accelerationRange, _delta);
        if (elasticityRange->active) elasticity += (elasticityRange->end - elasticityRange->start) * _delta;
    } else {
        _delta = 0;
        percent = 0;
    }
    FinSprite::update(elapsed);
}

FinColor FinParticle::interpolateColor(FinColor from, FinColor to, double percent) {
    auto channel = [percent](int32_t a, int32_t b) {
        const double value = std::trunc((b - a) * percent + a);
        // NaN compares false both ways and lands on 0.
        if (!(value > 0)) return 0;
        return value >= 255 ? 255 : static_cast<int32_t>(value);
    };
    namespace c = util::color;
    const int32_t r = channel(c::red(from), c::red(to));
    const int32_t g = channel(c::green(from), c::green(to));
    const int32_t b = channel(c::blue(from), c::blue(to));
    const int32_t a = channel(c::alpha(from), c::alpha(to));
    return c::fromRGB(r, g, b, a);
}

void FinParticle::reset(double nx, double ny) {
    FinSprite::reset(nx, ny);
    age = 0;
    set_visible(true);
}

void FinParticle::destroy() {
    for (runtime::Ref<PointRange>* range : {&velocityRange, &scaleRange, &dragRange, &accelerationRange}) {
        if (!*range) continue;
        (*range)->start = FinDestroyUtil::put((*range)->start);
        (*range)->end = FinDestroyUtil::put((*range)->end);
        *range = nullptr;
    }
    angularVelocityRange = nullptr;
    alphaRange = nullptr;
    colorRange = nullptr;
    elasticityRange = nullptr;
    FinSprite::destroy();
}

}  // namespace finch::effects::particles

RUNTIME_REGISTER_CLASS(finch::effects::particles::FinParticle, "finch.effects.particles.FinParticle", finch::FinSprite) {
    using finch::effects::particles::FinParticle;
    c.field("lifespan", &FinParticle::lifespan).field("age", &FinParticle::age).field("percent", &FinParticle::percent);
    c.field("autoUpdateHitbox", &FinParticle::autoUpdateHitbox);
    c.field("velocityRange", &FinParticle::velocityRange).field("angularVelocityRange", &FinParticle::angularVelocityRange);
    c.field("scaleRange", &FinParticle::scaleRange).field("alphaRange", &FinParticle::alphaRange);
    c.field("colorRange", &FinParticle::colorRange).field("dragRange", &FinParticle::dragRange);
    c.field("accelerationRange", &FinParticle::accelerationRange).field("elasticityRange", &FinParticle::elasticityRange);
    c.field("_delta", &FinParticle::_delta);
    c.method("onEmit", &FinParticle::onEmit).method("reset", &FinParticle::reset);
    c.method("update", &FinParticle::update).method("destroy", &FinParticle::destroy);
}
