#include "finch/effects/particles/FinTypedEmitter.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <typeinfo>

#include "finch/CameraList.h"
#include "finch/FinCamera.h"
#include "finch/FinG.h"
#include "finch/animation/FinAnimation.h"
#include "finch/animation/FinAnimationController.h"
#include "finch/effects/particles/FinParticle.h"
#include "finch/graphics/frames/FinFrame.h"
#include "finch/math/FinMatrix.h"
#include "finch/math/FinRandom.h"
#include "finch/math/FinRect.h"
#include "finch/util/FinDestroyUtil.h"
#include "runtime/ClassInfo.h"
#include "heron/geom/ColorTransform.h"
#include "runtime/Exception.h"
#include "runtime/Limits.h"

namespace finch::effects::particles {

using math::FinPoint;
using runtime::make;
using runtime::Ref;
using util::FinDestroyUtil;

namespace {

// A value between the bounds, in either order; equal bounds do not advance the generator.
double between(double a, double b) { return FinG::random->float_(a, b); }

// Start x, start y, end x, end y of a box setting into a particle's point range, in that order.
void drawBoxes(const util::helpers::FinPointRangeBounds& setting, IFinParticle::PointRange& range) {
    range.start->set_x(between(setting.start->min->x, setting.start->max->x));
    range.start->set_y(between(setting.start->min->y, setting.start->max->y));
    range.end->set_x(between(setting.end->min->x, setting.end->max->x));
    range.end->set_y(between(setting.end->min->y, setting.end->max->y));
}

// How far ahead of the member being updated the loop asks for the next particles' memory: a
// particle's own lines first, its range objects once those have arrived, the ranges' points once
// the ranges have. Each particle reaches some twenty small objects through pointers, so without
// this the update waits on memory one object at a time.
constexpr size_t kFetchAhead = 12;

// Every helper here is forced inline: the compiler counts a prefetch as no side effect, so a call
// to a helper made of prefetches alone would be dropped as a call to a pure function.
[[gnu::always_inline]] inline void fetch(const void* p) { __builtin_prefetch(p, 1, 3); }
// Every line of `bytes` bytes from `p`: a heap object is only 16-byte aligned, so its last line
// can start less than a line before its end.
[[gnu::always_inline]] inline void fetchSpan(const void* p, size_t bytes) {
    const auto first = reinterpret_cast<uintptr_t>(p) & ~uintptr_t{63};
    const auto end = reinterpret_cast<uintptr_t>(p) + bytes;
    for (uintptr_t line = first; line < end; line += 64) fetch(reinterpret_cast<const void*>(line));
}
// Both ends of the object: a small heap object often straddles two lines.
template <class T>
[[gnu::always_inline]] inline void fetch(const Ref<T>& r) {
    if (!r) return;
    const char* p = reinterpret_cast<const char*>(r.get());
    fetch(p);
    fetch(p + sizeof(T) - 1);
}
// The line of a point's coordinates alone, for a point that is only read: its other line holds
// the header, which nothing here touches.
[[gnu::always_inline]] inline void fetchCoordinates(const Ref<FinPoint>& point) {
    if (point) fetch(&point->x);
}

// The particle at `member` if it is exactly the emitter's own particle class (the prefetch knows
// its layout), else null.
[[gnu::always_inline]] inline FinParticle* plainParticle(FinBasic* member) {
    if (!member || typeid(*member) != typeid(FinParticle)) return nullptr;
    return static_cast<FinParticle*>(member);
}

[[gnu::always_inline]] inline void fetchParticle(FinBasic* member) {
    if (member) fetchSpan(member, sizeof(FinParticle));
}

[[gnu::always_inline]] inline void fetchRanges(FinBasic* member) {
    FinParticle* p = plainParticle(member);
    if (!p) return;
    fetch(p->velocityRange);
    fetch(p->angularVelocityRange);
    fetch(p->scaleRange);
    fetch(p->alphaRange);
    fetch(p->colorRange);
    fetch(p->dragRange);
    fetch(p->accelerationRange);
    fetch(p->elasticityRange);
    fetch(p->velocity);
    fetch(p->acceleration);
    fetch(p->drag);
    fetchCoordinates(p->maxVelocity);
    fetch(p->last);
    fetch(p->scale);
    fetch(p->colorTransform);
    // The controller's update reads its playing and its prerotated animation only.
    if (p->animation) {
        fetch(&p->animation->_curAnim);
        fetch(&p->animation->_prerotated);
    }
}

[[gnu::always_inline]] inline void fetchPoints(FinBasic* member) {
    FinParticle* p = plainParticle(member);
    if (!p) return;
    for (const Ref<IFinParticle::PointRange>* range : {&p->velocityRange, &p->scaleRange, &p->dragRange, &p->accelerationRange}) {
        if (!*range) continue;
        fetchCoordinates((*range)->start);
        fetchCoordinates((*range)->end);
    }
}

// The sprite part of a particle: its draw reads nothing of the particle's own fields.
[[gnu::always_inline]] inline void fetchDrawParticle(FinBasic* member) {
    if (member) fetchSpan(member, sizeof(FinSprite));
}

// What a particle's draw reads besides its own lines, field by field: the stored frame's flags,
// matrix and pointers; the animation playing; the colour transform; the points it only reads by
// their coordinates; and the scratch objects it writes through their headers (a virtual setter,
// a reference count) as well.
[[gnu::always_inline]] inline void fetchDrawObjects(FinBasic* member) {
    FinParticle* p = plainParticle(member);
    if (!p) return;
    if (const auto* frame = p->_frame.get()) {
        fetch(&frame->frame);
        fetch(&frame->parent);
        fetch(&frame->flipY);
        fetch(&frame->type);
        fetch(&frame->tileMatrix);
        fetch(reinterpret_cast<const char*>(&frame->tileMatrix) + sizeof(frame->tileMatrix) - 1);
    }
    if (p->animation) fetch(&p->animation->_curAnim);
    fetch(p->colorTransform);
    if (p->_matrix) {
        fetch(&p->_matrix->a);
        fetch(&p->_matrix->ty);
    }
    fetchCoordinates(p->origin);
    fetchCoordinates(p->offset);
    fetchCoordinates(p->scale);
    fetchCoordinates(p->scrollFactor);
    fetch(p->_point);
    fetch(p->_rect);
    fetch(p->_scaledOrigin);
}

[[gnu::always_inline]] inline void fetchDrawFrame(FinBasic* member) {
    FinParticle* p = plainParticle(member);
    if (!p || !p->_frame || !p->_frame->frame) return;
    fetch(&p->_frame->frame->x);
    fetch(&p->_frame->frame->height);
}

}  // namespace

FinTypedEmitter::FinTypedEmitter(double nx, double ny, int32_t size)
    : group::FinTypedGroup(size),
      particleClass(&FinParticle::classInfo()),
      velocity(make<PointRangeBounds>(-100, -100, 100, 100, -100, -100, 100, 100)),
      speed(make<FloatRangeBounds>(0, 100, 0, 100)),
      angularAcceleration(make<FloatRangeBounds>(0, 0, 0, 0)),
      angularDrag(make<FloatRangeBounds>(0, 0, 0, 0)),
      angularVelocity(make<FloatRangeBounds>(0, 0, 0, 0)),
      angle(make<FloatRangeBounds>(0, 0, 0, 0)),
      launchAngle(make<FloatBounds>(-180, 180)),
      lifespan(make<FloatBounds>(3, 3)),
      scale(make<PointRangeBounds>(1, 1, 1, 1, 1, 1, 1, 1)),
      alpha(make<FloatRangeBounds>(1, 1, 1, 1)),
      color(make<ColorRangeBounds>(util::color::WHITE, util::color::WHITE, util::color::WHITE, util::color::WHITE)),
      drag(make<PointRangeBounds>(0, 0, 0, 0, 0, 0, 0, 0)),
      acceleration(make<PointRangeBounds>(0, 0, 0, 0, 0, 0, 0, 0)),
      elasticity(make<FloatRangeBounds>(0, 0, 0, 0)),
      _point(FinPoint::fromPool(0, 0)) {
    x = nx;
    y = ny;
    set_exists(false);
}

IFinParticle* FinTypedEmitter::particleOf(FinSprite* sprite) { return dynamic_cast<IFinParticle*>(sprite); }

FinTypedEmitter* FinTypedEmitter::loadParticles(const runtime::Value& graphic, int32_t quantity, int32_t bakedRotationAngles,
                                                bool multipleFrames, bool autoBuffer) {
    runtime::limits::within(quantity, runtime::limits::MaxObjects, "Particle count");
    set_maxSize(quantity);
    int32_t totalFrames = 1;
    if (multipleFrames) {
        Ref<FinSprite> sheet = make<FinSprite>();
        sheet->loadGraphic(graphic, true);
        totalFrames = sheet->get_numFrames();
        sheet->destroy();
    }
    for (int32_t i = 0; i < quantity; ++i) {
        add(loadParticle(graphic, quantity, bakedRotationAngles, multipleFrames, autoBuffer, totalFrames));
    }
    return this;
}

Ref<FinSprite> FinTypedEmitter::loadParticle(const runtime::Value& graphic, int32_t, int32_t bakedRotationAngles,
                                             bool multipleFrames, bool autoBuffer, int32_t totalFrames) {
    Ref<runtime::Object> made = particleClass ? particleClass->create() : nullptr;
    Ref<FinSprite> particle(dynamic_cast<FinSprite*>(made.get()));
    if (!particle || !particleOf(particle.get())) throw runtime::Exception("Invalid Cast");
    int32_t frame = -1;
    if (multipleFrames) frame = FinG::random->int_(0, totalFrames - 1);
    if (FinG::renderBlit && bakedRotationAngles > 0) {
        particle->loadRotatedGraphic(graphic, bakedRotationAngles, frame, false, autoBuffer);
    } else {
        particle->loadGraphic(graphic, multipleFrames);
    }
    if (multipleFrames) particle->animation->set_frameIndex(frame);
    return particle;
}

FinTypedEmitter* FinTypedEmitter::start(bool explodeAll, double newFrequency, int32_t quantity) {
    set_exists(true);
    set_visible(true);
    frequency = newFrequency;
    _explode = explodeAll;
    emitting = true;
    _quantity += quantity;
    _counter = 0;
    _timer = 0;
    _waitForKill = false;
    return this;
}

void FinTypedEmitter::update(double elapsed) {
    if (emitting) {
        if (_explode) explode();
        else emitContinuously(elapsed);
    } else if (_waitForKill) {
        _timer += elapsed;
        if (lifespan->max > 0 && _timer > lifespan->max) {
            kill();
            return;
        }
    }
    updateParticles(elapsed);
}

void FinTypedEmitter::updateParticles(double elapsed) {
    // The group's member loop, asking for the particles' memory ahead of their updates.
    auto memberAt = [this](size_t i) -> FinBasic* {
        return members && i < members->size() ? (*members)[i].get() : nullptr;
    };
    for (size_t i = 0; members && i < members->size(); ++i) {
        fetchParticle(memberAt(i + 2 * kFetchAhead));
        fetchRanges(memberAt(i + kFetchAhead));
        fetchPoints(memberAt(i + kFetchAhead / 2));
        FinBasic* basic = (*members)[i].get();
        if (basic && basic->exists && basic->active) {
            Ref<FinBasic> hold(basic);
            basic->update(elapsed);
        }
    }
}

void FinTypedEmitter::draw() {
    // The group's draw loop, members without cameras of their own drawing to the group's, asking
    // for the particles' memory ahead of their draws as the update does.
    struct Restore {
        Ref<CameraList> defaults = FinCamera::_defaultCameras;
        ~Restore() { FinCamera::_defaultCameras = defaults; }
    } restore;
    if (_cameras) FinCamera::_defaultCameras = _cameras;
    auto memberAt = [this](size_t i) -> FinBasic* {
        return members && i < members->size() ? (*members)[i].get() : nullptr;
    };
    for (size_t i = 0; members && i < members->size(); ++i) {
        fetchDrawParticle(memberAt(i + 2 * kFetchAhead));
        fetchDrawObjects(memberAt(i + kFetchAhead));
        fetchDrawFrame(memberAt(i + kFetchAhead / 2));
        FinBasic* basic = (*members)[i].get();
        if (basic && basic->exists && basic->visible) {
            Ref<FinBasic> hold(basic);
            basic->draw();
        }
    }
}

void FinTypedEmitter::explode() {
    int32_t amount = _quantity;
    if (amount <= 0 || amount > length) amount = length;
    for (int32_t i = 0; i < amount; ++i) emitParticle();
    onFinished();
}

void FinTypedEmitter::emitContinuously(double elapsed) {
    if (frequency <= 0) {
        emitParticleContinuously();
        return;
    }
    _timer += elapsed;
    // A frequency written by name can be as small as a caller likes: one update emits as many
    // particles as the iteration limit allows, and the time left over waits for the next.
    for (int32_t emitted = 0; _timer > frequency && emitted < runtime::limits::MaxIterations; ++emitted) {
        _timer -= frequency;
        emitParticleContinuously();
    }
}

void FinTypedEmitter::emitParticleContinuously() {
    emitParticle();
    ++_counter;
    if (_quantity > 0 && _counter >= _quantity) onFinished();
}

void FinTypedEmitter::onFinished() {
    emitting = false;
    _waitForKill = true;
    _quantity = 0;
}

Ref<FinSprite> FinTypedEmitter::emitParticle() {
    Ref<FinBasic> member = recycle(particleClass);
    Ref<FinSprite> sprite(dynamic_cast<FinSprite*>(member.get()));
    IFinParticle* particle = particleOf(sprite.get());
    // An empty ring or a member that is no particle: nothing to launch.
    if (!particle) return nullptr;
    FinSprite& s = *sprite;
    IFinParticle& p = *particle;

    s.reset(0, 0);
    s.set_blend(blend);
    s.set_immovable(immovable);
    s.allowCollisions = allowCollisions;
    p.autoUpdateHitbox = autoUpdateHitbox;

    if (lifespan->active) p.lifespan = between(lifespan->min, lifespan->max);
    const bool lives = p.lifespan > 0;

    if (velocity->active) {
        IFinParticle::PointRange& range = *p.velocityRange;
        // The points of the previous emission: a new particle's are both (0, 0).
        range.active = lives && !range.start->equalsPoint(*range.end);
        if (launchMode == FinEmitterMode::CIRCLE) {
            const double degrees = launchAngle->active ? between(launchAngle->min, launchAngle->max) : 0;
            const double radians = degrees * std::numbers::pi / 180;
            double launchSpeed = between(speed->start->min, speed->start->max);
            // One point serves both ends and every launch.
            _point->set(std::cos(radians) * launchSpeed, std::sin(radians) * launchSpeed);
            s.velocity->set(_point->x, _point->y);
            range.start->set(_point->x, _point->y);
            launchSpeed = between(speed->end->min, speed->end->max);
            _point->set(std::cos(radians) * launchSpeed, std::sin(radians) * launchSpeed);
            range.end->set(_point->x, _point->y);
        } else {
            drawBoxes(*velocity, range);
            s.velocity->set(range.start->x, range.start->y);
        }
    } else {
        p.velocityRange->active = false;
    }

    p.angularVelocityRange->active = lives;
    if (!ignoreAngularVelocity) {
        if (angularAcceleration->active) {
            s.angularAcceleration = between(angularAcceleration->start->min, angularAcceleration->start->max);
        }
        if (angularVelocity->active) {
            p.angularVelocityRange->start = between(angularVelocity->start->min, angularVelocity->start->max);
            p.angularVelocityRange->end = between(angularVelocity->end->min, angularVelocity->end->max);
            s.angularVelocity = p.angularVelocityRange->start;
        }
        if (angularDrag->active) s.angularDrag = between(angularDrag->start->min, angularDrag->start->max);
    } else if (angularVelocity->active) {
        const double endAngle = between(angle->end->min, angle->end->max);
        const double startAngle = between(angle->start->min, angle->start->max);
        const double turnTime = between(lifespan->min, lifespan->max);
        // A life of no length (or less) cannot spread a turn over it: the particle keeps still.
        s.angularVelocity = turnTime > 0 ? (endAngle - startAngle) / turnTime : 0;
        p.angularVelocityRange->active = false;
    }

    if (angle->active) s.set_angle(between(angle->start->min, angle->start->max));

    if (scale->active) {
        IFinParticle::PointRange& range = *p.scaleRange;
        range.start->set_x(between(scale->start->min->x, scale->start->max->x));
        range.start->set_y(keepScaleRatio ? range.start->x : between(scale->start->min->y, scale->start->max->y));
        range.end->set_x(between(scale->end->min->x, scale->end->max->x));
        range.end->set_y(keepScaleRatio ? range.end->x : between(scale->end->min->y, scale->end->max->y));
        range.active = lives && !range.start->equalsPoint(*range.end);
        s.scale->set(range.start->x, range.start->y);
        if (p.autoUpdateHitbox) s.updateHitbox();
    } else {
        p.scaleRange->active = false;
    }

    if (alpha->active) {
        IFinParticle::FloatRange& range = *p.alphaRange;
        range.start = between(alpha->start->min, alpha->start->max);
        range.end = between(alpha->end->min, alpha->end->max);
        range.active = lives && range.start != range.end;
        s.set_alpha(range.start);
    } else {
        p.alphaRange->active = false;
    }

    if (color->active) {
        IFinParticle::ColorRange& range = *p.colorRange;
        range.start = FinG::random->color(color->start->min, color->start->max);
        range.end = FinG::random->color(color->end->min, color->end->max);
        range.active = lives && range.start != range.end;
        s.set_color(static_cast<uint32_t>(range.start));
    } else {
        p.colorRange->active = false;
    }

    if (drag->active) {
        drawBoxes(*drag, *p.dragRange);
        p.dragRange->active = lives && !p.dragRange->start->equalsPoint(*p.dragRange->end);
        s.drag->set(p.dragRange->start->x, p.dragRange->start->y);
    } else {
        p.dragRange->active = false;
    }

    if (acceleration->active) {
        drawBoxes(*acceleration, *p.accelerationRange);
        p.accelerationRange->active = lives && !p.accelerationRange->start->equalsPoint(*p.accelerationRange->end);
        s.acceleration->set(p.accelerationRange->start->x, p.accelerationRange->start->y);
    } else {
        p.accelerationRange->active = false;
    }

    if (elasticity->active) {
        IFinParticle::FloatRange& range = *p.elasticityRange;
        range.start = between(elasticity->start->min, elasticity->start->max);
        range.end = between(elasticity->end->min, elasticity->end->max);
        range.active = lives && range.start != range.end;
        s.elasticity = range.start;
    } else {
        p.elasticityRange->active = false;
    }

    s.set_x(between(x, x + width) - s.get_width() / 2);
    s.set_y(between(y, y + height) - s.get_height() / 2);

    if (s.animation && s.animation->_curAnim) s.animation->_curAnim->restart();
    p.onEmit();
    return sprite;
}

void FinTypedEmitter::kill() {
    emitting = false;
    _waitForKill = false;
    group::FinTypedGroup::kill();
}

void FinTypedEmitter::destroy() {
    velocity = FinDestroyUtil::destroy(velocity);
    scale = FinDestroyUtil::destroy(scale);
    drag = FinDestroyUtil::destroy(drag);
    acceleration = FinDestroyUtil::destroy(acceleration);
    _point = FinDestroyUtil::put(_point);
    blend = std::nullopt;
    speed = nullptr;
    angularAcceleration = nullptr;
    angularDrag = nullptr;
    angularVelocity = nullptr;
    angle = nullptr;
    launchAngle = nullptr;
    lifespan = nullptr;
    alpha = nullptr;
    color = nullptr;
    elasticity = nullptr;
    group::FinTypedGroup::destroy();
}

}  // namespace finch::effects::particles

RUNTIME_REGISTER_CLASS(finch::effects::particles::FinTypedEmitter, "finch.effects.particles.FinTypedEmitter",
                       finch::group::FinTypedGroup) {
    using finch::effects::particles::FinEmitterMode;
    using finch::effects::particles::finEmitterModeEnum;
    using finch::effects::particles::FinTypedEmitter;
    using runtime::Args;
    using runtime::Value;
    using E = FinTypedEmitter;
    c.field("particleClass", [](E& e) { return Value(e.particleClass); }, [](E& e, const Value& v) { e.particleClass = v.asClass(); });
    c.field("emitting", &E::emitting).field("frequency", &E::frequency).field("blend", &E::blend);
    c.field("x", &E::x).field("y", &E::y).field("width", &E::width).field("height", &E::height);
    c.field("launchMode", &E::launchMode);
    c.field("keepScaleRatio", &E::keepScaleRatio).field("velocity", &E::velocity).field("speed", &E::speed);
    c.field("angularAcceleration", &E::angularAcceleration).field("angularDrag", &E::angularDrag);
    c.field("angularVelocity", &E::angularVelocity).field("angle", &E::angle);
    c.field("ignoreAngularVelocity", &E::ignoreAngularVelocity).field("launchAngle", &E::launchAngle);
    c.field("lifespan", &E::lifespan).field("scale", &E::scale).field("alpha", &E::alpha).field("color", &E::color);
    c.field("drag", &E::drag).field("acceleration", &E::acceleration).field("elasticity", &E::elasticity);
    c.field("immovable", &E::immovable).field("autoUpdateHitbox", &E::autoUpdateHitbox);
    c.field("allowCollisions", &E::allowCollisions).field("_quantity", &E::_quantity).field("_explode", &E::_explode);
    c.field("_timer", &E::_timer).field("_counter", &E::_counter).field("_point", &E::_point);
    c.field("_waitForKill", &E::_waitForKill);
    c.method("start", 3, [](E& e, Args a) -> Value {
        return Value(runtime::Ref<E>(e.start(runtime::argOr(a, 0, true), runtime::argOr(a, 1, 0.1), runtime::argOr(a, 2, 0))));
    });
    c.method("emitParticle", 0, [](E& e, Args) -> Value { return Value(e.emitParticle()); });
    c.method("emitContinuously", &E::emitContinuously).method("emitParticleContinuously", &E::emitParticleContinuously);
    c.method("explode", &E::explode).method("onFinished", &E::onFinished);
    c.method("loadParticle", 6, [](E& e, Args a) -> Value {
        return Value(e.loadParticle(runtime::argOr(a, 0, Value()), runtime::argOr(a, 1, 0), runtime::argOr(a, 2, 0),
                                    runtime::argOr(a, 3, false), runtime::argOr(a, 4, false), runtime::argOr(a, 5, 1)));
    });
    c.method("loadParticles", 5, [](E& e, Args a) -> Value {
        return Value(runtime::Ref<E>(e.loadParticles(runtime::argOr(a, 0, Value()), runtime::argOr(a, 1, 50), runtime::argOr(a, 2, 16),
                                                     runtime::argOr(a, 3, false), runtime::argOr(a, 4, false))));
    });
    c.method("kill", &E::kill).method("update", &E::update).method("destroy", &E::destroy);
    c.constructor([](Args a) {
        return runtime::make<E>(runtime::argOr(a, 0, 0.0), runtime::argOr(a, 1, 0.0), runtime::argOr(a, 2, 0));
    });
}
