// The destructible ground: synthetic masks traced into one static body per 30-px cell, the
// sampling function's bilinear blue and its edge rules, rebuilds of clamped regions, bodies
// reused across rebuilds, and the four real maps decomposed without a piece that is not convex.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "AllocationCount.h"
#include "ScopedAssign.h"
#include "finch/FinG.h"
#include "finch/FinSprite.h"
#include "finch/FinState.h"
#include "finch/addons/kite/FinKiteSpace.h"
#include "finch/graphics/FinGraphic.h"
#include "finch/system/frontEnds/BitmapFrontEnd.h"
#include "finch/util/FinSpriteUtil.h"
#include "game/CraterSequence.h"
#include "game/GameOnStage.h"
#include "heron/display/BitmapData.h"
#include "heron/geom/Point.h"
#include "heron/geom/Rectangle.h"
#include "kite/dynamics/InteractionFilter.h"
#include "kite/geom/AABB.h"
#include "kite/geom/GeomPoly.h"
#include "kite/geom/Vec2.h"
#include "kite/geom/Vec2List.h"
#include "kite/phys/Body.h"
#include "kite/phys/BodyList.h"
#include "kite/phys/BodyType.h"
#include "kite/shape/Polygon.h"
#include "kite/shape/ShapeList.h"
#include "kite/space/Space.h"
#include "kite_impl/phys/KI_Body.h"
#include "kite_impl/space/KI_Component.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "source/Constants.h"
#include "source/play/CollisionGroups.h"
#include "source/play/Terrain.h"
#include "wren/utils/Log.h"

namespace {

using finch::FinG;
using finch::addons::kite::FinKiteSpace;
using kite::geom::AABB;
using play::Terrain;
using runtime::Ref;
using runtime::Value;
using testsupport::GameHarness;
using testsupport::GameOnStage;

constexpr int kColumns = 43;
constexpr int kRows = 24;

Ref<heron::display::BitmapData> canvas(int w, int h, uint32_t colour) {
    return runtime::make<heron::display::BitmapData>(w, h, true, colour);
}

void paint(heron::display::BitmapData& b, int x, int y, int w, int h, uint32_t colour) {
    const auto r = runtime::make<heron::geom::Rectangle>(x, y, w, h);
    b.fillRect(r.get(), colour);
}

Ref<AABB> box(double x, double y, double w, double h) { return runtime::make<AABB>(x, y, w, h); }

class TerrainTest : public GameOnStage {
protected:
    void SetUp() override {
        GameOnStage::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        clearStage();
        FinKiteSpace::init();
        ASSERT_TRUE(FinKiteSpace::space);
    }

    void TearDown() override {
        for (auto& t : made) t->destroy();
    }
    // Destroyed with the test, as the play state destroys its terrain: that releases the picture.
    Ref<Terrain> terrain(const Value& mask) { return made.emplace_back(runtime::make<Terrain>(mask, 30, 5)); }
    Ref<Terrain> whiteTerrain() { return terrain(Value(canvas(GameHarness::kWidth, GameHarness::kHeight, 0xFFFFFFFF))); }
    Ref<kite::phys::Body> cell(Terrain& t, int column, int row) {
        return t.cells[static_cast<size_t>(column + row * t.width)];
    }
    // A terrain shape under the point (a circle of half a pixel), as the shots look for ground.
    static bool groundAt(double x, double y) {
        auto filter = runtime::make<kite::dynamics::InteractionFilter>(play::collision::GROUND, play::collision::GROUND);
        return FinKiteSpace::space->bodiesInCircle(kite::geom::Vec2::get(x, y, true).get(), 0.5, false, filter.get())
                   ->get_length() > 0;
    }

    std::vector<Ref<Terrain>> made;
};

TEST_F(TerrainTest, NoGroundBeforeInvalidateThenABodyInEveryCellOfAWhiteMask) {
    auto t = whiteTerrain();
    EXPECT_EQ(t->width, kColumns);
    EXPECT_EQ(t->height, kRows);
    ASSERT_EQ(t->cells.size(), static_cast<size_t>(kColumns * kRows));
    for (const auto& body : t->cells) EXPECT_FALSE(body);
    EXPECT_EQ(FinKiteSpace::space->get_bodies()->get_length(), 0);

    t->invalidate(box(0, 0, GameHarness::kWidth, GameHarness::kHeight).get());
    int inSpace = 0;
    for (const auto& body : t->cells) {
        ASSERT_TRUE(body);
        EXPECT_EQ(body->get_type().get(), kite::phys::BodyType::get_STATIC().get());
        EXPECT_GE(body->get_shapes()->get_length(), 1);
        inSpace += body->get_space().get() == FinKiteSpace::space.get();
        auto shapes = body->get_shapes();
        for (int i = 0; i < shapes->get_length(); ++i) EXPECT_EQ(shapes->at(i)->get_filter().get(), t->filter.get());
    }
    EXPECT_EQ(inSpace, kColumns * kRows);

    // A cell inside is one square on its own corners.
    auto inside = cell(*t, 10, 7);
    ASSERT_EQ(inside->get_shapes()->get_length(), 1);
    auto square = runtime::cast<kite::shape::Polygon>(inside->get_shapes()->at(0));
    ASSERT_TRUE(square);
    auto verts = square->get_localVerts();
    ASSERT_EQ(verts->get_length(), 4);
    for (int i = 0; i < 4; ++i) {
        auto v = verts->at(i);
        SCOPED_TRACE(v->toString());
        EXPECT_TRUE(std::abs(v->get_x() - 300) < 1e-9 || std::abs(v->get_x() - 330) < 1e-9);
        EXPECT_TRUE(std::abs(v->get_y() - 210) < 1e-9 || std::abs(v->get_y() - 240) < 1e-9);
    }
    // Nothing lies beyond the right and bottom edges of the mask.
    EXPECT_TRUE(groundAt(1275, 300));
    EXPECT_FALSE(groundAt(1283, 300));
    EXPECT_TRUE(groundAt(600, 714));
    EXPECT_FALSE(groundAt(600, 722));
}

TEST_F(TerrainTest, ADiscEmptiesItsCellsOnlyAfterInvalidateAndARefilledCellReusesItsBody) {
    auto t = whiteTerrain();
    t->invalidate(box(0, 0, GameHarness::kWidth, GameHarness::kHeight).get());
    const int c = 640 / 30, r = 400 / 30;
    const Ref<kite::phys::Body> centre = cell(*t, c, r);
    ASSERT_TRUE(groundAt(640, 400));

    finch::util::FinSpriteUtil::drawCircle(*t->sprite, 640, 400, 50, 0xFF000000);
    EXPECT_TRUE(groundAt(640, 400)) << "painting alone leaves the physics as it was";
    EXPECT_EQ(centre->get_shapes()->get_length(), 1);

    t->invalidate(box(590, 350, 100, 100).get());
    EXPECT_EQ(cell(*t, c, r).get(), centre.get());
    EXPECT_FALSE(centre->get_space());
    EXPECT_EQ(centre->get_shapes()->get_length(), 0);
    for (double a = 0; a < 2 * M_PI; a += M_PI / 8) {
        SCOPED_TRACE(a);
        EXPECT_FALSE(groundAt(640 + 40 * std::cos(a), 400 + 40 * std::sin(a)));
        EXPECT_TRUE(groundAt(640 + 60 * std::cos(a), 400 + 60 * std::sin(a)));
    }

    finch::util::FinSpriteUtil::drawCircle(*t->sprite, 640, 400, 50, 0xFFFFFFFF);
    t->invalidate(box(590, 350, 100, 100).get());
    EXPECT_EQ(cell(*t, c, r).get(), centre.get());
    EXPECT_EQ(centre->get_space().get(), FinKiteSpace::space.get());
    EXPECT_EQ(centre->get_shapes()->get_length(), 1);
    EXPECT_TRUE(groundAt(640, 400));
}

TEST_F(TerrainTest, BodiesRestingOnARebuiltCellWakeAndFallWhereTheGroundWent) {
    // Ground from y = 450 down; two boxes come to rest on it and fall asleep.
    auto mask = canvas(GameHarness::kWidth, GameHarness::kHeight, 0xFF000000);
    paint(*mask, 0, 450, GameHarness::kWidth, GameHarness::kHeight - 450, 0xFFFFFFFF);
    auto t = terrain(Value(mask));
    t->invalidate(box(0, 0, GameHarness::kWidth, GameHarness::kHeight).get());
    FinKiteSpace::space->get_gravity()->setxy(0, 600);
    auto crate = [](double x) {
        auto body = runtime::make<kite::phys::Body>(nullptr, kite::geom::Vec2::get(x, 430, true).get());
        (void)body->get_shapes()->add(runtime::make<kite::shape::Polygon>(kite::shape::Polygon::rect(-10, -10, 20, 20)).get());
        body->set_space(FinKiteSpace::space.get());
        return body;
    };
    auto over = crate(640);   // stands where the hole will be
    auto beside = crate(900); // stands on ground that stays
    game.seconds(4);
    ASSERT_TRUE(over->ki_inner->component && over->ki_inner->component->sleeping);
    ASSERT_TRUE(beside->ki_inner->component && beside->ki_inner->component->sleeping);
    const double rest = over->get_position()->get_y();

    // The hole is carved and its cells rebuilt, with no push from anything.
    finch::util::FinSpriteUtil::drawCircle(*t->sprite, 640, 470, 40, 0xFF000000);
    t->invalidate(box(600, 430, 80, 80).get());
    game.frames(20);
    EXPECT_GT(over->get_position()->get_y(), rest + 10) << "the box over the hole fell into it";
    EXPECT_NEAR(beside->get_position()->get_y(), rest, 0.5) << "the other stays where it was";
}

TEST_F(TerrainTest, RegionsAreClampedToTheGridAndDivisionsTruncateTowardZero) {
    struct Case {
        const char* what;
        double x, y, w, h;
        int c0, c1, r0, r1;  // the cells built; c0 > c1 for none
    };
    const Case cases[] = {
        {"top-left overhang", -100, -100, 150, 150, 0, 1, 0, 1},
        {"right and bottom edges less than a cell before the grid", -50, -50, 30, 30, 0, 0, 0, 0},
        {"past the bottom-right corner", 1250, 700, 500, 500, 41, 42, 23, 23},
        {"wholly left", -200, 100, 100, 10, 1, 0, 0, 0},
        {"wholly below", 100, 800, 10, 10, 1, 0, 0, 0},
        {"one inner cell", 301, 211, 28, 28, 10, 10, 7, 7},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        auto t = whiteTerrain();
        t->invalidate(box(k.x, k.y, k.w, k.h).get());
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c) {
                const bool expected = c >= k.c0 && c <= k.c1 && r >= k.r0 && r <= k.r1;
                ASSERT_EQ(static_cast<bool>(cell(*t, c, r)), expected) << c << "," << r;
            }
        FinKiteSpace::space->clear();
    }
}

// The grid's size and its cells are each written by name, out of step with one another: a rebuild
// takes only cells there are, over no more columns and rows than they fill, and builds nothing
// where a write left no cells.
TEST_F(TerrainTest, AGridWrittenByNameOutOfStepWithItsCellsRebuildsOnlyTheCellsThereAre) {
    const struct {
        const char* what;
        std::vector<std::pair<const char*, Value>> writes;
    } cases[] = {
        {"wider", {{"width", Value(1000)}}},
        {"taller", {{"height", Value(1000)}}},
        {"as large as ints go", {{"width", Value(INT32_MAX)}, {"height", Value(INT32_MAX)}}},
        {"negative", {{"width", Value(-5)}, {"height", Value(INT32_MIN)}}},
        {"no rows", {{"height", Value(INT32_MIN)}}},
        {"no rows, written not a number", {{"height", Value(std::nan(""))}}},
        {"no columns", {{"width", Value(INT32_MIN)}}},
        {"ten cells", {{"cells", Value::array(std::vector<Value>(10))}}},
        {"no cells", {{"cells", Value::array()}}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        auto t = whiteTerrain();
        for (const auto& [field, value] : k.writes) t->getClass()->setField(*t, field, value);
        for (const double side : {static_cast<double>(GameHarness::kWidth), 1e9}) t->invalidate(box(0, 0, side, side).get());
        int built = 0;
        for (const auto& body : t->cells) built += body ? 1 : 0;
        EXPECT_EQ(FinKiteSpace::space->get_bodies()->get_length(), built);
        FinKiteSpace::space->clear();
    }
}

// A cell size by name may cut the picture into any number of columns and rows: each, and the
// cells, meet the element limit before a cell is held, and a terrain refused lets its picture go.
TEST_F(TerrainTest, ACellSizeByNameMeetsTheElementLimitInColumnsRowsAndCells) {
    const runtime::ClassInfo* terrainClass = runtime::ClassInfo::forName("play.Terrain");
    const auto byName = [&](int w, int h, double cellSize) {
        const std::vector<Value> args{Value(canvas(w, h, 0xFFFFFFFF)), Value(cellSize), Value(5.0)};
        return Value(terrainClass->create(args));
    };
    const struct {
        const char* name;
        int w, h;
        double cellSize;
    } refused[] = {
        {"columns and rows past the limit", GameHarness::kWidth, GameHarness::kHeight, 1e-4},
        {"cells past the limit", GameHarness::kWidth, GameHarness::kHeight, 0.25},
        {"columns past the limit, no rows", GameHarness::kWidth, 0, 1e-4},
    };
    const size_t cached = FinG::bitmap->_cache.size();
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW((void)byName(c.w, c.h, c.cellSize), runtime::Exception);
        EXPECT_EQ(FinG::bitmap->_cache.size(), cached) << "the refused terrain's picture is let go";
    }
    const Value within = byName(GameHarness::kWidth, GameHarness::kHeight, 30);
    made.push_back(within.as<Terrain>());
    EXPECT_EQ(within.as<Terrain>()->cells.size(), static_cast<size_t>(kColumns * kRows));
}

TEST_F(TerrainTest, IsoIsBilinearBlueWithEdgesExtendedLeftAndUpAndEmptyRightAndDown) {
    auto mask = canvas(4, 3, 0xFFFFFFFF);
    paint(*mask, 1, 1, 1, 1, 0xFF0000C8);  // blue 200
    paint(*mask, 2, 1, 1, 1, 0xFFFFFF64);  // blue 100: red and green count for nothing
    paint(*mask, 1, 2, 1, 1, 0xFF000032);  // blue 50
    paint(*mask, 2, 2, 1, 1, 0x00000000);  // transparent black: 0
    paint(*mask, 0, 1, 1, 1, 0xFF00000A);  // blue 10 on the left edge
    auto t = terrain(Value(mask));
    EXPECT_EQ(t->width, 1);
    EXPECT_EQ(t->height, 1);
    struct Case {
        const char* what;
        double x, y, iso;
    };
    const Case cases[] = {
        {"on a pixel", 1, 1, 128 - 200},
        {"between four pixels", 1.25, 1.5, 128 - (200 * 0.75 * 0.5 + 100 * 0.25 * 0.5 + 50 * 0.75 * 0.5)},
        {"transparent black is empty", 2, 2, 128},
        {"left of the mask takes the first column", -5.7, 1, 128 - 10},
        {"far left, between rows", -100, 1.5, 128 - (10 * 0.5 + 255 * 0.5)},
        {"above the mask takes the first row", 1, -3.2, 128 - 255},
        {"half past the last column meets empty", 3.5, 0, 128 - 255 * 0.5},
        {"beyond the last column is empty", 9, 0, 128},
        {"half past the last row meets empty", 0, 2.5, 128 - 255 * 0.5},
        {"beyond the last row is empty", 3, 40, 128},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        EXPECT_NEAR(t->iso(k.x, k.y), k.iso, 1e-9);
    }
    t->destroy();
    EXPECT_FALSE(t->sprite);
}

TEST_F(TerrainTest, ThePictureIsTheTerrainsOwnCopy) {
    const std::string path = "assets/images/map/a/mask.png";
    auto first = terrain(Value(path));
    const uint32_t before = first->sprite->get_pixels()->getPixel32(640, 700);
    ASSERT_EQ(before & 0xFF, 0xFFu) << "map a is solid at its bottom";
    finch::util::FinSpriteUtil::drawCircle(*first->sprite, 640, 700, 50, 0xFF000000);
    ASSERT_EQ(first->sprite->get_pixels()->getPixel32(640, 700) & 0xFF, 0u);

    auto second = terrain(Value(path));
    EXPECT_NE(second->sprite->get_pixels(), first->sprite->get_pixels());
    EXPECT_EQ(second->sprite->get_pixels()->getPixel32(640, 700), before);
    auto cached = FinG::bitmap->add(Value(path));
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->bitmap->getPixel32(640, 700), before);
}

TEST_F(TerrainTest, APieceThatIsNotConvexIsTracedAndAddedAsTriangles) {
    kite::geom::GeomPoly::Vec2Array corners;
    for (auto [x, y] : {std::pair{0.0, 0.0}, {60.0, 0.0}, {60.0, 30.0}, {30.0, 30.0}, {30.0, 60.0}, {0.0, 60.0}})
        corners.push_back(kite::geom::Vec2::get(x, y));
    auto l = kite::geom::GeomPoly::get(corners);
    ASSERT_FALSE(l->isConvex());
    auto body = runtime::make<kite::phys::Body>(kite::phys::BodyType::get_STATIC());
    std::string out;
    {
        testing::internal::CaptureStdout();
        Terrain::addPiece(*body, *l);
        out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(out.find("FOUND CONCAVE!!!"), std::string::npos) << "a debug trace, not shown at the default level";
    }
    {
        ScopedAssign<int32_t> debug(wren::utils::Log::level, 4);
        auto again = runtime::make<kite::phys::Body>(kite::phys::BodyType::get_STATIC());
        testing::internal::CaptureStdout();
        Terrain::addPiece(*again, *l);
        const std::string traced = testing::internal::GetCapturedStdout();
        EXPECT_NE(traced.find("FOUND CONCAVE!!!"), std::string::npos) << traced;
    }
    auto shapes = body->get_shapes();
    ASSERT_GE(shapes->get_length(), 4);
    double area = 0;
    for (int i = 0; i < shapes->get_length(); ++i) {
        auto p = runtime::cast<kite::shape::Polygon>(shapes->at(i));
        ASSERT_TRUE(p);
        auto v = p->get_localVerts();
        ASSERT_EQ(v->get_length(), 3);
        const double ax = v->at(1)->get_x() - v->at(0)->get_x(), ay = v->at(1)->get_y() - v->at(0)->get_y();
        const double bx = v->at(2)->get_x() - v->at(0)->get_x(), by = v->at(2)->get_y() - v->at(0)->get_y();
        area += std::abs(ax * by - ay * bx) / 2;
    }
    EXPECT_NEAR(area, 60 * 60 - 30 * 30, 1e-6);
    l->dispose();

    // A convex piece is one shape, silently.
    kite::geom::GeomPoly::Vec2Array quad;
    for (auto [x, y] : {std::pair{0.0, 0.0}, {30.0, 0.0}, {30.0, 30.0}, {0.0, 30.0}}) quad.push_back(kite::geom::Vec2::get(x, y));
    auto square = kite::geom::GeomPoly::get(quad);
    auto other = runtime::make<kite::phys::Body>(kite::phys::BodyType::get_STATIC());
    testing::internal::CaptureStdout();
    Terrain::addPiece(*other, *square);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(other->get_shapes()->get_length(), 1);
    square->dispose();
}

TEST_F(TerrainTest, EveryMapDecomposesIntoConvexPiecesThatCoverItsRock) {
    for (const std::string& map : Constants::maps) {
        SCOPED_TRACE(map);
        auto t = terrain(Value("assets/images/map/" + map + "/mask.png"));
        ASSERT_EQ(t->width, kColumns);
        ScopedAssign<int32_t> debug(wren::utils::Log::level, 4);
        testing::internal::CaptureStdout();
        t->invalidate(box(0, 0, GameHarness::kWidth, GameHarness::kHeight).get());
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(out.find("FOUND CONCAVE!!!"), std::string::npos) << out;
        // Every point well inside the rock has ground under it, every point well outside none.
        int solid = 0, checked = 0;
        for (int y = 4; y < GameHarness::kHeight; y += 23)
            for (int x = 4; x < GameHarness::kWidth; x += 23) {
                const double v = t->iso(x, y);
                bool clear = true;
                for (int dy = -3; dy <= 3 && clear; dy += 3)
                    for (int dx = -3; dx <= 3 && clear; dx += 3) clear = (t->iso(x + dx, y + dy) < 0) == (v < 0);
                if (!clear) continue;
                ++checked;
                solid += v < 0;
                ASSERT_EQ(groundAt(x, y), v < 0) << x << "," << y;
            }
        EXPECT_GT(solid, 100);
        EXPECT_GT(checked - solid, 100);
        FinKiteSpace::space->clear();
    }
}

// The hills carved by a hundred craters as explosions carve them, after a warm-up of four others,
// then the ground put back and the same hundred again: each crater's rebuild, the first time as the
// second, finds every record, view and list it needs in the engine's pools, sized when the ground
// was built for the most pieces its grid can hold, however many pieces the carved ground has gained;
// and the terrain makes no temporaries of its own.
TEST_F(TerrainTest, TheHillsCarvedRebuildEachCraterWithoutAllocatingTheFirstTimeAndAgain) {
    auto t = terrain(Value("assets/images/map/a/mask.png"));
    auto whole = box(0, 0, GameHarness::kWidth, GameHarness::kHeight);
    t->invalidate(whole.get());
    auto pristine = t->sprite->get_pixels()->clone();
    auto crater = box(0, 0, 0, 0);
    int shapes = 0;
    // The allocations of the crater's rebuild, once the hooks count.
    const auto carve = [&](const testsupport::Crater& c) {
        finch::util::FinSpriteUtil::drawCircle(*t->sprite, c.x, c.y, c.radius, 0xFF000000);
        crater->set_x(c.x - c.radius);
        crater->set_y(c.y - c.radius);
        crater->get_max()->set_x((c.x - c.radius) + 2 * c.radius);
        crater->get_max()->set_y((c.y - c.radius) + 2 * c.radius);
        testsupport::AllocationCount count;
        t->invalidate(crater.get());
        const long made = count.stop();
        FinKiteSpace::space->step(1.0 / 60);
        return made;
    };
    ASSERT_TRUE(testsupport::allocationCountWorks());
    for (const auto& c : testsupport::craterSequence(4, 7)) carve(c);
    const auto craters = testsupport::craterSequence(100, 1);
    for (const char* run : {"first", "again"}) {
        SCOPED_TRACE(run);
        for (size_t i = 0; i < craters.size(); ++i) {
            const auto& c = craters[i];
            ASSERT_EQ(carve(c), 0) << "crater " << i << " at (" << c.x << ", " << c.y << "), radius " << c.radius;
        }
        if (shapes == 0)
            for (const auto& body : t->cells) shapes += body ? body->get_shapes()->get_length() : 0;
        const auto all = runtime::make<heron::geom::Rectangle>(0, 0, GameHarness::kWidth, GameHarness::kHeight);
        t->sprite->get_pixels()->copyPixels(pristine.get(), *all, *runtime::make<heron::geom::Point>(0, 0));
        t->invalidate(whole.get());
        FinKiteSpace::space->step(1.0 / 60);
    }
    // The carved hills hold far more pieces than the whole map had: the pools were not merely as
    // large as the map's first build left them.
    EXPECT_GT(shapes, 800);
}

}  // namespace
