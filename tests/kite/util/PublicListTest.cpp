#include <gtest/gtest.h>

#include <cstdint>

#include "KiteWorld.h"
#include "kite/geom/Vec2.h"
#include "kite/geom/Vec2Iterator.h"
#include "kite/geom/Vec2List.h"
#include "kite/phys/BodyList.h"
#include "kite_impl/geom/KI_Vec2.h"
#include "runtime/Exception.h"

using kite::geom::Vec2;
using kite::geom::Vec2List;
using runtime::make;

namespace {

runtime::Ref<Vec2List> listOf(std::initializer_list<double> xs) {
    auto l = make<Vec2List>();
    for (double x : xs) (void)l->push(Vec2::get(x, 0).get());
    return l;
}

std::string xs(Vec2List* l) {
    std::string s;
    auto it = l->iterator();
    while (it->hasNext()) s += runtime::formatFloat(it->next()->get_x()) + " ";
    return s;
}

}  // namespace

TEST(PublicList, InsertionOrders) {
    struct Case {
        const char* name;
        bool reversed;
        const char* op;
        const char* order;
    } cases[] = {
        {"push appends", false, "push", "1 2 3 "},
        {"unshift prepends", false, "unshift", "3 2 1 "},
        {"add takes the head", false, "add", "3 2 1 "},
        {"reversed push", true, "push", "1 2 3 "},
        {"reversed unshift", true, "unshift", "3 2 1 "},
        {"reversed add takes the head", true, "add", "1 2 3 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto l = make<Vec2List>();
        l->ki_inner->reverse_flag = c.reversed;
        for (double x : {1.0, 2.0, 3.0}) {
            auto v = Vec2::get(x, 0);
            const std::string op = c.op;
            (void)(op == "push" ? l->push(v.get()) : op == "unshift" ? l->unshift(v.get()) : l->add(v.get()));
        }
        EXPECT_EQ(xs(l.get()), c.order);
    }
}

TEST(PublicList, MisuseThrowsInsteadOfReadingNull) {
    auto l = listOf({1, 2});
    EXPECT_THROW((void)l->at(2), runtime::Exception);
    EXPECT_THROW((void)l->at(-1), runtime::Exception);
    (void)l->pop();
    (void)l->shift();
    EXPECT_THROW((void)l->pop(), runtime::Exception);
    EXPECT_THROW((void)l->shift(), runtime::Exception);
    EXPECT_EQ(l->toString(), "[]");

    auto it = listOf({1})->iterator();
    EXPECT_TRUE(it->hasNext());
    (void)it->next();
    EXPECT_FALSE(it->hasNext());  // back in the pool
    EXPECT_THROW((void)it->hasNext(), runtime::Exception);
    EXPECT_THROW((void)it->next(), runtime::Exception);
    // The pool hands the finished iterator out again, to any list of the class.
    EXPECT_EQ(listOf({5})->iterator().get(), it.get());

    // An index written at the int's limit steps on as the int wraps, and reads past the end.
    auto at = listOf({1})->iterator();
    at->ki_i = INT32_MAX;
    EXPECT_THROW((void)at->next(), runtime::Exception);
    EXPECT_EQ(at->ki_i, INT32_MIN);
}

TEST(PublicList, WalkByIndexOverALiveList) {
    auto l = listOf({1, 2, 3});
    auto it = l->iterator();
    std::string seen;
    bool inserted = false;
    while (it->hasNext()) {
        auto v = it->next();
        seen += runtime::formatFloat(v->get_x()) + " ";
        if (v->get_x() == 1) (void)l->push(Vec2::get(4, 0).get());  // ahead of the walk: visited
        if (v->get_x() == 2 && !inserted) {
            inserted = true;
            (void)l->unshift(Vec2::get(0, 0).get());  // behind it: 2 is handed out again
        }
    }
    EXPECT_EQ(seen, "1 2 2 3 4 ");
}

TEST(PublicList, PushBuildKeepsItsTailAcrossValidation) {
    auto l = make<Vec2List>();
    auto* r = l->ki_inner;
    for (int i = 0; i < 5; ++i) {
        (void)l->push(Vec2::get(i, 0).get());
        r->valmod();
        ASSERT_NE(r->push_ite, nullptr) << i;  // no walk from the head at the next push
        EXPECT_EQ(r->push_ite->next, nullptr);
        EXPECT_EQ(r->push_ite->elt->x, i);
    }
    EXPECT_EQ(l->get_length(), 5);
    // A head removal leaves the tail valid; removing the tail drops it.
    (void)l->shift();
    r->valmod();
    EXPECT_NE(r->push_ite, nullptr);
    (void)l->pop();
    r->valmod();
    EXPECT_EQ(r->push_ite, nullptr);
    (void)l->push(Vec2::get(9, 0).get());
    EXPECT_EQ(xs(l.get()), "1 2 3 9 ");
}

TEST(PublicList, PrintedForms) {
    EXPECT_EQ(make<Vec2List>()->toString(), "[]");
    EXPECT_EQ(listOf({1, 0.5})->toString(), "[{ x: 1 y: 0 },{ x: 0.5 y: 0 }]");
    auto bodies = make<kite::phys::BodyList>();
    auto a = kitetest::body();
    auto b = kitetest::body(kite::phys::BodyType::get_STATIC());
    (void)bodies->push(a.get());
    (void)bodies->push(b.get());
    EXPECT_EQ(bodies->toString(), "[" + a->toString() + "," + b->toString() + "]");
}
