#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "KiteWorld.h"
#include "finch/FinG.h"
#include "finch/addons/kite/FinKiteSpace.h"
#include "finch/system/frontEnds/PluginFrontEnd.h"
#include "kite/space/Space.h"
#include "runtime/ClassInfo.h"

namespace {

using finch::FinG;
using finch::addons::kite::FinKiteSpace;
using finch::system::frontEnds::PluginFrontEnd;
using runtime::Ref;

// A fresh plugin list and no world, as at the start of a play state.
class KiteBridge : public ::testing::Test {
protected:
    void SetUp() override {
        savedPlugins = FinG::plugins;
        FinG::plugins = runtime::make<PluginFrontEnd>();
        FinKiteSpace::space = nullptr;
    }
    void TearDown() override {
        FinKiteSpace::onStateSwitch();
        FinKiteSpace::velocityIterations = 10;
        FinKiteSpace::positionIterations = 10;
        FinG::plugins = savedPlugins;
    }

    // A falling ball with its own space, gravity (0, 600).
    static Ref<kite::phys::Body> ball(kite::space::Space* space) {
        auto b = kitetest::body(nullptr, 10, 20);
        (void)b->get_shapes()->push(kitetest::circle(5).get());
        b->set_space(space);
        return b;
    }

    // What the play state does at its creation.
    static Ref<kite::phys::Body> playStateScript() {
        FinG::plugins->removeAllByType<FinKiteSpace>();
        FinKiteSpace::init();
        FinKiteSpace::space->get_gravity()->setxy(0, 600);
        return ball(FinKiteSpace::space.get());
    }

    Ref<PluginFrontEnd> savedPlugins;
};

TEST_F(KiteBridge, PlayStateScriptMovesABodyExactlyAsSteppingTheSpace) {
    const Ref<kite::phys::Body> bridged = playStateScript();
    auto gravity = runtime::make<kite::geom::Vec2>(0, 600);
    auto direct = runtime::make<kite::space::Space>(gravity.get());
    const Ref<kite::phys::Body> alone = ball(direct.get());

    ASSERT_EQ(FinG::plugins->list.size(), 5u) << "timers, tweens, mouse events, input texts, the bridge";
    for (int i = 0; i < 30; ++i) {
        FinG::plugins->update(1.0 / 60);
        direct->step(1.0 / 60, 10, 10);
    }
    EXPECT_EQ(bridged->get_position()->get_y(), alone->get_position()->get_y());
    EXPECT_EQ(bridged->get_velocity()->get_y(), alone->get_velocity()->get_y());
    EXPECT_GT(bridged->get_position()->get_y(), 20);

    // Changed counts take effect at the next step.
    FinKiteSpace::velocityIterations = 1;
    FinKiteSpace::positionIterations = 1;
    FinG::plugins->update(1.0 / 60);
    direct->step(1.0 / 60, 1, 1);
    EXPECT_EQ(bridged->get_position()->get_y(), alone->get_position()->get_y());

    // The play state's script again: one bridge stays listed.
    FinKiteSpace::onStateSwitch();
    (void)playStateScript();
    EXPECT_EQ(FinG::plugins->list.size(), 5u);
}

TEST_F(KiteBridge, ElapsedThatIsNotAboveZeroDoesNotStep) {
    const Ref<kite::phys::Body> b = playStateScript();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (double elapsed : {0.0, -1.0 / 60, nan, -std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(elapsed);
        FinG::plugins->update(elapsed);
        EXPECT_EQ(b->get_position()->get_y(), 20);
        EXPECT_EQ(b->get_velocity()->get_y(), 0);
    }
}

TEST_F(KiteBridge, TwoInitsStepTwiceAndKeepTheWorld) {
    const Ref<kite::phys::Body> b = playStateScript();
    kite::space::Space* world = FinKiteSpace::space.get();
    FinKiteSpace::init();
    EXPECT_EQ(FinKiteSpace::space.get(), world) << "gravity and bodies survive";
    EXPECT_EQ(FinKiteSpace::space->get_gravity()->get_y(), 600);

    auto gravity = runtime::make<kite::geom::Vec2>(0, 600);
    auto direct = runtime::make<kite::space::Space>(gravity.get());
    const Ref<kite::phys::Body> alone = ball(direct.get());
    FinG::plugins->update(0.01);
    direct->step(0.01, 10, 10);
    direct->step(0.01, 10, 10);
    EXPECT_EQ(b->get_position()->get_y(), alone->get_position()->get_y());
}

TEST_F(KiteBridge, StateSwitchClearsAndDropsTheWorld) {
    FinG::plugins->update(0.1);  // no world yet: nothing
    FinKiteSpace::onStateSwitch();
    EXPECT_EQ(FinKiteSpace::space, nullptr);

    const Ref<kite::phys::Body> b = playStateScript();
    const Ref<kite::space::Space> world = FinKiteSpace::space;
    FinG::signals->preStateSwitch->dispatch0();  // what the game object's switch fires
    EXPECT_EQ(FinKiteSpace::space, nullptr);
    EXPECT_EQ(b->get_space(), nullptr) << "the body left the world";
    EXPECT_EQ(world->get_bodies()->get_length(), 0);
    FinG::plugins->update(0.1);
    EXPECT_EQ(b->get_position()->get_y(), 20);
    EXPECT_EQ(FinG::plugins->list.size(), 5u) << "the plugin stays";

    FinKiteSpace::init();
    EXPECT_NE(FinKiteSpace::space, world) << "a new world";
    EXPECT_EQ(FinKiteSpace::space->get_gravity()->get_y(), 0);
}

TEST_F(KiteBridge, PluginListRunsOnlyLiveEntriesAndRemovesByClass) {
    FinKiteSpace::init();
    FinKiteSpace::init();
    const runtime::ClassInfo* type = runtime::ClassInfo::forName("finch.addons.kite.FinKiteSpace");
    ASSERT_NE(type, nullptr);
    EXPECT_TRUE(FinG::plugins->removeAllByType(type));
    EXPECT_FALSE(FinG::plugins->removeAllByType<FinKiteSpace>());
    EXPECT_EQ(FinG::plugins->list.size(), 4u);

    const Ref<kite::phys::Body> b = playStateScript();
    FinG::plugins->list.back()->set_active(false);
    FinG::plugins->update(0.1);
    EXPECT_EQ(b->get_position()->get_y(), 20) << "an inactive bridge does not step";
}

}  // namespace
