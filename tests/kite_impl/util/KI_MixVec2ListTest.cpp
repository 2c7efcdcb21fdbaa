#include "kite_impl/util/KI_MixVec2List.h"

#include <gtest/gtest.h>

#include "KiteHooks.h"

#include <string>
#include <vector>

#include "kite/geom/Vec2.h"
#include "kite_impl/geom/KI_Vec2.h"
#include "kite_impl/util/KI_Vec2List.h"

using kite::geom::Vec2;
using kite_impl::geom::KI_Vec2;
using kite_impl::util::KI_MixVec2List;

namespace {

// A polygon-like owner: a vertex ring with x = 1, 2, 3 ... and the mixed list over it.
struct Poly {
    KI_Vec2 head;
    runtime::Ref<KI_MixVec2List> view;
    explicit Poly(int n) {
        for (int i = n; i >= 1; --i) head.add(KI_Vec2::get(i, 0, false));
        head.length = 99;  // the view counts the ring itself
        head.modified = false;
        view = KI_MixVec2List::get(&head);
    }
    ~Poly() {
        view = nullptr;
        for (KI_Vec2* v = head.next; v;) {
            KI_Vec2* nx = v->next;
            KI_Vec2::free(v);
            v = nx;
        }
    }
    std::string xs() {
        std::string s;
        for (int i = 0; i < view->ki_gl(); ++i) s += std::to_string(int(view->at(i)->get_x()));
        return s;
    }
};

}  // namespace

TEST(KI_MixVec2List, ReadsTheRingInPlace) {
    Poly p(3);
    EXPECT_EQ(p.view->ki_gl(), 3);
    EXPECT_FALSE(p.view->empty());
    EXPECT_TRUE(Poly(0).view->empty());
    EXPECT_FALSE(p.view->ki_inner->immutable);

    KI_Vec2* pool = KI_Vec2::ki_pool;
    auto first = p.view->at(0);
    EXPECT_EQ(first->ki_inner, p.head.next);
    EXPECT_EQ(p.view->at(0).get(), first.get());
    if (pool) {
        EXPECT_EQ(KI_Vec2::ki_pool, pool);  // the view's own fresh record went straight back
    }

    (void)p.view->at(2);
    EXPECT_EQ(p.view->at_index, 2);
    (void)p.view->at(1);  // below the cursor: restarts from the first element
    EXPECT_EQ(p.view->at_ite, p.head.next->next);
    p.view->ki_inner->reverse_flag = true;
    EXPECT_EQ(p.xs(), "321");
    EXPECT_THROW((void)p.view->at(3), runtime::Exception);
    EXPECT_EQ(p.view->toString(), "[{ x: 3 y: 0 },{ x: 2 y: 0 },{ x: 1 y: 0 }]");
}

TEST(KI_MixVec2List, PushAppendsInViewOrderWithHooks) {
    kitetest::Hooks hooks;
    struct Case {
        bool reverse;
        int initial;
        const char* ring;  // ring order from the head after pushing 7
    };
    const Case cases[] = {{false, 2, "127"}, {true, 2, "712"}, {false, 0, "7"}, {true, 0, "7"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.reverse) + " " + std::to_string(c.initial));
        Poly p(c.initial);
        auto& rec = *p.view->ki_inner;
        rec.reverse_flag = c.reverse;
        std::vector<std::string> calls;
        rec._validate = hooks([&] { calls.push_back("validate"); });
        rec._invalidate = hooks([&](kite_impl::util::KI_Vec2List*) { calls.push_back("invalidate"); });
        rec.post_adder = hooks([&](Vec2* v) { calls.push_back("post " + std::to_string(int(v->get_x()))); });
        (void)p.view->ki_gl();
        auto v = runtime::make<Vec2>(7, 0);
        EXPECT_TRUE(p.view->push(v.get()));
        std::string ring;
        for (KI_Vec2* e = p.head.next; e; e = e->next) ring += std::to_string(int(e->x));
        EXPECT_EQ(ring, c.ring);
        EXPECT_EQ(p.view->at(c.initial).get(), v.get());
        EXPECT_EQ(calls, (std::vector<std::string>{"validate", "invalidate", "post 7", "validate"}));
        v = nullptr;  // the ring keeps the pushed record
        EXPECT_EQ(p.view->ki_gl(), c.initial + 1);
    }
}

TEST(KI_MixVec2List, RefusedPushAndCacheDrops) {
    kitetest::Hooks hooks;
    Poly p(3);
    auto& rec = *p.view->ki_inner;
    int invalidates = 0;
    rec._invalidate = hooks([&](kite_impl::util::KI_Vec2List*) { ++invalidates; });
    rec.adder = hooks([](Vec2*) { return false; });
    auto v = runtime::make<Vec2>(9, 0);
    EXPECT_FALSE(p.view->push(v.get()));
    EXPECT_EQ(invalidates, 0);
    EXPECT_EQ(p.head.next->next->next->next, nullptr);
    EXPECT_THROW(p.view->push(nullptr), runtime::Exception);

    // While the ring's modified flag stays raised, every read recounts and restarts.
    (void)p.view->at(2);
    p.head.modified = true;
    (void)p.view->at(2);
    EXPECT_EQ(p.view->at_index, 2);
    EXPECT_TRUE(p.view->zip_length == false);
    p.head.modified = false;
    (void)p.view->at(1);
    (void)p.view->at(2);  // continues one step from the cursor
    EXPECT_EQ(p.view->at_ite, p.head.next->next->next);
}

// A push reads no element: the owner is not asked to validate until the next read. Pushes land last
// in the view's order whether the reads before them stopped at the start or the end of the list,
// and after a hook changed the ring behind the list's back.
TEST(KI_MixVec2List, PushesLandLastWithoutValidating) {
    kitetest::Hooks hooks;
    for (bool reverse : {false, true}) {
        SCOPED_TRACE(reverse);
        Poly p(2);
        auto& rec = *p.view->ki_inner;
        rec.reverse_flag = reverse;
        int validates = 0;
        bool addBehind = false;
        rec._validate = hooks([&] { ++validates; });
        rec.post_adder = hooks([&](Vec2*) {
            if (!addBehind) return;
            addBehind = false;
            // At the far end of the ring from the pushes.
            KI_Vec2* extra = KI_Vec2::get(9, 0, false);
            KI_Vec2* last = nullptr;
            for (KI_Vec2* e = p.head.next; e; e = e->next) last = e;
            if (reverse)
                p.head.insert(last, extra);
            else
                p.head.add(extra);
        });
        std::vector<runtime::Ref<Vec2>> pushed;
        for (int x = 3; x <= 7; ++x) {
            SCOPED_TRACE(x);
            const int32_t before = p.view->ki_gl();
            (void)p.view->at(x % 2 == 0 ? 0 : before - 1);
            rec.invalidate();
            validates = 0;
            addBehind = x == 5;
            pushed.push_back(runtime::make<Vec2>(x, 0));
            ASSERT_TRUE(p.view->push(pushed.back().get()));
            EXPECT_EQ(validates, 0);
            const int32_t after = p.view->ki_gl();
            EXPECT_EQ(validates, 1);
            EXPECT_EQ(after, before + (x == 5 ? 2 : 1));
            EXPECT_EQ(p.view->at(after - 1).get(), pushed.back().get());
        }
        std::string ring;
        for (KI_Vec2* e = p.head.next; e; e = e->next) ring += std::to_string(int(e->x));
        EXPECT_EQ(ring, reverse ? "7654312" "9" : "9" "1234567");
    }
}
