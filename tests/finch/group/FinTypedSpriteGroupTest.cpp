#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "finch/FinCamera.h"
#include "finch/FinG.h"
#include "finch/FinSprite.h"
#include "finch/group/FinTypedSpriteGroup.h"
#include "finch/math/FinCallbackPoint.h"
#include "finch/math/FinRect.h"
#include "finch/system/frontEnds/BitmapFrontEnd.h"
#include "runtime/ClassInfo.h"

using finch::CameraList;
using finch::FinG;
using finch::FinSprite;
using finch::group::FinTypedSpriteGroup;
using finch::math::FinPoint;
using finch::math::FinRect;
using runtime::make;
using runtime::Ref;

namespace {

class SpriteGroups : public testing::Test {
protected:
    void SetUp() override { FinG::bitmap->reset(); }
    void TearDown() override { FinG::bitmap->reset(); }

    // A group made by name at (x, y) holding sprites of the given rectangles.
    Ref<FinTypedSpriteGroup> groupOf(double x, double y, std::initializer_list<std::array<double, 4>> members) {
        const runtime::ClassInfo* info = runtime::ClassInfo::forName("finch.group.FinTypedSpriteGroup");
        EXPECT_NE(info, nullptr);
        const runtime::Value args[] = {runtime::Value(x), runtime::Value(y)};
        Ref<runtime::Object> made = info->create(args);
        Ref<FinTypedSpriteGroup> g(dynamic_cast<FinTypedSpriteGroup*>(made.get()));
        for (const auto& r : members) {
            auto s = make<FinSprite>(r[0], r[1]);
            s->setSize(r[2], r[3]);
            g->group->add(s);
            sprites.push_back(s);
        }
        return g;
    }

    std::vector<Ref<FinSprite>> sprites;
};

TEST_F(SpriteGroups, ANewGroupHasNoSpriteStateOfItsOwn) {
    Ref<FinTypedSpriteGroup> g = groupOf(3, 4, {});
    EXPECT_EQ(g->finchType, 4);
    EXPECT_EQ(g->x, 3);
    EXPECT_EQ(g->y, 4);
    EXPECT_TRUE(g->group);
    EXPECT_FALSE(g->animation);
    EXPECT_FALSE(g->last);
    EXPECT_TRUE(dynamic_cast<finch::math::FinCallbackPoint*>(g->scale.get()));
    EXPECT_TRUE(dynamic_cast<finch::math::FinCallbackPoint*>(g->scrollFactor.get()));
    EXPECT_EQ(g->scale->x, 1);
    EXPECT_EQ(g->maxVelocity->x, 10000);
    EXPECT_EQ(g->get_width(), 0);
    EXPECT_EQ(g->findMinX(), 3);
    EXPECT_EQ(g->findMaxY(), 4);
    EXPECT_EQ(g->get_pixels(), nullptr);
    EXPECT_EQ(g->makeGraphic(10, 10), g.get());
    EXPECT_FALSE(g->graphic);
    g->destroy();
    EXPECT_FALSE(g->group);
    EXPECT_FALSE(g->scale);
}

TEST_F(SpriteGroups, PositionAngleAndResetReachTheMembers) {
    Ref<FinTypedSpriteGroup> g = groupOf(10, 10, {{15, 20, 4, 4}, {0, 0, 4, 4}});
    Ref<FinSprite> m = sprites[0];
    Ref<FinSprite> gone = sprites[1];
    g->set_x(30);
    EXPECT_EQ(m->x, 35);
    EXPECT_EQ(m->y, 20);
    EXPECT_EQ(gone->x, 20);

    // setPosition leaves a member that does not exist where it is; set_x moves it.
    gone->set_exists(false);
    g->setPosition(0, 0);
    EXPECT_EQ(m->x, 5);
    EXPECT_EQ(m->y, 10);
    EXPECT_EQ(gone->x, 20);
    EXPECT_EQ(g->x, 0);
    g->set_x(1);
    EXPECT_EQ(gone->x, 21);
    g->set_x(0);

    g->set_angle(90);
    EXPECT_EQ(m->angle, 90);
    EXPECT_EQ(m->x, 5);

    g->set_x(10);
    g->set_y(10);
    g->velocity->set(3, 4);
    g->kill();
    g->reset(100, 100);
    EXPECT_EQ(m->x, 105);
    EXPECT_EQ(m->y, 110);
    EXPECT_EQ(g->x, 100);
    EXPECT_EQ(g->velocity->x, 0);
    EXPECT_EQ(g->velocity->y, 0);
    EXPECT_TRUE(g->exists);
    EXPECT_TRUE(g->alive);
    EXPECT_FALSE(g->_skipTransformChildren);
}

TEST_F(SpriteGroups, AlphaScalesOrSetsTheMembers) {
    struct Case {
        const char* name;
        double from;
        bool direct;
        double to;
        double groupAfter, firstAfter, secondAfter;
    };
    const Case cases[] = {
        {"relative", 1, false, 0.5, 0.5, 0.5, 0.2},
        {"direct", 1, true, 0.5, 0.5, 0.5, 0.5},
        {"from zero", 0, false, 0.5, 0.5, 0.5, 0.5},
        {"above one", 1, false, 2, 1, 1, 0.4},
        {"below zero", 1, true, -1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sprites.clear();
        Ref<FinTypedSpriteGroup> g = groupOf(0, 0, {{0, 0, 1, 1}, {0, 0, 1, 1}});
        g->alpha = c.from;
        sprites[1]->set_alpha(0.4);
        g->directAlpha = c.direct;
        EXPECT_DOUBLE_EQ(g->set_alpha(c.to), c.groupAfter);
        EXPECT_DOUBLE_EQ(g->alpha, c.groupAfter);
        EXPECT_DOUBLE_EQ(sprites[0]->alpha, c.firstAfter);
        EXPECT_DOUBLE_EQ(sprites[1]->alpha, c.secondAfter);
    }
}

TEST_F(SpriteGroups, CallbackPointsReportEachChange) {
    Ref<FinTypedSpriteGroup> g = groupOf(0, 0, {{0, 0, 1, 1}});
    Ref<FinSprite> m = sprites[0];
    // The scale's x is passed on before its y is set: the member sees (2, 1) first.
    std::vector<std::string> seen;
    auto* point = static_cast<finch::math::FinCallbackPoint*>(g->scale.get());
    auto report = point->_setXCallback;
    point->_setXCallback = [&, report](finch::math::FinBasePoint* p) {
        report(p);
        seen.push_back(std::to_string(static_cast<int>(m->scale->x)) + "," + std::to_string(static_cast<int>(m->scale->y)));
    };
    point->_setYCallback = point->_setXYCallback = point->_setXCallback;
    g->scale->set(2, 2);
    EXPECT_EQ(seen, (std::vector<std::string>{"2,1", "2,2", "2,2"}));
    seen.clear();
    g->scale->set_x(3);
    EXPECT_EQ(seen, (std::vector<std::string>{"3,2"}));

    // The origin always comes from the group's own.
    m->setPosition(4, 6);
    g->origin->set(10, 10);
    EXPECT_EQ(m->origin->x, 6);
    EXPECT_EQ(m->origin->y, 4);
    g->offset->set(1, 2);
    EXPECT_EQ(m->offset->y, 2);
}

TEST_F(SpriteGroups, ClipCamerasAndFlags) {
    Ref<FinTypedSpriteGroup> g = groupOf(100, 100, {{110, 120, 10, 10}, {0, 0, 1, 1}});
    Ref<FinSprite> m = sprites[0];
    g->set_clipRect(FinRect::fromPool(0, 0, 50, 50));
    ASSERT_TRUE(m->clipRect);
    EXPECT_EQ(m->clipRect->x, -10);
    EXPECT_EQ(m->clipRect->y, -20);
    EXPECT_EQ(m->clipRect->width, 50);
    g->set_clipRect(nullptr);
    EXPECT_FALSE(m->clipRect);

    auto cameras = make<CameraList>();
    g->set_cameras(cameras);
    EXPECT_EQ(m->_cameras, cameras);

    g->set_color(0x336699);
    EXPECT_EQ(m->color, 0x336699u);
    g->set_moves(false);
    EXPECT_FALSE(m->moves);
    g->set_solid(false);
    EXPECT_EQ(m->allowCollisions, 0);

    // Killing kills the existing members; `alive` reaches every member, existing or not.
    sprites[1]->set_exists(false);
    g->kill();
    EXPECT_FALSE(m->exists);
    EXPECT_FALSE(m->alive);
    g->revive();
    EXPECT_TRUE(m->exists);
    g->set_alive(false);
    EXPECT_FALSE(sprites[1]->alive);
    g->set_alive(true);
    EXPECT_TRUE(sprites[1]->alive);

    // Only visible members count on screen.
    Ref<FinTypedSpriteGroup> lone = groupOf(0, 0, {{0, 0, 8, 8}});
    sprites.back()->makeGraphic(8, 8);
    auto camera = make<finch::FinCamera>(0, 0, 100, 100, 1);
    EXPECT_TRUE(lone->isOnScreen(camera.get()));
    sprites.back()->set_visible(false);
    EXPECT_FALSE(lone->isOnScreen(camera.get()));
    camera->destroy();
}

TEST_F(SpriteGroups, BoundsSpanTheMembersAndNestedGroups) {
    Ref<FinTypedSpriteGroup> g = groupOf(0, 0, {{0, 0, 10, 4}, {20, 0, 5, 8}});
    EXPECT_EQ(g->get_width(), 25);
    EXPECT_EQ(g->get_height(), 8);
    // An empty nested group counts with its own position; moving the outer group moves it and
    // through it its own members.
    Ref<FinTypedSpriteGroup> inner = groupOf(40, -6, {});
    g->group->add(inner);
    EXPECT_EQ(g->findMaxX(), 40);
    EXPECT_EQ(g->findMinY(), -6);
    EXPECT_EQ(g->get_height(), 14);
    auto deep = make<FinSprite>(40, 0);
    inner->group->add(deep);
    g->set_x(5);
    EXPECT_EQ(inner->x, 45);
    EXPECT_EQ(deep->x, 45);
}

}  // namespace
