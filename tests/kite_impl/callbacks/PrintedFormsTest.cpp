// Printed forms and the callback enumerations' numbers; classes reached by name.
#include <gtest/gtest.h>

#include <numbers>

#include "KiteWorld.h"
#include "kite/callbacks/CbEvent.h"
#include "kite/callbacks/CbType.h"
#include "kite/callbacks/CbTypeList.h"
#include "kite/callbacks/InteractionType.h"
#include "kite/callbacks/Listener.h"
#include "kite/callbacks/ListenerList.h"
#include "kite/callbacks/ListenerType.h"
#include "kite/callbacks/OptionType.h"
#include "kite/shape/Edge.h"
#include "kite/shape/EdgeList.h"
#include "kite_impl/callbacks/KI_Listener.h"
#include "kite_impl/shape/KI_Edge.h"
#include "runtime/ClassInfo.h"

using kite::callbacks::CbEvent;
using kite::callbacks::InteractionType;
using kite::callbacks::ListenerType;

TEST(CallbackEnums, NumbersBothWays) {
    struct Case {
        runtime::Ref<CbEvent> e;
        int32_t body, con, inter;
    };
    const Case cases[] = {
        {CbEvent::get_BEGIN(), -1, -1, 0}, {CbEvent::get_END(), -1, -1, 1},   {CbEvent::get_WAKE(), 2, 2, -1},
        {CbEvent::get_SLEEP(), 3, 3, -1},  {CbEvent::get_BREAK(), -1, 4, -1}, {CbEvent::get_ONGOING(), -1, -1, 6},
        {CbEvent::get_PRE(), -1, -1, -1},  {runtime::make<CbEvent>(), -1, -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.e->toString());
        EXPECT_EQ(CbEvent::ki_bodyEvent(c.e.get()), c.body);
        EXPECT_EQ(CbEvent::ki_constraintEvent(c.e.get()), c.con);
        EXPECT_EQ(CbEvent::ki_interactionEvent(c.e.get()), c.inter);
    }
    EXPECT_EQ(CbEvent::ki_fromNumber(6), CbEvent::get_ONGOING());
    EXPECT_EQ(CbEvent::ki_fromNumber(7), nullptr);
    EXPECT_EQ(runtime::make<CbEvent>()->toString(), "");
    for (int32_t n : {1, 2, 4, 7}) EXPECT_EQ(InteractionType::ki_toNumber(InteractionType::ki_fromNumber(n).get()), n);
    EXPECT_EQ(InteractionType::ki_fromNumber(3), nullptr);
    EXPECT_EQ(InteractionType::ki_toNumber(runtime::make<InteractionType>().get()), 7);
    EXPECT_EQ(ListenerType::ki_fromNumber(3), ListenerType::get_PRE());
    EXPECT_EQ(ListenerType::ki_fromNumber(0)->toString(), "BODY");
}

TEST(PrintedForms, TypeListsOptionTypesAndEdges) {
    auto user = runtime::make<kite::callbacks::CbType>();
    auto o = runtime::make<kite::callbacks::OptionType>(kite::callbacks::CbType::get_ANY_BODY());
    o->including(user);
    EXPECT_EQ(o->toString(), "@{[ANY_BODY," + user->toString() + "] excluding []}");
    EXPECT_EQ(o->get_excludes()->toString(), "[]");

    auto s = kitetest::polygon({{0, 0}, {2, 0}});
    auto* e = s->ki_inner_zn->edges.head->elt;
    auto view = e->wrapper();
    EXPECT_EQ(view->toString(), "{ localNormal : { x: -0 y: -1 } }");
    auto b = kitetest::body();
    b->ki_inner->rot = std::numbers::pi / 2;
    b->ki_inner->zip_axis = true;
    (void)b->get_shapes()->push(s.get());
    const std::string withBody = view->toString();
    EXPECT_EQ(withBody.substr(0, withBody.find(" worldNormal")), "{ localNormal : { x: -0 y: -1 }");
    EXPECT_NE(withBody.find("worldNormal : { x: 1 y: -6.12323399573677e-17 }"), std::string::npos) << withBody;
    (void)b->get_shapes()->remove(s.get());
    s = nullptr;  // the edge goes back to its pool, its view with it
    EXPECT_EQ(view->toString(), "Edge(object-pooled)");
}

TEST(PhysicsClasses, ListsReachedByName) {
    for (const char* name : {"kite.shape.EdgeList", "kite.dynamics.InteractionGroupList", "kite.callbacks.CbTypeList"}) {
        SCOPED_TRACE(name);
        const runtime::ClassInfo* info = runtime::ClassInfo::forName(name);
        ASSERT_NE(info, nullptr);
        auto list = info->create();
        ASSERT_NE(list, nullptr);
        const runtime::Value toString = info->method(*list, "toString");
        ASSERT_NE(toString.asFunction(), nullptr);
        EXPECT_EQ((*toString.asFunction())({}).asString(), "[]");
    }
}

namespace {
// A public listener over a record made here, as the listener kinds' constructors will link it.
struct HeldListener {
    std::unique_ptr<kite_impl::callbacks::KI_Listener> rec;
    runtime::Ref<kite::callbacks::Listener> pub = runtime::make<kite::callbacks::Listener>();
    explicit HeldListener(std::unique_ptr<kite_impl::callbacks::KI_Listener> r) : rec(std::move(r)) {
        pub->ki_inner = rec.get();
        rec->outer = pub.get();
    }
};
}  // namespace

TEST(Listener, PrintedFormsAndTheSpacesEmptyView) {
    using namespace kite_impl::callbacks;
    auto opt = runtime::make<kite::callbacks::OptionType>(kite::callbacks::CbType::get_ANY_BODY());
    auto body = std::make_unique<KI_BodyListener>();
    body->event = 2;
    body->options = opt->ki_inner;
    auto bad = std::make_unique<KI_ConstraintListener>();
    bad->event = -1;
    bad->options = opt->ki_inner;
    auto inter = std::make_unique<KI_InteractionListener>();
    inter->event = 6;
    inter->options1 = inter->options2 = opt->ki_inner;
    inter->precedence = 3;
    auto pre = std::make_unique<KI_InteractionListener>(3);
    pre->itype = 4;
    pre->options1 = pre->options2 = opt->ki_inner;
    EXPECT_EQ(inter->id, body->id + 2);  // one counter for every kind
    HeldListener b(std::move(body)), k(std::move(bad)), i(std::move(inter)), p(std::move(pre));
    const std::string O = "@{[ANY_BODY] excluding []}";
    EXPECT_EQ(b.pub->toString(), "BodyListener{WAKE::" + O + "}");
    EXPECT_EQ(k.pub->toString(), "ConstraintListener{null::" + O + "}");
    EXPECT_EQ(i.pub->toString(), "InteractionListener{ONGOING#ALL::" + O + ":" + O + "} precedence=3");
    EXPECT_EQ(p.pub->toString(), "PreListener{FLUID::" + O + ":" + O + "} precedence=0");

    kitetest::World w;
    auto view = w->wrap_listeners;
    EXPECT_TRUE(view->ki_inner->adder(b.pub.get()));
    EXPECT_EQ(b.rec->space, w.space.get());
    EXPECT_FALSE(view->ki_inner->adder(b.pub.get()));  // already in this space
    EXPECT_EQ(view->get_length(), 0);
    EXPECT_EQ(view->toString(), "[]");
    EXPECT_FALSE(view->remove(b.pub.get()));  // not in the list: no hook, it stays in its space
    EXPECT_EQ(b.rec->space, w.space.get());
    w->remListener(b.rec.get());
    EXPECT_EQ(b.rec->space, nullptr);
}
