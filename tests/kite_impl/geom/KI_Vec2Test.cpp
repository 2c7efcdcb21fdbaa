#include "kite_impl/geom/KI_Vec2.h"

#include <gtest/gtest.h>

#include "KiteHooks.h"

#include <string>
#include <vector>

#include "kite/geom/Vec2.h"
#include "kite/geom/Vec3.h"
#include "kite_impl/geom/KI_Vec3.h"
#include "kite_impl/util/KI_PubPool.h"

using kite::geom::Vec2;
using kite::geom::Vec3;
using kite_impl::geom::KI_Vec2;
using kite_impl::util::KI_PubPool;

namespace {

// A ring head with elements named by their x: 1, 2, 3 ... from the front.
struct Ring {
    KI_Vec2 head;
    std::vector<KI_Vec2*> elts;
    explicit Ring(int n) {
        for (int i = n; i >= 1; --i) elts.insert(elts.begin(), head.add(KI_Vec2::get(i, 0, false)));
        head.modified = head.pushmod = false;
    }
    ~Ring() {
        for (KI_Vec2* v = head.next; v;) {
            KI_Vec2* nx = v->next;
            KI_Vec2::free(v);
            v = nx;
        }
    }
    std::string xs() const {
        std::string s;
        for (KI_Vec2* v = head.next; v; v = v->next) s += std::to_string(int(v->x));
        return s;
    }
};

}  // namespace

TEST(KI_Vec2, PoolGetFreeAndDoubleFree) {
    kitetest::Hooks hooks;
    KI_Vec2* v = KI_Vec2::get(1, 2, true);
    v->weak = true;
    v->_validate = hooks([] {});
    KI_Vec2::free(v);
    EXPECT_EQ(v->_validate, nullptr);
    EXPECT_THROW(KI_Vec2::free(v), runtime::Exception);
    KI_Vec2* again = KI_Vec2::get(3, 4, false);
    EXPECT_EQ(again, v);
    EXPECT_FALSE(again->weak);
    EXPECT_FALSE(again->_immutable);
    EXPECT_EQ(again->toString(), "{ x: 3 y: 4 }");
    KI_Vec2::free(again);
}

TEST(KI_Vec2, ViewsHooksAndRelease) {
    kitetest::Hooks hooks;
    auto view = runtime::make<Vec2>(1.5, -2);
    KI_Vec2* r = view->ki_inner;
    EXPECT_EQ(r->outer, view.get());
    int validates = 0;
    std::vector<KI_Vec2*> invalidated;
    r->_validate = hooks([&] { ++validates; });
    r->_invalidate = hooks([&](KI_Vec2* rec) { invalidated.push_back(rec); });
    EXPECT_EQ(view->get_x(), 1.5);
    EXPECT_EQ(view->toString(), "{ x: 1.5 y: -2 }");
    EXPECT_EQ(validates, 2);
    view->set_y(7);
    EXPECT_EQ(invalidated, std::vector<KI_Vec2*>{r});
    KI_Vec2::free(r);  // the engine takes the record back: the view loses it
    EXPECT_EQ(view->ki_inner, nullptr);
    EXPECT_EQ(r->outer, nullptr);
    EXPECT_THROW((void)view->get_x(), runtime::Exception);

    // A record without a view gets one on demand, and the vector's own fresh record goes back.
    // The record keeps that one view: reads after the caller dropped it hand out the same object.
    KI_Vec2* rec = KI_Vec2::get(5, 6, false);
    auto w = rec->wrapper();
    EXPECT_EQ(w->ki_inner, rec);
    EXPECT_EQ(rec->wrapper().get(), w.get());
    EXPECT_EQ(KI_Vec2::ki_pool->outer, nullptr);
    Vec2* first = w.get();
    w = nullptr;
    EXPECT_EQ(rec->outer, first);
    EXPECT_EQ(rec->wrapper().get(), first);
    EXPECT_FALSE(rec->ki_pooled);
    KI_Vec2::free(rec);  // drops the kept view, which leaves the (pooled) record alone
    EXPECT_TRUE(rec->ki_pooled);
    EXPECT_EQ(rec->outer, nullptr);
}

TEST(KI_Vec2, RingOperations) {
    Ring r(3);
    EXPECT_EQ(r.xs(), "123");
    EXPECT_EQ(r.head.iterator_at(-1), r.elts[0]);
    EXPECT_EQ(r.head.iterator_at(2), r.elts[2]);
    EXPECT_EQ(r.head.iterator_at(3), nullptr);
    KI_Vec2* four = KI_Vec2::get(4, 0, false);
    EXPECT_EQ(r.head.insert(r.elts[2], four), four);
    EXPECT_TRUE(four->_inuse);
    EXPECT_TRUE(r.head.pushmod);
    EXPECT_EQ(r.head.length, 4);
    r.head.modified = r.head.pushmod = false;
    EXPECT_EQ(r.head.erase(r.elts[2]), nullptr);  // the last one
    EXPECT_FALSE(four->_inuse);
    EXPECT_EQ(r.head.erase(nullptr), r.elts[1]);
    KI_Vec2::free(four);
    KI_Vec2::free(r.elts[0]);
    EXPECT_EQ(r.xs(), "23");
    r.head.reverse();
    EXPECT_EQ(r.xs(), "32");
    EXPECT_EQ(r.head.length, 2);
    Ring empty(0);
    empty.head.reverse();
    EXPECT_TRUE(empty.head.modified && empty.head.pushmod);
    EXPECT_THROW((void)empty.head.erase(nullptr), runtime::Exception);
}

TEST(KI_PubPool, VectorsAreRecycledLastInFirstOut) {
    kitetest::Hooks hooks;
    auto a = Vec2::get(1, 2);
    auto b = Vec2::get(3, 4, true);
    EXPECT_TRUE(b->ki_inner->weak);
    EXPECT_EQ(a->ki_pool, nullptr);
    a->dispose();
    b->dispose();
    EXPECT_EQ(a->ki_inner, nullptr);  // a pooled vector has no record
    EXPECT_EQ(KI_PubPool::poolVec2, b.get());
    EXPECT_THROW(b->dispose(), runtime::Exception);
    Vec2* pa = a.get();
    Vec2* pb = b.get();
    a = nullptr;
    b = nullptr;  // the pool keeps them alive
    auto first = Vec2::get(5, 6);
    auto second = Vec2::get(7, 8);
    EXPECT_EQ(first.get(), pb);
    EXPECT_EQ(second.get(), pa);
    EXPECT_EQ(first->ki_pool, nullptr);
    EXPECT_EQ(first->get_x(), 5);
    EXPECT_FALSE(first->ki_inner->weak);
    EXPECT_EQ(first->ki_inner->outer, first.get());

    auto v3 = Vec3::get(1, 2, 3);
    v3->ki_inner->immutable = true;
    int validates = 0;
    v3->ki_inner->_validate = hooks([&] { ++validates; });
    auto* rec = v3->ki_inner;
    v3->dispose();
    EXPECT_EQ(v3->ki_inner, rec);  // keeps its record while pooled
    Vec3* p3 = v3.get();
    v3 = nullptr;
    auto again = Vec3::get(4, 5, 6);
    EXPECT_EQ(again.get(), p3);
    EXPECT_FALSE(again->ki_inner->immutable);
    EXPECT_EQ(again->ki_inner->_validate, nullptr);
    EXPECT_EQ(validates, 0);
    EXPECT_EQ(again->get_z(), 6);
}
