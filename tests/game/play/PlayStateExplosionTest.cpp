// An explosion on a stage of map a (seed 7) as its own set-up builds it: the hole in the full
// picture and in the ground, the flash and the ring over their courses, the push and the damage
// that fall off to nothing at two radii, earlier craters left exactly as they were by later
// explosions, and a retry that starts from the intact map.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "AllocationCount.h"
#include "Eventually.h"
#include "finch/FinG.h"
#include "finch/FinSprite.h"
#include "finch/FinState.h"
#include "finch/addons/kite/FinKiteSpace.h"
#include "finch/effects/particles/FinTypedEmitter.h"
#include "finch/group/FinTypedGroup.h"
#include "finch/math/FinPoint.h"
#include "finch/math/FinRandom.h"
#include "finch/graphics/FinGraphic.h"
#include "finch/system/frontEnds/BitmapFrontEnd.h"
#include "finch/system/frontEnds/SoundFrontEnd.h"
#include "finch/sound/FinSound.h"
#include "game/GameOnStage.h"
#include "heron/display/BitmapData.h"
#include "kite/dynamics/InteractionFilter.h"
#include "kite/geom/Vec2.h"
#include "kite/phys/Body.h"
#include "kite/phys/BodyType.h"
#include "kite/shape/Circle.h"
#include "kite/shape/Polygon.h"
#include "kite/shape/ShapeList.h"
#include "kite/space/Space.h"
#include "source/play/Actor.h"
#include "source/play/PlayState.h"
#include "source/play/Shockwave.h"
#include "source/play/Terrain.h"

namespace {

using finch::FinG;
using finch::FinSprite;
using finch::addons::kite::FinKiteSpace;
using play::PlayState;
using play::Shockwave;
using runtime::Ref;
using runtime::Value;
using testsupport::GameOnStage;

constexpr double kX = 640, kY = 400, kRadius = 50;
constexpr int32_t kSeed = 7;

class ExplosionTest : public GameOnStage {
protected:
    void SetUp() override {
        GameOnStage::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_NE(play("a", kSeed), nullptr);
        ASSERT_TRUE(state->fullSpr && state->terrain) << "the stage was built by its own set-up";
        // Copies of the files of their own: the stage's pictures may hold the files' cache keys.
        empty = FinG::bitmap->add(Value(std::string("assets/images/map/a/empty.png")), true)->bitmap;
        full = FinG::bitmap->add(Value(std::string("assets/images/map/a/full.png")), true)->bitmap;
        ASSERT_NE(full.get(), state->fullSpr->get_pixels());
    }
    void TearDown() override {
        // The blast's sound may still play; nothing may be left playing for the program's exit,
        // where the sound front end outlives the mixer it would stop the sound in.
        for (const auto& member : *FinG::sound->list->members)
            if (auto sound = runtime::cast<finch::sound::FinSound>(member)) sound->cleanup(true);
    }

    Ref<Shockwave> wave(int i) { return runtime::cast<Shockwave>((*state->shockwaveGroup->members)[static_cast<size_t>(i)]); }

    Ref<heron::display::BitmapData> empty;
    Ref<heron::display::BitmapData> full;
};

bool near(uint32_t a, uint32_t b, int tolerance) {
    for (int shift = 0; shift < 32; shift += 8) {
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > tolerance) return false;
    }
    return true;
}

TEST_F(ExplosionTest, AHoleShowsTheEmptyPictureWhileTheFlashAndTheRingRunTheirCourse) {
    heron::display::BitmapData& shown = *state->fullSpr->get_pixels();
    ASSERT_EQ(shown.getPixel32(640, 400) >> 24, 255u);
    ASSERT_NE(empty->getPixel32(640, 400), full->getPixel32(640, 400)) << "the test needs two different pictures";
    const int32_t waves = state->shockwaveGroup->length;

    state->explosion(kX, kY, kRadius);
    EXPECT_EQ(shown.getPixel32(640, 400) >> 24, 0u);
    EXPECT_EQ(shown.getPixel32(700, 400), full->getPixel32(700, 400) | 0xFF000000u) << "the picture round the hole as it was";
    EXPECT_EQ(state->damageMask->get_pixels()->getPixel32(640, 400), 0xFF000000u);
    EXPECT_EQ(state->terrain->sprite->get_pixels()->getPixel32(640, 400), 0xFF000000u);
    EXPECT_GT(state->terrain->iso(640, 400), 0);

    EXPECT_TRUE(state->flashSprite->visible);
    EXPECT_DOUBLE_EQ(state->flashSprite->alpha, 0.3);
    ASSERT_EQ(state->shockwaveGroup->length, waves + 1);
    Ref<Shockwave> ring = wave(waves);
    EXPECT_EQ(ring->x, kX);
    EXPECT_EQ(ring->y, kY);
    EXPECT_EQ(ring->uniformScale, 0.1953125);
    EXPECT_EQ(ring->alpha, 1);
    EXPECT_EQ(ring->offset->x, 256);
    EXPECT_EQ(ring->offset->y, 256);

    // Ten grains of dust from the box at half a radius up and left of the centre, 1.5 radii wide.
    auto& dust = *state->dustParticles;
    EXPECT_EQ(dust.x, kX - 25);
    EXPECT_EQ(dust.y, kY - 25);
    EXPECT_EQ(dust.width, 75);
    EXPECT_EQ(dust.height, 75);
    const int32_t grainsBefore = std::max(dust.countLiving(), 0);
    game.frames(1);
    EXPECT_EQ(dust.countLiving() - grainsBefore, 10);
    for (const auto& member : *dust.members) {
        auto grain = runtime::cast<FinSprite>(member);
        if (!grain || !grain->exists || !grain->alive) continue;
        // Launched inside the box, moved at most 100 px/s for one step since.
        const double cx = grain->x + grain->width * 0.5, cy = grain->y + grain->height * 0.5;
        EXPECT_GE(cx, kX - 25 - 2);
        EXPECT_LE(cx, kX + 50 + 2);
        EXPECT_GE(cy, kY - 25 - 2);
        EXPECT_LE(cy, kY + 50 + 2);
    }

    game.frames(5);
    EXPECT_NEAR(state->flashSprite->alpha, 0, 1e-9);
    EXPECT_TRUE(state->flashSprite->visible) << "left visible at alpha 0";
    game.frames(18);
    EXPECT_DOUBLE_EQ(ring->uniformScale, 0.78125);
    EXPECT_NEAR(ring->alpha, 0, 1e-9);
    game.frames(1);
    EXPECT_DOUBLE_EQ(ring->scale->x, 0.78125);
    EXPECT_DOUBLE_EQ(ring->scale->y, 0.78125);
    EXPECT_TRUE(ring->exists && ring->alive) << "a ring is never killed";

    // A second explosion makes a second ring over the first, which is not reused.
    state->explosion(200, 200, 30);
    ASSERT_EQ(state->shockwaveGroup->length, waves + 2);
    EXPECT_NE(wave(waves + 1).get(), ring.get());
    EXPECT_EQ(wave(waves + 1)->alpha, 1);

    game.frames(30);  // the shake is over, the flash and both rings are transparent
    EXPECT_TRUE(near(game.pixel(640, 400), empty->getPixel32(640, 400) | 0xFF000000u, 2))
        << std::hex << game.pixel(640, 400) << " " << empty->getPixel32(640, 400);
    EXPECT_TRUE(near(game.pixel(720, 400), full->getPixel32(720, 400) | 0xFF000000u, 2))
        << std::hex << game.pixel(720, 400) << " " << full->getPixel32(720, 400);
}

TEST_F(ExplosionTest, EveryHoleAndItsRimShowTheEmptyPictureBlendedAsTheFullOnesAlphaSays) {
    // Two craters far apart, away from the actors: the box that spans them holds plenty of
    // intact picture between them, and the map's corner lies outside it.
    struct Crater {
        double x, y, radius;
    };
    const Crater craters[] = {{220, 180, 30}, {1060, 560, 40}};
    for (const Crater& c : craters) state->explosion(c.x, c.y, c.radius);
    game.frames(120);  // shake, flash, rings and dust are over
    heron::display::BitmapData& shown = *state->fullSpr->get_pixels();
    const auto expected = [&](int32_t x, int32_t y) {
        const uint32_t over = shown.getPixel32(x, y);
        const uint32_t under = empty->getPixel32(x, y);
        const double a = (over >> 24) / 255.0;
        uint32_t mixed = 0xFF000000u;
        for (int shift = 0; shift < 24; shift += 8) {
            const double channel = ((over >> shift) & 0xFF) * a + ((under >> shift) & 0xFF) * (1 - a);
            mixed |= static_cast<uint32_t>(std::lround(channel)) << shift;
        }
        return mixed;
    };
    std::vector<std::pair<int32_t, int32_t>> points = {{640, 370}, {400, 500}, {20, 700}, {1270, 10}};
    int holes = 0, rims = 0;
    for (const Crater& c : craters) {
        for (int step = 0; step < 24; ++step) {
            const double angle = step * M_PI / 12;
            for (double r : {0.0, c.radius - 3, c.radius - 0.5, c.radius + 0.5, c.radius + 3}) {
                const auto x = static_cast<int32_t>(std::floor(c.x + r * std::cos(angle)));
                const auto y = static_cast<int32_t>(std::floor(c.y + r * std::sin(angle)));
                points.emplace_back(x, y);
                const uint32_t a = shown.getPixel32(x, y) >> 24;
                holes += a == 0;
                rims += a > 0 && a < 255;
            }
        }
    }
    ASSERT_GT(holes, 0);
    ASSERT_GT(rims, 0) << "the samples take in the smoothed rims";
    for (const auto& [x, y] : points) {
        SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
        EXPECT_TRUE(near(game.pixel(x, y), expected(x, y), 3)) << std::hex << game.pixel(x, y) << " " << expected(x, y);
    }
}

TEST_F(ExplosionTest, ThePushFallsOffFromTheCentreToNothingAtTwoRadii) {
    auto space = FinKiteSpace::space;
    struct Case {
        const char* what;
        double x, y;
        bool reachesIn;  // a box stretching from the body to within the blast
        double k;
    };
    const Case cases[] = {
        {"at the centre", kX, kY, false, 1},
        {"one radius right", kX + kRadius, kY, false, 0.5},
        {"one radius up and left", kX - kRadius * std::sqrt(0.5), kY - kRadius * std::sqrt(0.5), false, 0.5},
        {"two radii down, reaching in", kX, kY + 2 * kRadius, true, 0},
    };
    std::vector<std::pair<Ref<kite::phys::Body>, Ref<kite::phys::Body>>> pairs;
    for (const Case& c : cases) {
        // The body the blast finds, and a twin of it outside the actor filter that takes the
        // expected impulse directly.
        std::pair<Ref<kite::phys::Body>, Ref<kite::phys::Body>> pair;
        for (int twin = 0; twin < 2; ++twin) {
            auto body = runtime::make<kite::phys::Body>(nullptr, kite::geom::Vec2::get(c.x, c.y, true).get());
            (void)body->get_shapes()->add(runtime::make<kite::shape::Circle>(8).get());
            if (c.reachesIn) {
                auto rect = kite::shape::Polygon::rect(-5, -2 * kRadius + 20, 10, 2 * kRadius - 20, true);
                (void)body->get_shapes()->add(runtime::make<kite::shape::Polygon>(rect).get());
            }
            if (twin == 0) body->setShapeFilters(state->actorFilter.get());
            body->set_space(space.get());
            (twin == 0 ? pair.first : pair.second) = body;
        }
        pairs.push_back(pair);
    }
    // Two of the stage's own actors, one at the centre and one a radius to the left (so that its
    // box reaches into the blast): each loses k of its health.
    play::Actor& atCentre = *state->actors[0];
    play::Actor& oneOut = *state->actors[1];
    atCentre.body->get_position()->setxy(kX, kY);
    oneOut.body->get_position()->setxy(kX - kRadius, kY);
    state->explosion(kX, kY, kRadius);
    EXPECT_DOUBLE_EQ(atCentre.health, 2);
    EXPECT_DOUBLE_EQ(oneOut.health, 2.5);
    for (size_t i = 0; i < pairs.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        const double dx = kX - c.x, dy = kY - c.y;
        const double away = (dx == 0 && dy == 0 ? 0 : std::atan2(dy, dx)) + M_PI;
        const double length = 500 * c.k;
        pairs[i].second->applyImpulse(kite::geom::Vec2::get(std::cos(away) * length, std::sin(away) * length, true).get(),
                                      kite::geom::Vec2::get(kX, kY, true).get());
        auto got = pairs[i].first->get_velocity();
        auto want = pairs[i].second->get_velocity();
        EXPECT_NEAR(got->get_x(), want->get_x(), 1e-9);
        EXPECT_NEAR(got->get_y(), want->get_y(), 1e-9);
        if (c.k > 0) {
            EXPECT_GT(std::hypot(got->get_x(), got->get_y()), 0);
        } else {
            EXPECT_EQ(got->get_x(), 0);
            EXPECT_EQ(got->get_y(), 0);
        }
    }
    // At the centre the push goes to -x.
    EXPECT_LT(pairs[0].first->get_velocity()->get_x(), 0);
    EXPECT_NEAR(pairs[0].first->get_velocity()->get_y(), 0, 1e-9);
}

TEST_F(ExplosionTest, LaterExplosionsLeaveAnEarlierRimExactlyAsItWas) {
    state->explosion(kX, kY, kRadius);
    heron::display::BitmapData& shown = *state->fullSpr->get_pixels();
    heron::display::BitmapData& mask = *state->damageMask->get_pixels();
    heron::display::BitmapData& ground = *state->terrain->sprite->get_pixels();
    std::map<std::pair<int, int>, std::array<uint32_t, 3>> rim;
    int partial = 0;
    for (int y = 340; y <= 460; ++y)
        for (int x = 580; x <= 700; ++x) {
            const double d = std::hypot(x + 0.5 - kX, y + 0.5 - kY);
            if (d < 44 || d > 56) continue;
            rim[{x, y}] = {shown.getPixel32(x, y), mask.getPixel32(x, y), ground.getPixel32(x, y)};
            const uint32_t a = shown.getPixel32(x, y) >> 24;
            partial += a > 0 && a < 255;
        }
    EXPECT_GT(partial, 0) << "the rim has pixels between hole and ground";
    for (int i = 0; i < 20; ++i) state->explosion(100 + 55 * i, i % 2 ? 150 : 620, 25);
    for (const auto& [at, before] : rim) {
        const auto [x, y] = at;
        SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
        ASSERT_EQ(shown.getPixel32(x, y), before[0]);
        ASSERT_EQ(mask.getPixel32(x, y), before[1]);
        ASSERT_EQ(ground.getPixel32(x, y), before[2]);
    }
}

TEST_F(ExplosionTest, ARetryAfterABlastStartsFromTheIntactMap) {
    state->explosion(kX, kY, kRadius);
    ASSERT_EQ(state->fullSpr->get_pixels()->getPixel32(640, 400) >> 24, 0u);
    // The files' pixels, read now: the switch releases the cached pictures.
    const uint32_t intact = full->getPixel32(640, 400) | 0xFF000000u;
    const uint32_t ground =
        FinG::bitmap->add(Value(std::string("assets/images/map/a/mask.png")), true)->bitmap->getPixel32(640, 400);
    ASSERT_NE(ground, state->terrain->sprite->get_pixels()->getPixel32(640, 400));

    auto retry = runtime::make<PlayState>("a");
    game.switchTo(Value(retry));
    ASSERT_EQ(FinG::get_state(), retry.get());
    EXPECT_EQ(retry->fullSpr->get_pixels()->getPixel32(640, 400), intact);
    EXPECT_EQ(retry->damageMask->get_pixels()->getPixel32(640, 400), 0xFFFFFFFFu);
    EXPECT_EQ(retry->terrain->sprite->get_pixels()->getPixel32(640, 400), ground);
    EXPECT_LT(retry->terrain->iso(640, 400), 0) << "ground again";
    game.frames(2);
    EXPECT_TRUE(near(game.pixel(640, 400), intact, 2)) << std::hex << game.pixel(640, 400) << " " << intact;
}

// Once a stage has seen a few explosions, one more takes its ring from the rings the stage made
// at its start, its flash's and ring's tweens from those the tween manager discarded and its
// sound from the front end's finished ones, played on an ended channel and audio source down to
// the audio library's source. What it still allocates is the vector library's own work painting
// the two discs (14 times); that figure may only fall. In a full parallel test run a blast now
// and then counted a few more (one of four at 18), from timing the test does not decide, so the
// bound holds for the fewest of four blasts and each blast stays well below what a new channel
// and audio source would add (about 30).
TEST_F(ExplosionTest, AWarmExplosionAllocatesOnlyForTheDiscsPainting) {
    constexpr long kAllocations = 17;
    constexpr long kAllocationsUnderLoad = 24;
    // As between turns, each blast's sound has ended before the next: its end comes from the
    // audio source's own clock.
    const auto soundsEnded = [] {
        for (const auto& member : *FinG::sound->list->members)
            if (member && member->exists) return false;
        return true;
    };
    const auto blast = [&](int i) {
        state->explosion(100 + 60 * i, i % 2 ? 560 : 620, kRadius);
        game.frames(1);
        return testsupport::eventually(soundsEnded, [&] { game.frames(1); });
    };
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(blast(i));
    ASSERT_TRUE(testsupport::allocationCountWorks());
    const int32_t waves = state->shockwaveGroup->length;
    const int32_t sounds = FinG::sound->list->length;
    long fewest = std::numeric_limits<long>::max();
    for (int i = 4; i < 8; ++i) {
        SCOPED_TRACE(i);
        testsupport::AllocationCount count;
        state->explosion(100 + 60 * i, i % 2 ? 560 : 620, kRadius);
        const long made = count.stop();
        fewest = std::min(fewest, made);
        EXPECT_LE(made, kAllocationsUnderLoad);
        EXPECT_EQ(wave(waves + i - 4)->alpha, 1) << "a ring of its own, never used before";
        game.frames(1);
        ASSERT_TRUE(testsupport::eventually(soundsEnded, [&] { game.frames(1); }));
    }
    EXPECT_LE(fewest, kAllocations);
    EXPECT_EQ(state->shockwaveGroup->length, waves + 4);
    EXPECT_EQ(FinG::sound->list->length, sounds) << "each blast played an ended sound again";
}

}  // namespace
