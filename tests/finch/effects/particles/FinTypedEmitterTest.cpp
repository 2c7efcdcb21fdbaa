#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "GLDrawFixture.h"
#include "ScopedAssign.h"
#include "finch/CameraList.h"
#include "finch/FinCamera.h"
#include "finch/FinG.h"
#include "finch/FinSprite.h"
#include "finch/animation/FinAnimationController.h"
#include "finch/effects/particles/FinEmitterMode.h"
#include "finch/effects/particles/FinParticle.h"
#include "finch/effects/particles/FinTypedEmitter.h"
#include "finch/graphics/FinGraphic.h"
#include "finch/graphics/tile/FinDrawQuadsItem.h"
#include "finch/math/FinRandom.h"
#include "finch/system/frontEnds/BitmapFrontEnd.h"
#include "heron/display/BitmapData.h"
#include "heron/display/Graphics.h"
#include "heron/display/Sprite.h"
#include "runtime/ClassInfo.h"
#include "runtime/Enum.h"
#include "runtime/Exception.h"
#include "runtime/Value.h"

using finch::FinG;
using finch::effects::particles::FinEmitterMode;
using finch::effects::particles::FinParticle;
using finch::effects::particles::FinTypedEmitter;
using finch::graphics::FinGraphic;
using finch::math::FinPoint;
using finch::math::FinRandom;
using heron::display::BitmapData;
using runtime::make;
using runtime::Ref;
using runtime::Value;

namespace {

int32_t living(FinTypedEmitter& e) { return std::max(e.countLiving(), 0); }
FinParticle& particle(const Ref<finch::FinSprite>& s) { return dynamic_cast<FinParticle&>(*s); }

// Emitters loaded with plain 4 × 4 particles in tile mode, on a generator seeded for each test.
class Emitters : public testing::Test {
protected:
    void SetUp() override { FinG::bitmap->reset(); }
    void TearDown() override { FinG::bitmap->reset(); }

    static Ref<FinTypedEmitter> loaded(int32_t quantity) {
        auto e = make<FinTypedEmitter>();
        e->loadParticles(Value(make<BitmapData>(4, 4, true, 0xFFFFFFFFu)), quantity);
        return e;
    }

    ScopedAssign<bool> tile_{FinG::renderTile, true};
    ScopedAssign<bool> blit_{FinG::renderBlit, false};
    ScopedAssign<Ref<FinRandom>> random_{FinG::random, make<FinRandom>(20261214)};
};

TEST_F(Emitters, DefaultsAndAccessByName) {
    const runtime::ClassInfo* info = runtime::ClassInfo::forName("finch.effects.particles.FinTypedEmitter");
    ASSERT_NE(info, nullptr);
    const Value args[] = {Value(10.0), Value(20.0), Value(5)};
    Value made(info->create(args));
    EXPECT_EQ(made.field("x").toFloat(), 10);
    EXPECT_EQ(made.field("y").toFloat(), 20);
    EXPECT_EQ(made.field("maxSize").toFloat(), 5);
    EXPECT_FALSE(made.field("exists").toBool());
    const std::vector<std::string> own = {
        "particleClass", "emitting",   "frequency",  "blend",    "x",        "y",
        "width",         "height",     "launchMode", "keepScaleRatio", "velocity", "speed",
        "angularAcceleration", "angularDrag", "angularVelocity", "angle", "ignoreAngularVelocity", "launchAngle",
        "lifespan",      "scale",      "alpha",      "color",    "drag",     "acceleration",
        "elasticity",    "immovable",  "autoUpdateHitbox", "allowCollisions", "_quantity", "_explode",
        "_timer",        "_counter",   "_point",     "_waitForKill"};
    const std::vector<std::string> fields = made.fieldNames();
    ASSERT_GE(fields.size(), own.size());
    EXPECT_EQ(std::vector<std::string>(fields.end() - static_cast<std::ptrdiff_t>(own.size()), fields.end()), own);
    for (const char* bound : {"start", "emitParticle", "emitContinuously", "emitParticleContinuously", "explode", "onFinished",
                              "loadParticle", "loadParticles", "kill", "update", "destroy"}) {
        EXPECT_TRUE(made.field(bound).isFunction()) << bound;
    }
    EXPECT_EQ(made.field("particleClass").asClass(), &FinParticle::classInfo());
    const runtime::EnumValue* mode = made.field("launchMode").asEnum();
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->index, 1);
    made.setField("launchMode", Value(finch::effects::particles::finEmitterModeEnum().singleton(0)));
    EXPECT_EQ(made.as<FinTypedEmitter>()->launchMode, FinEmitterMode::SQUARE);

    auto e = make<FinTypedEmitter>();
    EXPECT_EQ(e->frequency, 0.1);
    EXPECT_EQ(e->allowCollisions, 0);
    EXPECT_EQ(e->velocity->start->min->x, -100);
    EXPECT_EQ(e->velocity->end->max->y, 100);
    EXPECT_EQ(e->speed->start->max, 100);
    EXPECT_EQ(e->launchAngle->min, -180);
    EXPECT_EQ(e->launchAngle->max, 180);
    EXPECT_EQ(e->lifespan->min, 3);
    EXPECT_EQ(e->scale->end->max->y, 1);
    EXPECT_EQ(static_cast<uint32_t>(e->color->end->min), 0xFFFFFFFFu);
    EXPECT_TRUE(e->velocity->active && e->color->active && e->lifespan->active);
    // By name, start's absent arguments take their defaults and quantities add up.
    const Value first[] = {Value(false), Value(), Value(3)};
    const Value second[] = {Value(), Value(0.5), Value(4)};
    made.field("start").call(first);
    made.field("start").call(second);
    auto started = made.as<FinTypedEmitter>();
    EXPECT_TRUE(started->exists && started->visible && started->emitting);
    EXPECT_TRUE(started->_explode);
    EXPECT_EQ(started->frequency, 0.5);
    EXPECT_EQ(started->_quantity, 7);
}

TEST_F(Emitters, LoadingParticles) {
    // Four frames of 16 × 16 in a strip.
    Ref<FinGraphic> strip = FinGraphic::fromRectangle(64, 16, 0xFFFF0000u, false, std::string("dust"));
    auto twin = make<FinRandom>(FinG::random->initialSeed);
    auto e = make<FinTypedEmitter>();
    EXPECT_EQ(e->loadParticles(Value(strip), 6, 16, true), e.get());
    EXPECT_EQ(e->maxSize, 6);
    ASSERT_EQ(e->length, 6);
    for (const auto& member : *e->members) {
        auto& p = dynamic_cast<FinParticle&>(*member);
        EXPECT_FALSE(p.exists);
        EXPECT_EQ(p.get_numFrames(), 4);
        // One frame drawn per particle; the rotation count only counts when blitting.
        EXPECT_EQ(p.animation->frameIndex, twin->int_(0, 3));
        EXPECT_EQ(p.bakedRotationAngle, 0);
    }
    EXPECT_EQ(FinG::random->internalSeed, twin->internalSeed);

    ScopedAssign<bool> blit(FinG::renderBlit, true);
    auto baked = make<FinTypedEmitter>();
    baked->loadParticles(Value(strip), 2, 16);
    for (const auto& member : *baked->members) {
        // Blitting, each particle shows a sheet of 16 baked rotations.
        EXPECT_EQ(dynamic_cast<FinParticle&>(*member).bakedRotationAngle, 22.5);
    }

    // A frame count from a caller by name, at the edges of the ints: the particle still loads.
    for (const int32_t frames : {INT32_MIN, 0, INT32_MAX}) {
        SCOPED_TRACE(frames);
        EXPECT_TRUE(e->loadParticle(Value(strip), 1, 0, true, false, frames));
    }

    e->particleClass = &finch::FinSprite::classInfo();
    EXPECT_THROW(e->loadParticle(Value(strip), 1, 0), runtime::Exception);
}

TEST_F(Emitters, ExplosionWaitsForTheLongestLifespanThenKillsItself) {
    auto e = loaded(50);
    e->lifespan->set(0.5, 1.5);
    e->start(true, 0, 10);
    e->update(0.25);
    EXPECT_EQ(living(*e), 10);
    EXPECT_FALSE(e->emitting);
    EXPECT_TRUE(e->_waitForKill);
    EXPECT_EQ(e->_quantity, 0);
    // The emitting update does not count toward the wait: 1.5 s is reached after six more, and
    // only exceeded by the seventh.
    for (int i = 0; i < 6; ++i) e->update(0.25);
    EXPECT_TRUE(e->exists);
    EXPECT_EQ(living(*e), 0);  // every particle died of age meanwhile
    e->update(0.25);
    EXPECT_FALSE(e->exists);
    EXPECT_FALSE(e->_waitForKill);

    auto all = loaded(50);
    all->start(true, 0.1, 0);
    all->update(0.1);
    EXPECT_EQ(living(*all), 50);
}

TEST_F(Emitters, ContinuousEmissionByAccumulatedTime) {
    struct Case {
        const char* name;
        double frequency;
        int32_t quantity;
        std::vector<double> steps;
        int32_t living;
        bool emitting;
    };
    const Case cases[] = {
        {"0.35 s at 0.1 emits 3", 0.1, 5, {0.35}, 3, true},
        {"the fifth finishes", 0.1, 5, {0.35, 0.2}, 5, false},
        // The loop runs on past the quantity while the step's time lasts.
        {"a long step overshoots", 0.1, 5, {0.35, 0.4}, 7, false},
        {"frequency 0: one per update", 0, 0, {0.01, 0.01, 0.01, 0.01}, 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto e = loaded(50);
        e->lifespan->set(10);
        e->start(false, c.frequency, c.quantity);
        for (double step : c.steps) e->update(step);
        EXPECT_EQ(living(*e), c.living);
        EXPECT_EQ(e->emitting, c.emitting);
        EXPECT_EQ(e->_waitForKill, !c.emitting);
    }
    auto e = loaded(50);
    e->start(false, 0.1, 5);
    e->update(0.35);
    EXPECT_NEAR(e->_timer, 0.05, 1e-12);
    EXPECT_EQ(e->_counter, 3);
}

TEST_F(Emitters, CircleLaunchesReuseOnePoint) {
    struct Case {
        double angle;
        double vx, vy;
    };
    const Case cases[] = {{0, 50, 0}, {90, 0, 50}, {180, -50, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        auto e = loaded(5);
        e->launchAngle->set(c.angle);
        e->speed->set(50);
        FinPoint* point = e->_point.get();
        const int32_t pooled = FinPoint::pool->_count;
        const double seed = FinG::random->internalSeed;
        for (int i = 0; i < 10; ++i) {
            FinParticle& p = particle(e->emitParticle());
            EXPECT_NEAR(p.velocity->x, c.vx, 1e-12);
            EXPECT_NEAR(p.velocity->y, c.vy, 1e-12);
            EXPECT_NEAR(p.velocityRange->end->x, c.vx, 1e-12);
        }
        // Equal bounds draw nothing; the launches take no point from the pool.
        EXPECT_EQ(FinG::random->internalSeed, seed);
        EXPECT_EQ(e->_point.get(), point);
        EXPECT_EQ(FinPoint::pool->_count, pooled);
    }
}

TEST_F(Emitters, RangeFlagsFollowTheLifespanAndThePreviousLaunch) {
    auto e = loaded(1);
    e->launchMode = FinEmitterMode::SQUARE;
    e->velocity->set(10, 10, 10, 10, 20, 20, 20, 20);
    e->alpha->set(1, 1, 0, 0);
    FinParticle& p = particle(e->emitParticle());
    // Compared before they are written: a new particle's points are both (0, 0).
    EXPECT_FALSE(p.velocityRange->active);
    EXPECT_TRUE(p.alphaRange->active);
    EXPECT_TRUE(p.angularVelocityRange->active);
    EXPECT_FALSE(p.scaleRange->active);  // scale 1 to 1
    EXPECT_EQ(&particle(e->emitParticle()), &p);
    EXPECT_TRUE(p.velocityRange->active);

    // Without a lifespan setting a new particle keeps 0: nothing moves by range, nothing dies.
    auto timeless = loaded(1);
    timeless->lifespan->active = false;
    timeless->alpha->set(1, 1, 0, 0);
    FinParticle& q = particle(timeless->emitParticle());
    EXPECT_EQ(q.lifespan, 0);
    EXPECT_FALSE(q.velocityRange->active || q.angularVelocityRange->active || q.alphaRange->active);
    for (int i = 0; i < 10; ++i) timeless->update(1);
    EXPECT_TRUE(q.exists);
    EXPECT_EQ(q.alpha, 1);

    // Rotation mode with a lifespan draw of 0: no turn at all rather than an infinite one.
    auto still = loaded(1);
    still->ignoreAngularVelocity = true;
    still->lifespan->set(0);
    still->angle->set(0, 0, 90, 90);
    FinParticle& r = particle(still->emitParticle());
    EXPECT_EQ(r.angularVelocity, 0);
    EXPECT_FALSE(r.angularVelocityRange->active);
}

// Every setting with bounds apart, so that each draw advances the generator; a twin generator of
// the same seed replays the draws in the order an emission makes them.
TEST_F(Emitters, DrawOrderPerLaunchMode) {
    struct Case {
        const char* name;
        FinEmitterMode mode;
        bool rotate;
    };
    const Case cases[] = {{"square", FinEmitterMode::SQUARE, false},
                          {"circle", FinEmitterMode::CIRCLE, false},
                          {"circle, turning to an end angle", FinEmitterMode::CIRCLE, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedAssign<Ref<FinRandom>> random(FinG::random, make<FinRandom>(4242));
        auto twin = make<FinRandom>(4242);
        auto d = [&](double a, double b) { return twin->float_(a, b); };
        auto e = loaded(3);
        e->x = 100;
        e->y = 50;
        e->width = 40;
        e->height = 20;
        e->launchMode = c.mode;
        e->ignoreAngularVelocity = c.rotate;
        e->lifespan->set(0.5, 1.5);
        e->launchAngle->set(-45, 45);
        e->speed->set(10, 20, 30, 40);
        e->velocity->set(-10, -20, 10, 20, -30, -40, 30, 40);
        e->angularAcceleration->set(1, 2);
        e->angularVelocity->set(3, 4, 5, 6);
        e->angularDrag->set(7, 8);
        e->angle->set(10, 20, 30, 40);
        e->scale->set(0.5, 0.6, 0.7, 0.8, 1.5, 1.6, 1.7, 1.8);
        e->alpha->set(0.9, 1, 0, 0.1);
        e->color->set(static_cast<int32_t>(0xFF102030u), static_cast<int32_t>(0xFF405060u), static_cast<int32_t>(0x80708090u),
                      static_cast<int32_t>(0xC0A0B0C0u));
        e->drag->set(1, 2, 3, 4, 5, 6, 7, 8);
        e->acceleration->set(-1, -2, -3, -4, -5, -6, -7, -8);
        e->elasticity->set(0.1, 0.2, 0.3, 0.4);
        for (int launch = 0; launch < 4; ++launch) {
            SCOPED_TRACE(launch);
            FinParticle& p = particle(e->emitParticle());
            EXPECT_EQ(p.lifespan, d(0.5, 1.5));
            if (c.mode == FinEmitterMode::CIRCLE) {
                const double radians = d(-45, 45) * std::numbers::pi / 180;
                const double s0 = d(10, 20);
                const double s1 = d(30, 40);
                EXPECT_EQ(p.velocity->x, std::cos(radians) * s0);
                EXPECT_EQ(p.velocity->y, std::sin(radians) * s0);
                EXPECT_EQ(p.velocityRange->end->x, std::cos(radians) * s1);
                EXPECT_EQ(p.velocityRange->end->y, std::sin(radians) * s1);
            } else {
                EXPECT_EQ(p.velocityRange->start->x, d(-10, 10));
                EXPECT_EQ(p.velocityRange->start->y, d(-20, 20));
                EXPECT_EQ(p.velocityRange->end->x, d(-30, 30));
                EXPECT_EQ(p.velocityRange->end->y, d(-40, 40));
                EXPECT_EQ(p.velocity->x, p.velocityRange->start->x);
            }
            if (c.rotate) {
                const double end = d(30, 40);
                const double start = d(10, 20);
                EXPECT_EQ(p.angularVelocity, (end - start) / d(0.5, 1.5));
                EXPECT_FALSE(p.angularVelocityRange->active);
            } else {
                EXPECT_EQ(p.angularAcceleration, d(1, 2));
                EXPECT_EQ(p.angularVelocityRange->start, d(3, 4));
                EXPECT_EQ(p.angularVelocityRange->end, d(5, 6));
                EXPECT_EQ(p.angularVelocity, p.angularVelocityRange->start);
                EXPECT_EQ(p.angularDrag, d(7, 8));
            }
            EXPECT_EQ(p.angle, d(10, 20));
            EXPECT_EQ(p.scaleRange->start->x, d(0.5, 0.7));
            EXPECT_EQ(p.scaleRange->start->y, d(0.6, 0.8));
            EXPECT_EQ(p.scaleRange->end->x, d(1.5, 1.7));
            EXPECT_EQ(p.scaleRange->end->y, d(1.6, 1.8));
            EXPECT_EQ(p.scale->y, p.scaleRange->start->y);
            EXPECT_EQ(p.alpha, d(0.9, 1));
            EXPECT_EQ(p.alphaRange->end, d(0, 0.1));
            EXPECT_EQ(p.colorRange->start, twin->color(static_cast<int32_t>(0xFF102030u), static_cast<int32_t>(0xFF405060u)));
            EXPECT_EQ(p.colorRange->end, twin->color(static_cast<int32_t>(0x80708090u), static_cast<int32_t>(0xC0A0B0C0u)));
            EXPECT_EQ(p.color, static_cast<uint32_t>(p.colorRange->start));
            for (auto [range, value] : {std::pair{p.dragRange.get(), p.drag.get()}, std::pair{p.accelerationRange.get(), p.acceleration.get()}}) {
                const double sign = range == p.dragRange.get() ? 1 : -1;
                EXPECT_EQ(range->start->x, d(sign * 1, sign * 3));
                EXPECT_EQ(range->start->y, d(sign * 2, sign * 4));
                EXPECT_EQ(range->end->x, d(sign * 5, sign * 7));
                EXPECT_EQ(range->end->y, d(sign * 6, sign * 8));
                EXPECT_EQ(value->y, range->start->y);
            }
            EXPECT_EQ(p.elasticity, d(0.1, 0.2));
            EXPECT_EQ(p.elasticityRange->end, d(0.3, 0.4));
            // The hitbox (4 × 4, not rescaled) is centred on the drawn point.
            EXPECT_EQ(p.x, d(100, 140) - 2);
            EXPECT_EQ(p.y, d(50, 70) - 2);
            EXPECT_EQ(FinG::random->internalSeed, twin->internalSeed);
        }
    }
}

// Particles drawn through a camera on a real context, frame after frame: they appear where they
// are launched, travel with their velocity, fade with their alpha range and vanish at the end of
// their life.
class EmittersGL : public testsupport::GLDrawFixture {
protected:
    void SetUp() override {
        GLDrawFixture::SetUp();
        FinG::bitmap->reset();
        camera = make<finch::FinCamera>(0, 0, kSize, kSize, 1);
        cameras = make<finch::CameraList>();
        cameras->items.push_back(camera);
        defaults_.emplace(finch::FinCamera::_defaultCameras, cameras);
    }
    void TearDown() override {
        defaults_.reset();
        if (marker) marker->destroy();
        camera->destroy();
        FinG::bitmap->reset();
        GLDrawFixture::TearDown();
    }
    // With a green marker in the corner, so that a frame without particles still draws.
    void show(FinTypedEmitter& e) {
        camera->clearDrawStack();
        if (!marker) {
            marker = make<finch::FinSprite>(kSize - 4, 0);
            marker->loadGraphic(Value(make<BitmapData>(4, 4, true, 0xFF00FF00u)));
        }
        marker->draw();
        e.draw();
        auto canvas = make<heron::display::Sprite>();
        for (Ref<finch::graphics::tile::FinDrawBaseItem> i = camera->_headOfDrawStack; i; i = i->next) {
            i->render(canvas->get_graphics(), false);
        }
        draw(*canvas);
    }
    int red(int x, int y) { return pixel(x, y)[0]; }

    ScopedAssign<bool> tile_{FinG::renderTile, true};
    ScopedAssign<bool> blit_{FinG::renderBlit, false};
    ScopedAssign<Ref<FinRandom>> random_{FinG::random, make<FinRandom>(7)};
    std::optional<ScopedAssign<Ref<finch::CameraList>>> defaults_;
    Ref<finch::FinCamera> camera;
    Ref<finch::CameraList> cameras;
    Ref<finch::FinSprite> marker;
};

TEST_F(EmittersGL, ParticlesDrawTravelFadeAndVanish) {
    auto e = make<FinTypedEmitter>(10, 20);
    e->loadParticles(Value(make<BitmapData>(4, 4, true, 0xFFFFFFFFu)), 8);
    e->launchMode = FinEmitterMode::SQUARE;
    // Spread down a 30 px column, all moving right at 40 px/s and fading out over one second.
    e->height = 30;
    e->velocity->set(40, 0);
    e->lifespan->set(1);
    e->alpha->set(1, 1, 0, 0);
    e->color->set(static_cast<int32_t>(0xFFFF0000u));
    e->start(true, 0, 8);
    e->update(0);
    show(*e);
    for (auto& member : *e->members) {
        auto& p = dynamic_cast<FinParticle&>(*member);
        SCOPED_TRACE(p.y);
        EXPECT_EQ(red(10, static_cast<int>(p.y) + 2), 255);
        EXPECT_EQ(pixel(10, static_cast<int>(p.y) + 2)[1], 0);
    }
    const auto& first = dynamic_cast<FinParticle&>(*(*e->members)[0]);
    const int row = static_cast<int>(first.y) + 2;
    // A quarter of the life later: 10 px to the right at three quarters of the alpha.
    for (int frame = 0; frame < 15; ++frame) e->update(1.0 / 60);
    show(*e);
    EXPECT_EQ(red(10, row), 0);
    EXPECT_NEAR(red(20, row), 191, 3);
    for (int frame = 0; frame < 15; ++frame) e->update(1.0 / 60);
    show(*e);
    EXPECT_EQ(red(20, row), 0);
    EXPECT_NEAR(red(30, row), 128, 3);
    // Past the lifespan: nothing left to draw.
    for (int frame = 0; frame < 35; ++frame) e->update(1.0 / 60);
    EXPECT_EQ(living(*e), 0);
    show(*e);
    for (int x = 0; x < kSize; x += 4) EXPECT_EQ(red(x, row), 0) << x;
    EXPECT_EQ(pixel(kSize - 2, 2)[1], 255);
}

}  // namespace
