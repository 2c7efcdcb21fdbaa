// Listeners heard through the public classes alone: scenes built with bodies, shapes and callback
// types, stepped at the game's rate, with handlers that log what they were told and when.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "kite/callbacks/BodyCallback.h"
#include "kite/callbacks/BodyListener.h"
#include "kite/callbacks/CbEvent.h"
#include "kite/callbacks/CbType.h"
#include "kite/callbacks/ConstraintCallback.h"
#include "kite/callbacks/ConstraintListener.h"
#include "kite/callbacks/InteractionCallback.h"
#include "kite/callbacks/InteractionListener.h"
#include "kite/callbacks/InteractionType.h"
#include "kite/callbacks/ListenerList.h"
#include "kite/callbacks/OptionType.h"
#include "kite/callbacks/PreCallback.h"
#include "kite/callbacks/PreFlag.h"
#include "kite/callbacks/PreListener.h"
#include "kite/constraint/Constraint.h"
#include "kite/constraint/ConstraintList.h"
#include "kite/dynamics/Arbiter.h"
#include "kite/dynamics/ArbiterList.h"
#include "kite/geom/Vec2.h"
#include "kite/phys/Body.h"
#include "kite/phys/BodyList.h"
#include "kite/phys/BodyType.h"
#include "kite/phys/FluidProperties.h"
#include "kite/phys/Material.h"
#include "kite/shape/Circle.h"
#include "kite/shape/Polygon.h"
#include "kite/shape/ShapeList.h"
#include "kite/space/Space.h"
#include "kite_impl/callbacks/KI_Callback.h"
#include "kite_impl/callbacks/KI_CbType.h"
#include "kite_impl/callbacks/KI_Listener.h"
#include "kite_impl/callbacks/KI_OptionType.h"
#include "kite_impl/constraint/KI_Constraint.h"
#include "kite_impl/phys/KI_Body.h"
#include "kite_impl/shape/KI_Shape.h"
#include "kite_impl/space/KI_Component.h"
#include "kite_impl/space/KI_Space.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"

using kite::callbacks::BodyCallback;
using kite::callbacks::BodyListener;
using kite::callbacks::CbEvent;
using kite::callbacks::CbType;
using kite::callbacks::InteractionCallback;
using kite::callbacks::InteractionListener;
using kite::callbacks::InteractionType;
using kite::callbacks::PreCallback;
using kite::callbacks::PreFlag;
using kite::callbacks::PreListener;
using kite::geom::Vec2;
using kite::phys::Body;
using kite::phys::BodyType;
using runtime::make;
using runtime::Ref;

namespace {

struct Scene {
    Ref<kite::space::Space> space;
    int stepNo = 0;
    explicit Scene(double gravityY = 600) : space(make<kite::space::Space>(Vec2::get(0, gravityY, true).get())) {}

    Ref<Body> add(kite::shape::Shape* s, double x, double y, bool isStatic, CbType* type) {
        auto b = make<Body>(isStatic ? BodyType::get_STATIC() : BodyType::get_DYNAMIC(), Vec2::get(x, y, true).get());
        (void)b->get_shapes()->add(s);
        if (type) b->addCbType(type);
        b->set_space(space.get());
        return b;
    }
    Ref<Body> box(double x, double y, double hw, double hh, bool isStatic, CbType* type,
                  kite::phys::Material* m = nullptr) {
        return add(make<kite::shape::Polygon>(kite::shape::Polygon::rect(-hw, -hh, 2 * hw, 2 * hh, true), m).get(), x,
                   y, isStatic, type);
    }
    Ref<Body> ball(double x, double y, double r, CbType* type, kite::phys::Material* m = nullptr) {
        return add(make<kite::shape::Circle>(r, nullptr, m).get(), x, y, false, type);
    }
    void listen(kite::callbacks::Listener* l) const { ASSERT_TRUE(space->get_listeners()->add(l)); }
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            ++stepNo;
            space->step(1.0 / 60);
        }
    }
};

struct Heard {
    int step;
    std::string what;
    bool operator==(const Heard&) const = default;
};

std::string eventName(int32_t event) {
    auto e = CbEvent::ki_fromNumber(event);
    return e ? e->toString() : "?";
}

kite_impl::shape::KI_Shape* shapeOf(Body* b) { return b->ki_inner->shapes.head->elt; }
bool sleeping(Body* b) { return b->ki_inner->component->sleeping; }
double py(Body* b) { return b->get_position()->get_y(); }

// An interaction listener that logs the event name with the step it was delivered in.
Ref<InteractionListener> logInteraction(Scene& s, std::vector<Heard>& log, CbEvent* ev, InteractionType* kind,
                                        CbType* a, CbType* b, const std::string& tag = "", int32_t precedence = 0) {
    return make<InteractionListener>(
        ev, kind, a, b,
        [&s, &log, tag](InteractionCallback* cb) { log.push_back({s.stepNo, tag + eventName(cb->ki_inner->event)}); },
        precedence);
}

}  // namespace

TEST(Listeners, BouncingBallBeginsContinuesAndEnds) {
    Scene s;
    auto groundT = make<CbType>();
    auto ballT = make<CbType>();
    s.box(0, 500, 400, 20, true, groundT.get());
    auto ball = s.ball(0, 400, 10, ballT.get(), make<kite::phys::Material>(0.8).get());
    std::vector<Heard> log;
    int arbitersSeen = -1;
    Ref<kite::dynamics::ArbiterList> kept;
    Ref<kite::phys::Interactor> firstSide;
    for (auto* ev : {CbEvent::get_BEGIN().get(), CbEvent::get_ONGOING().get(), CbEvent::get_END().get()})
        s.listen(logInteraction(s, log, ev, InteractionType::get_COLLISION().get(), ballT.get(), groundT.get()).get());
    s.listen(make<InteractionListener>(CbEvent::get_BEGIN().get(), InteractionType::get_ANY().get(), groundT.get(),
                                       ballT.get(), [&](InteractionCallback* cb) {
                                           kept = cb->ki_inner->wrap_arbiters;
                                           arbitersSeen = kept->get_length();
                                           firstSide = cb->ki_inner->int1->outer_i;
                                       })
                 .get());

    double vyBefore = 0;
    while (log.empty() && s.stepNo < 200) {
        vyBefore = ball->get_velocity()->get_y();
        s.step();
    }
    ASSERT_FALSE(log.empty()) << "the ball never reached the ground";
    while (std::none_of(log.begin(), log.end(), [](const Heard& h) { return h.what == "END"; }) && s.stepNo < 400)
        s.step();
    EXPECT_GT(vyBefore, 0);
    EXPECT_LT(ball->get_velocity()->get_y(), 0) << "the ball bounced";

    // BEGIN once, ONGOING in every step from it up to the step before END, END once.
    const int begin = log.front().step;
    std::vector<Heard> expected{{begin, "BEGIN"}};
    const int end = log.back().step;
    for (int st = begin; st < end; ++st) expected.push_back({st, "ONGOING"});
    expected.push_back({end, "END"});
    EXPECT_GT(end, begin);
    EXPECT_EQ(log, expected);

    // The listener whose first option names the ground hears the ground first; the arbiter view
    // shows the pair's arbiter during the handler and nothing once the record went back.
    EXPECT_EQ(arbitersSeen, 1);
    EXPECT_EQ(firstSide->ki_inner_i, s.space->get_bodies()->at(1)->ki_inner_i);
    EXPECT_EQ(kept->get_length(), 0);
}

TEST(Listeners, PreFlagsDecideAndOnlyLastingAnswersAreCached) {
    struct Case {
        const char* name;
        Ref<PreFlag> flag;
        bool passes;
        bool askedEveryStep;
    };
    const Case cases[] = {
        {"ACCEPT", PreFlag::get_ACCEPT(), false, false},
        {"IGNORE", PreFlag::get_IGNORE(), true, false},
        {"ACCEPT_ONCE", PreFlag::get_ACCEPT_ONCE(), false, true},
        {"IGNORE_ONCE", PreFlag::get_IGNORE_ONCE(), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s;
        auto groundT = make<CbType>();
        auto boxT = make<CbType>();
        // Thick enough that a box falling through overlaps it for many steps.
        s.box(0, 600, 400, 200, true, groundT.get());
        auto box = s.box(0, 380, 10, 10, false, boxT.get());
        int asked = 0;
        int firstAsked = 0;
        bool orderedAsOptions = true;
        s.listen(make<PreListener>(InteractionType::get_COLLISION().get(), boxT.get(), groundT.get(),
                                   [&](PreCallback* cb) -> Ref<PreFlag> {
                                       if (!asked++) firstAsked = s.stepNo;
                                       orderedAsOptions &= cb->ki_inner->int1 == box->ki_inner;
                                       return c.flag;
                                   })
                     .get());
        s.step(60);
        ASSERT_GT(asked, 0);
        EXPECT_TRUE(orderedAsOptions);
        const int stepsSinceContact = s.stepNo - firstAsked + 1;
        if (c.askedEveryStep)
            EXPECT_GE(asked, stepsSinceContact) << "asked again in every step of the contact";
        else
            EXPECT_EQ(asked, 1);
        if (c.passes)
            EXPECT_GT(py(box.get()), 410) << "the box falls into the ground";
        else
            EXPECT_NEAR(py(box.get()), 390, 1) << "the box rests on the ground";
    }
}

TEST(Listeners, SleepAndWakeArriveInTheirSteps) {
    Scene s;
    auto ballT = make<CbType>();
    s.box(0, 500, 400, 20, true, nullptr);
    auto ball = s.ball(0, 470.5, 10, ballT.get());
    std::vector<Heard> log;
    std::vector<bool> sleepingWhenHeard;
    for (auto* ev : {CbEvent::get_WAKE().get(), CbEvent::get_SLEEP().get()})
        s.listen(make<BodyListener>(ev, ballT.get(), [&](BodyCallback* cb) {
                     log.push_back({s.stepNo, eventName(cb->ki_inner->event)});
                     sleepingWhenHeard.push_back(cb->ki_inner->body->component->sleeping);
                 }).get());

    int fellAsleep = 0;
    while (!fellAsleep && s.stepNo < 600) {
        s.step();
        if (sleeping(ball.get())) fellAsleep = s.stepNo;
    }
    ASSERT_GT(fellAsleep, 0);
    EXPECT_EQ(log, (std::vector<Heard>{{fellAsleep, "SLEEP"}})) << "entering the space is no wake";
    EXPECT_TRUE(sleepingWhenHeard.back());

    // A wake between steps is only marked; its event comes with the next step.
    const size_t before = log.size();
    ball->applyImpulse(Vec2::get(0, -50, true).get());
    EXPECT_EQ(log.size(), before);
    s.step();
    ASSERT_EQ(log.size(), before + 1);
    EXPECT_EQ(log.back(), (Heard{s.stepNo, "WAKE"}));
    EXPECT_FALSE(sleepingWhenHeard.back());
}

TEST(Listeners, PrecedenceOrdersDelivery) {
    Scene s;
    auto groundT = make<CbType>();
    auto ballT = make<CbType>();
    s.box(0, 500, 400, 20, true, groundT.get());
    std::vector<Heard> log;
    // Body listeners run from the highest precedence down, later listeners first among equals;
    // interaction listeners of one pair run from the lowest precedence up.
    std::vector<Ref<BodyListener>> sleeps;
    for (int p : {0, 5, 0}) {
        const std::string tag = "body" + std::to_string(sleeps.size());
        sleeps.push_back(make<BodyListener>(
            CbEvent::get_SLEEP().get(), ballT.get(),
            [&log, &s, tag](BodyCallback*) { log.push_back({s.stepNo, tag}); }, p));
        s.listen(sleeps.back().get());
    }
    for (int p : {5, 1})
        s.listen(logInteraction(s, log, CbEvent::get_BEGIN().get(), InteractionType::get_ANY().get(), ballT.get(),
                                groundT.get(), "p" + std::to_string(p) + ":", p)
                     .get());
    auto ball = s.ball(0, 470.5, 10, ballT.get());
    while (!sleeping(ball.get()) && s.stepNo < 600) s.step();
    ASSERT_EQ(log.size(), 5u);
    EXPECT_EQ(log[0].what, "p1:BEGIN");
    EXPECT_EQ(log[1].what, "p5:BEGIN");
    EXPECT_EQ(log[2].what, "body1");
    EXPECT_EQ(log[3].what, "body2");
    EXPECT_EQ(log[4].what, "body0");
}

TEST(Listeners, SensorsAndFluidsReportTheirOwnKind) {
    Scene s;
    auto zoneT = make<CbType>();
    auto ballT = make<CbType>();
    auto sensorZone = s.box(-100, 300, 50, 50, true, zoneT.get());
    shapeOf(sensorZone.get())->sensorEnabled = true;
    auto pool = s.box(100, 300, 50, 50, true, zoneT.get());
    auto water = make<kite::phys::FluidProperties>(1, 2);
    shapeOf(pool.get())->setFluidProperties(water->ki_inner);
    shapeOf(pool.get())->fluidEnabled = true;
    auto sensed = s.ball(-100, 200, 5, ballT.get());
    auto wet = s.ball(100, 200, 5, ballT.get(), make<kite::phys::Material>(0, 1, 2, 0.8).get());
    sensed->ki_inner->shapes.head->elt->sensorEnabled = true;

    std::vector<Heard> log;
    for (auto* kind : {InteractionType::get_COLLISION().get(), InteractionType::get_SENSOR().get(),
                       InteractionType::get_FLUID().get()})
        for (auto* ev : {CbEvent::get_BEGIN().get(), CbEvent::get_END().get()})
            s.listen(logInteraction(s, log, ev, kind, ballT.get(), zoneT.get(), kind->toString() + ":").get());
    s.step(300);

    auto count = [&log](const std::string& what) {
        return std::count_if(log.begin(), log.end(), [&](const Heard& h) { return h.what == what; });
    };
    EXPECT_EQ(count("COLLISION:BEGIN"), 0);
    EXPECT_EQ(count("SENSOR:BEGIN"), 1);
    EXPECT_EQ(count("SENSOR:END"), 1) << "the sensed ball falls straight through";
    EXPECT_GT(py(sensed.get()), 400);
    EXPECT_EQ(count("FLUID:BEGIN"), 1);
    EXPECT_EQ(count("FLUID:END"), 0) << "the wet ball stays in the water";
    EXPECT_NEAR(py(wet.get()), 252, 2) << "floating, mostly under the surface, held by no contact";
}

TEST(Listeners, SpaceListsItsListenersAndClearTakesThemOut) {
    Scene s;
    auto ballT = make<CbType>();
    std::vector<Heard> log;
    auto wake = make<BodyListener>(CbEvent::get_WAKE().get(), ballT.get(),
                                   [&](BodyCallback*) { log.push_back({s.stepNo, "WAKE"}); });
    auto other = make<BodyListener>(CbEvent::get_SLEEP().get(), ballT.get(), [](BodyCallback*) {});
    auto list = s.space->get_listeners();
    s.listen(wake.get());
    s.listen(other.get());
    EXPECT_FALSE(list->add(wake.get())) << "already in this space";
    EXPECT_EQ(list->get_length(), 2);
    EXPECT_EQ(wake->ki_inner->space, s.space->ki_inner);

    EXPECT_TRUE(list->remove(other.get()));
    EXPECT_EQ(other->ki_inner->space, nullptr);
    EXPECT_EQ(list->get_length(), 1);

    s.space->clear();
    EXPECT_EQ(list->get_length(), 0);
    EXPECT_EQ(wake->ki_inner->space, nullptr);
    s.ball(0, 0, 5, ballT.get());
    s.step();
    EXPECT_TRUE(log.empty()) << "a cleared listener hears nothing";

    // A listener moved to another space leaves the first one's list.
    auto second = make<kite::space::Space>();
    s.listen(wake.get());
    EXPECT_TRUE(second->get_listeners()->add(wake.get()));
    EXPECT_EQ(list->get_length(), 0);
    EXPECT_EQ(wake->ki_inner->space, second->ki_inner);
}

TEST(Listeners, HandlersMayChangeTheSpaceDuringDelivery) {
    Scene s;
    auto groundT = make<CbType>();
    auto ballT = make<CbType>();
    auto ground = s.box(0, 500, 400, 20, true, groundT.get());
    auto ball = s.ball(0, 470.5, 10, ballT.get());
    std::vector<Heard> log;
    auto any = InteractionType::get_ANY().get();
    auto second = logInteraction(s, log, CbEvent::get_BEGIN().get(), any, ballT.get(), groundT.get(), "second:", 1);
    auto late = logInteraction(s, log, CbEvent::get_BEGIN().get(), any, ballT.get(), groundT.get(), "late:");
    auto ends = logInteraction(s, log, CbEvent::get_END().get(), any, ballT.get(), groundT.get());
    s.listen(ends.get());
    // The first handler takes the second listener and the ball out of the space and drops its
    // own references to both; the queued record still delivers to the second listener, and the
    // END of the ball's removal joins the same delivery.
    auto first = make<InteractionListener>(CbEvent::get_BEGIN().get(), any, ballT.get(), groundT.get(),
                                           [&](InteractionCallback*) {
                                               log.push_back({s.stepNo, "first"});
                                               EXPECT_TRUE(s.space->get_listeners()->remove(second.get()));
                                               second = nullptr;
                                               EXPECT_TRUE(s.space->get_bodies()->remove(ball.get()));
                                               ball = nullptr;
                                               s.listen(late.get());
                                           });
    s.listen(first.get());
    s.listen(second.get());
    s.step();
    EXPECT_EQ(log, (std::vector<Heard>{{1, "first"}, {1, "second:BEGIN"}, {1, "END"}}));

    // The listener added during delivery hears the next beginning.
    s.space->get_listeners()->remove(first.get());
    auto again = s.ball(0, 470.5, 10, ballT.get());
    log.clear();
    s.step();
    EXPECT_EQ(log, (std::vector<Heard>{{2, "late:BEGIN"}}));
}

TEST(Listeners, ThrowingHandlersLeaveTheSpaceUsable) {
    Scene s;
    auto groundT = make<CbType>();
    auto ballT = make<CbType>();
    s.box(0, 500, 400, 20, true, groundT.get());
    std::vector<Heard> log;
    bool throwBegin = true;
    auto any = InteractionType::get_ANY().get();
    s.listen(make<InteractionListener>(CbEvent::get_BEGIN().get(), any, ballT.get(), groundT.get(),
                                       [&](InteractionCallback*) {
                                           log.push_back({s.stepNo, "BEGIN"});
                                           if (throwBegin) throw runtime::Exception("handler failed");
                                       })
                 .get());
    s.listen(logInteraction(s, log, CbEvent::get_ONGOING().get(), any, ballT.get(), groundT.get()).get());
    auto ball = s.ball(0, 470.5, 10, ballT.get());
    EXPECT_THROW(s.step(), runtime::Exception);
    EXPECT_EQ(log, (std::vector<Heard>{{1, "BEGIN"}}));

    // The space accepts changes again, and the event behind the failed one comes with the next
    // step's delivery, ahead of that step's own.
    throwBegin = false;
    auto other = s.ball(100, 470.5, 10, nullptr);
    s.step();
    EXPECT_EQ(log, (std::vector<Heard>{{1, "BEGIN"}, {2, "ONGOING"}, {2, "ONGOING"}}));

    // A pre-listener that throws aborts its step; the arbiter it was asked about is put back and
    // the next steps run.
    int asked = 0;
    auto pre = make<PreListener>(any, ballT.get(), groundT.get(), [&](PreCallback*) -> Ref<PreFlag> {
        if (!asked++) throw runtime::Exception("pre handler failed");
        return PreFlag::get_ACCEPT_ONCE();
    });
    s.listen(pre.get());
    EXPECT_THROW(s.step(), runtime::Exception);
    s.step(10);
    EXPECT_GT(asked, 5);
    EXPECT_NEAR(py(ball.get()), 470, 1);

    // Inside the step a handler may not edit the filters of a listener in the space: that would
    // move the interaction sets the narrow phase is walking.
    auto side = make<kite::callbacks::OptionType>(ballT.get());
    bool refused = false;
    s.listen(make<PreListener>(any, side.get(), groundT.get(), [&](PreCallback*) -> Ref<PreFlag> {
                 try {
                     side->including(make<CbType>().get());
                 } catch (const runtime::Exception&) {
                     refused = true;
                 }
                 return nullptr;
             }).get());
    s.step(2);
    EXPECT_TRUE(refused);
    EXPECT_EQ(side->ki_inner->includes.length, 1);
}

TEST(Listeners, AHandlerMayClearTheSpace) {
    Scene s;
    auto groundT = make<CbType>();
    auto ballT = make<CbType>();
    s.box(0, 500, 400, 20, true, groundT.get());
    s.ball(0, 470.5, 10, ballT.get());
    std::vector<int> arbitersSeen;
    auto any = InteractionType::get_ANY().get();
    for (int p : {0, 1})
        s.listen(make<InteractionListener>(
                     CbEvent::get_BEGIN().get(), any, ballT.get(), groundT.get(),
                     [&, p](InteractionCallback* cb) {
                         arbitersSeen.push_back(cb->ki_inner->wrap_arbiters->get_length());
                         if (p == 0) s.space->clear();
                     },
                     p)
                     .get());
    s.step(2);
    // The second BEGIN was queued before the clear and is still delivered, seeing no arbiter.
    EXPECT_EQ(arbitersSeen, (std::vector<int>{1, 0}));
    EXPECT_EQ(s.space->get_listeners()->get_length(), 0);
    EXPECT_EQ(s.space->get_bodies()->get_length(), 0);
    s.step();
}

TEST(Listeners, PreListenersWakeWhatTheyHearAndSleepingPairsGoQuiet) {
    Scene s;
    auto groundT = make<CbType>();
    auto ballT = make<CbType>();
    s.box(0, 500, 400, 20, true, groundT.get());
    auto ball = s.ball(0, 470.5, 10, ballT.get());
    std::vector<Heard> log;
    s.listen(logInteraction(s, log, CbEvent::get_ONGOING().get(), InteractionType::get_ANY().get(), ballT.get(),
                            groundT.get())
                 .get());
    while (!sleeping(ball.get()) && s.stepNo < 600) s.step();
    ASSERT_TRUE(sleeping(ball.get()));
    const int asleepAt = s.stepNo;
    s.step(5);
    EXPECT_EQ(log.back().step, asleepAt - 1) << "no ONGOING once the pair's arbiters sleep";

    s.listen(logInteraction(s, log, CbEvent::get_BEGIN().get(), InteractionType::get_ANY().get(), ballT.get(),
                            groundT.get())
                 .get());
    EXPECT_TRUE(sleeping(ball.get())) << "an interaction listener wakes nobody";
    s.listen(make<PreListener>(InteractionType::get_ANY().get(), ballT.get(), nullptr,
                               [](PreCallback*) -> Ref<PreFlag> { return nullptr; })
                 .get());
    EXPECT_FALSE(sleeping(ball.get())) << "a pre-listener wakes what carries its types";
}

// A space that holds no pre-listener accepts contacts without asking anyone: one that joins later,
// leaves, rejoins or comes back after a clear must be asked again from its first step.
TEST(Listeners, APreListenerIsAskedExactlyWhileItIsInTheSpace) {
    Scene s;
    auto groundT = make<CbType>();
    auto boxT = make<CbType>();
    int asked = 0;
    auto pre = make<PreListener>(InteractionType::get_COLLISION().get(), boxT.get(), groundT.get(),
                                 [&](PreCallback*) -> Ref<PreFlag> {
                                     ++asked;
                                     return PreFlag::get_ACCEPT_ONCE();
                                 });
    auto scene = [&] {
        s.box(0, 600, 400, 200, true, groundT.get());
        return s.box(0, 389.5, 10, 10, false, boxT.get());
    };
    Ref<Body> box = scene();
    s.step(10);
    EXPECT_EQ(asked, 0);
    EXPECT_NEAR(py(box.get()), 390, 1) << "accepted without a listener";

    s.listen(pre.get());
    s.step(3);
    EXPECT_EQ(asked, 3) << "asked in every step of the contact";
    ASSERT_TRUE(s.space->get_listeners()->remove(pre.get()));
    s.step(3);
    EXPECT_EQ(asked, 3) << "not asked once removed";
    s.listen(pre.get());
    s.step(3);
    EXPECT_EQ(asked, 6) << "asked again once back";

    s.space->clear();
    box = scene();
    s.step(10);
    EXPECT_EQ(asked, 6) << "the clear took the listener out";
    s.listen(pre.get());
    s.step(3);
    EXPECT_EQ(asked, 9) << "asked in the cleared space once added again";
    EXPECT_NEAR(py(box.get()), 390, 1);
}

TEST(Listeners, ListenersJoiningMidContactHearTheInteractionUnderWay) {
    Scene s;
    auto groundT = make<CbType>();
    auto ballT = make<CbType>();
    s.box(0, 500, 400, 20, true, groundT.get());
    auto ball = s.ball(0, 470.5, 10, ballT.get());
    s.step(3);
    ASSERT_FALSE(sleeping(ball.get()));

    std::vector<Heard> log;
    auto any = InteractionType::get_ANY().get();
    auto ongoing = logInteraction(s, log, CbEvent::get_ONGOING().get(), any, ballT.get(), groundT.get(), "a:");
    auto twin = logInteraction(s, log, CbEvent::get_ONGOING().get(), any, ballT.get(), groundT.get(), "b:");
    s.listen(ongoing.get());
    s.step();
    EXPECT_EQ(log, (std::vector<Heard>{{4, "a:ONGOING"}})) << "the contact that began unheard is picked up";

    // A second listener of the same pair changes nothing for the first; removing one of the two
    // leaves the other hearing, removing the last leaves nobody.
    s.listen(twin.get());
    log.clear();
    s.step();
    EXPECT_EQ(log.size(), 2u);
    s.space->get_listeners()->remove(ongoing.get());
    log.clear();
    s.step();
    EXPECT_EQ(log, (std::vector<Heard>{{6, "b:ONGOING"}}));
    s.space->get_listeners()->remove(twin.get());
    log.clear();
    s.step();
    EXPECT_TRUE(log.empty());

    // An END listener that joins mid-contact hears the contact end.
    s.listen(logInteraction(s, log, CbEvent::get_END().get(), any, ballT.get(), groundT.get()).get());
    s.step();
    ball->applyImpulse(Vec2::get(0, -2000, true).get());
    s.step(3);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].what, "END");
}

TEST(Listeners, EditingOptionsOfAListenerInASpaceTakesEffect) {
    Scene s;
    auto groundT = make<CbType>();
    auto ballT = make<CbType>();
    s.box(0, 500, 400, 20, true, groundT.get());
    std::vector<Heard> log;
    auto side = make<kite::callbacks::OptionType>();
    auto listener = make<InteractionListener>(
        CbEvent::get_BEGIN().get(), InteractionType::get_COLLISION().get(), side.get(), groundT.get(),
        [&](InteractionCallback*) { log.push_back({s.stepNo, "BEGIN"}); });
    s.listen(listener.get());
    s.ball(-100, 470.5, 10, ballT.get());
    s.step(2);
    EXPECT_TRUE(log.empty()) << "empty options hear nothing";

    side->including(ballT.get());
    s.ball(0, 470.5, 10, ballT.get());
    s.step(2);
    ASSERT_EQ(log.size(), 1u) << "only the ball that touched after the edit begins";

    side->excluding(ballT.get());
    s.ball(100, 470.5, 10, ballT.get());
    s.step(2);
    EXPECT_EQ(log.size(), 1u);
}

TEST(Listeners, CallbackObjectsPrintTheirEventAndAreReusedWithTheirRecord) {
    Scene s;
    auto groundT = make<CbType>();
    auto ballT = make<CbType>();
    auto ground = s.box(0, 500, 400, 20, true, groundT.get());
    auto ball = s.ball(0, 470.5, 10, ballT.get());
    std::vector<std::string> texts;
    std::vector<const void*> objects;
    auto bodyL = make<BodyListener>(CbEvent::get_SLEEP().get(), ballT.get(), [&](BodyCallback* cb) {
        texts.push_back(cb->toString());
        objects.push_back(cb);
    });
    auto wakeL = make<BodyListener>(CbEvent::get_WAKE().get(), ballT.get(), [&](BodyCallback* cb) {
        texts.push_back(cb->toString());
        objects.push_back(cb);
    });
    auto ongoingL = make<InteractionListener>(CbEvent::get_ONGOING().get(), InteractionType::get_ANY().get(),
                                              ballT.get(), groundT.get(), [&](InteractionCallback* cb) {
                                                  if (texts.empty()) texts.push_back(cb->toString());
                                              });
    std::string preText;
    auto preL = make<PreListener>(InteractionType::get_ANY().get(), ballT.get(), groundT.get(),
                                  [&](PreCallback* cb) -> Ref<PreFlag> {
                                      preText = cb->toString();
                                      return nullptr;
                                  });
    for (kite::callbacks::Listener* l :
         std::initializer_list<kite::callbacks::Listener*>{bodyL.get(), wakeL.get(), ongoingL.get(), preL.get()})
        s.listen(l);
    s.step(2);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].rfind("Cb:ONGOING:" + ball->toString() + "/" + ground->toString() + " : ", 0), 0u) << texts[0];
    EXPECT_EQ(texts[0].substr(texts[0].size() - ongoingL->toString().size()), ongoingL->toString());
    EXPECT_EQ(preText.rfind("Cb:PRE::" + ball->toString() + "/" + ground->toString() + " : ", 0), 0u) << preText;
    EXPECT_NE(preText.find(" : listnener: " + preL->toString()), std::string::npos);

    texts.clear();
    s.space->get_listeners()->remove(ongoingL.get());
    s.space->get_listeners()->remove(preL.get());
    while (!sleeping(ball.get()) && s.stepNo < 600) s.step();
    ball->applyImpulse(Vec2::get(0, -10, true).get());
    s.step();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], "Cb:SLEEP:" + ball->toString() + " : listener: " + bodyL->toString());
    EXPECT_EQ(texts[1], "Cb:WAKE:" + ball->toString() + " : listener: " + wakeL->toString());
    EXPECT_EQ(objects[0], objects[1]) << "one pooled record, one callback object";
}

TEST(Listeners, ListenersAreMadeByNameWithTheirConstructorArguments) {
    Scene s;
    auto groundT = make<CbType>();
    auto ballT = make<CbType>();
    s.box(0, 500, 400, 20, true, groundT.get());
    int begun = 0;
    const runtime::Value handler = runtime::DynamicFunction([&begun](runtime::Args a) {
        begun += a.size() == 1 && a[0].as<InteractionCallback>() ? 1 : 100;
        return runtime::Value();
    });
    const runtime::ClassInfo* info = runtime::ClassInfo::forName("kite.callbacks.InteractionListener");
    ASSERT_NE(info, nullptr);
    const runtime::Value args[] = {CbEvent::get_BEGIN(), InteractionType::get_FLUID(), ballT, groundT, handler, 3};
    auto listener = runtime::Value(info->create(args)).as<InteractionListener>();
    ASSERT_TRUE(listener);
    EXPECT_EQ(listener->ki_inner->precedence, 3);
    EXPECT_EQ(listener->ki_inner_zn->itype, 4);
    info = runtime::ClassInfo::forName("kite.callbacks.PreListener");
    ASSERT_NE(info, nullptr);
    const runtime::Value preArgs[] = {InteractionType::get_ANY(), ballT, groundT, runtime::Value()};
    auto pre = runtime::Value(info->create(preArgs)).as<PreListener>();
    ASSERT_TRUE(pre);
    EXPECT_EQ(pre->ki_inner->precedence, 0);
    EXPECT_FALSE(pre->ki_inner_zn->pure);
    EXPECT_EQ(pre->toString().rfind("PreListener{ALL::", 0), 0u) << "listeners print ALL for any";

    // Made for fluids, it hears no collision; remade for collisions by name, it does.
    s.listen(listener.get());
    s.ball(0, 470.5, 10, ballT.get());
    s.step(2);
    EXPECT_EQ(begun, 0);
    const runtime::Value colArgs[] = {CbEvent::get_BEGIN(), InteractionType::get_COLLISION(), ballT, groundT, handler};
    auto collisions = runtime::ClassInfo::forName("kite.callbacks.InteractionListener")->create(colArgs);
    s.listen(runtime::Value(collisions).as<InteractionListener>().get());
    s.ball(100, 470.5, 10, ballT.get());
    s.step(2);
    EXPECT_EQ(begun, 1);
}

// A joint that breaks in the pre-step of the step it is told to.
struct BreakingConstraint : kite_impl::constraint::KI_Constraint {
    int breakAt = 0;
    int steps = 0;
    bool preStep(double) override { return ++steps == breakAt; }
};

TEST(Listeners, ABrokenConstraintIsReportedAtTheEndOfItsStep) {
    Scene s;
    auto jointT = make<CbType>();
    auto record = std::make_unique<BreakingConstraint>();
    BreakingConstraint* joint = record.get();
    joint->breakAt = 1;  // a joint tying no body sleeps after its first step
    auto k = make<kite::constraint::Constraint>(std::move(record));
    k->ki_inner->insert_cbtype(jointT->ki_inner);
    std::vector<Heard> log;
    std::vector<bool> inSpaceWhenHeard;
    for (auto* ev : {CbEvent::get_BREAK().get(), CbEvent::get_WAKE().get()})
        s.listen(make<kite::callbacks::ConstraintListener>(ev, jointT.get(), [&](kite::callbacks::ConstraintCallback* cb) {
                     log.push_back({s.stepNo, eventName(cb->ki_inner->event)});
                     inSpaceWhenHeard.push_back(cb->ki_inner->constraint->space != nullptr);
                 }).get());
    ASSERT_TRUE(s.space->ki_inner->wrap_constraints->add(k.get()));
    k = nullptr;  // the space holds it, and the queued BREAK holds it after its removal
    s.step(5);
    EXPECT_EQ(log, (std::vector<Heard>{{1, "BREAK"}}));
    EXPECT_EQ(inSpaceWhenHeard, std::vector<bool>{false});
    EXPECT_EQ(s.space->ki_inner->constraints.length, 0);
}

// Listeners and a joint entered through the engine's space instead of its public lists are held:
// dropped by their maker they still hear their events (ASan watches the reads). The joint is
// listed as its list holds it; the listeners are not in the space's listener view, which reads
// empty, so removing one there answers false and clear() leaves them: the engine's own way out
// and the space's end let go of them.
TEST(Listeners, EnteredThroughTheEngineSpaceTheyAreHeldButNotListed) {
    Scene s;
    auto groundT = make<CbType>();
    auto boxT = make<CbType>();
    auto restT = make<CbType>();
    auto jointT = make<CbType>();
    kite_impl::space::KI_Space* engine = s.space->ki_inner;
    s.box(0, 600, 400, 200, true, groundT.get());
    s.box(0, 389.5, 10, 10, false, boxT.get());
    s.box(200, 389.5, 10, 10, false, restT.get());  // asked by no pre-listener, it falls asleep
    auto record = std::make_unique<BreakingConstraint>();
    record->breakAt = 1;
    record->insert_cbtype(jointT->ki_inner);
    auto joint = make<kite::constraint::Constraint>(std::move(record));
    engine->addConstraint(joint->ki_inner);
    joint = nullptr;

    std::vector<std::string> heard;
    auto note = [&heard](const std::string& what) {
        if (std::find(heard.begin(), heard.end(), what) == heard.end()) heard.push_back(what);
    };
    std::vector<kite_impl::callbacks::KI_Listener*> records;
    {
        Ref<kite::callbacks::Listener> made[] = {
            make<InteractionListener>(CbEvent::get_BEGIN().get(), InteractionType::get_COLLISION().get(), boxT.get(),
                                      groundT.get(), [&](InteractionCallback*) { note("BEGIN"); }),
            make<PreListener>(InteractionType::get_COLLISION().get(), boxT.get(), groundT.get(),
                              [&](PreCallback*) -> Ref<PreFlag> {
                                  note("PRE");
                                  return PreFlag::get_ACCEPT_ONCE();
                              }),
            make<BodyListener>(CbEvent::get_SLEEP().get(), restT.get(), [&](BodyCallback*) { note("SLEEP"); }),
            make<kite::callbacks::ConstraintListener>(CbEvent::get_BREAK().get(), jointT.get(),
                                                      [&](kite::callbacks::ConstraintCallback*) { note("BREAK"); }),
        };
        for (auto& l : made) {
            engine->addListener(l->ki_inner);
            records.push_back(l->ki_inner);
        }
    }  // only the space holds them now
    EXPECT_EQ(s.space->get_listeners()->get_length(), 0);
    EXPECT_EQ(s.space->get_listeners()->toString(), "[]");
    EXPECT_EQ(s.space->get_constraints()->get_length(), 1);
    while (heard.size() < 4 && s.stepNo < 600) s.step();
    std::sort(heard.begin(), heard.end());
    EXPECT_EQ(heard, (std::vector<std::string>{"BEGIN", "BREAK", "PRE", "SLEEP"}));
    EXPECT_EQ(s.space->get_constraints()->get_length(), 0) << "the broken joint left through the list";

    // Out again: not through the view nor clear; the engine's own way does, and a listener entered
    // in another space leaves the first one, also when it was added through the first one's view.
    const Ref<kite::callbacks::Listener> kept[] = {records[0]->outer, records[1]->outer, records[2]->outer};
    EXPECT_FALSE(s.space->get_listeners()->remove(kept[0].get()));
    EXPECT_EQ(records[0]->space, engine);
    engine->remListener(records[1]);
    EXPECT_EQ(records[1]->space, nullptr);
    s.space->clear();
    EXPECT_EQ(s.space->get_listeners()->get_length(), 0);
    EXPECT_EQ(kept[2]->ki_inner->space, engine);
    auto second = make<kite::space::Space>();
    second->ki_inner->addListener(kept[2]->ki_inner);
    EXPECT_EQ(kept[2]->ki_inner->space, second->ki_inner);
    second->ki_inner->addListener(kept[2]->ki_inner);
    EXPECT_EQ(kept[2]->ki_inner->space, second->ki_inner) << "already in that space";
    s.listen(kept[1].get());
    EXPECT_EQ(s.space->get_listeners()->get_length(), 1);
    second->ki_inner->addListener(kept[1]->ki_inner);
    EXPECT_EQ(s.space->get_listeners()->get_length(), 0);
    EXPECT_EQ(kept[1]->ki_inner->space, second->ki_inner);
    EXPECT_EQ(second->get_listeners()->get_length(), 0);
    auto still = make<kite::constraint::Constraint>(std::make_unique<BreakingConstraint>());
    engine->addConstraint(still->ki_inner);
    EXPECT_EQ(s.space->get_constraints()->get_length(), 1);
    engine->remConstraint(still->ki_inner);
    EXPECT_EQ(s.space->get_constraints()->get_length(), 0);
    EXPECT_EQ(still->ki_inner->space, nullptr);
}

// A handler runs inside the step's queue drain: stepping the same space from there is refused
// with the mid-step error, the world is stepped once per outer call, and stepping works again
// once the outer step has returned. A pre-handler (inside the narrow phase) is refused alike.
TEST(Listeners, SteppingTheSpaceFromItsOwnHandlerIsRefused) {
    Scene s;
    auto groundT = make<CbType>();
    auto ballT = make<CbType>();
    s.box(0, 500, 400, 20, true, groundT.get());
    s.ball(0, 470, 10, ballT.get());
    std::vector<std::string> refusals;
    int handled = 0;
    auto tryStep = [&] {
        const double before = s.space->ki_inner->time;
        try {
            s.space->step(1.0 / 60);
            refusals.push_back("stepped");
        } catch (const runtime::Exception& e) {
            refusals.push_back(e.what());
        }
        EXPECT_EQ(s.space->ki_inner->time, before);
    };
    s.listen(make<InteractionListener>(CbEvent::get_BEGIN().get(), InteractionType::get_COLLISION().get(), ballT.get(),
                                       groundT.get(), [&](InteractionCallback*) {
                                           ++handled;
                                           tryStep();
                                       })
                 .get());
    s.listen(make<PreListener>(InteractionType::get_COLLISION().get(), ballT.get(), groundT.get(),
                               [&](PreCallback*) -> Ref<PreFlag> {
                                   tryStep();
                                   return PreFlag::get_ACCEPT();
                               })
                 .get());
    s.step(30);
    ASSERT_EQ(handled, 1);
    ASSERT_GE(refusals.size(), 2u);
    for (const std::string& r : refusals) EXPECT_EQ(r, "Space::step() cannot be called during a space step");
    EXPECT_NEAR(s.space->ki_inner->time, 30.0 / 60, 1e-12);
    s.space->get_listeners()->clear();
    EXPECT_NO_THROW(s.step());
}
