#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "kite/geom/Vec2.h"
#include "kite/geom/Vec3.h"
#include "kite_impl/geom/KI_Vec2.h"
#include "kite_impl/geom/KI_Vec3.h"
#include "kite_impl/util/KI_PubPool.h"
#include "runtime/Exception.h"

using kite::geom::Vec2;
using kite::geom::Vec3;
using kite_impl::geom::KI_Vec2;

namespace {

// An owner's hooks on a vector record, counting what the vector tells it.
struct HookCount {
    int validates = 0;
    int invalidates = 0;
    void validate() { ++validates; }
    void invalidate(KI_Vec2*) { ++invalidates; }
    void attach(Vec2* v) {
        v->ki_inner->_validate = kite_impl::util::KI_Hook<void()>::of<&HookCount::validate>(this);
        v->ki_inner->_invalidate = kite_impl::util::KI_Hook<void(KI_Vec2*)>::of<&HookCount::invalidate>(this);
    }
};

}  // namespace

TEST(Vec2, PrintedForms) {
    const double third = 1.0 / 3.0;
    struct Case {
        double x, y;
        const char* text;
    } cases[] = {
        {0, 0, "{ x: 0 y: 0 }"},
        {1, 0.5, "{ x: 1 y: 0.5 }"},
        {1e21, -2.5, "{ x: 1e+21 y: -2.5 }"},
        {third, 12.5, "{ x: 0.333333333333333 y: 12.5 }"},
        {-0.0, 123456789012345678.0, "{ x: -0 y: 1.23456789012346e+17 }"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(runtime::make<Vec2>(c.x, c.y)->toString(), c.text);
    }
    EXPECT_EQ(runtime::make<Vec3>()->toString(), "{ x: 0 y: 0 z: 0 }");
    EXPECT_EQ(runtime::make<Vec3>(1, 0.5, third)->toString(), "{ x: 1 y: 0.5 z: 0.333333333333333 }");
}

TEST(Vec2, PoolHandsBackTheLastDisposedHandle) {
    auto v = Vec2::get(5, 6);
    Vec2* raw = v.get();
    v->dispose();
    EXPECT_EQ(v->ki_inner, nullptr);
    auto again = Vec2::get(1, 2);
    EXPECT_EQ(again.get(), raw);
    EXPECT_EQ(again->toString(), "{ x: 1 y: 2 }");
    EXPECT_FALSE(again->isWeak());
    EXPECT_FALSE(again->ki_inner->_immutable);
    // Pool empty of it now: the next get is another handle.
    auto other = Vec2::get(1, 2);
    EXPECT_NE(other.get(), raw);
}

TEST(Vec2, UseAfterDisposeAndDoubleDisposeThrow) {
    auto v = Vec2::get(1, 1);
    v->dispose();
    EXPECT_THROW((void)v->get_x(), runtime::Exception);
    EXPECT_THROW(v->set_y(2), runtime::Exception);
    EXPECT_THROW(v->dispose(), runtime::Exception);
    auto again = Vec2::get();  // still handed out once, from the one pool entry
    EXPECT_EQ(again.get(), v.get());
    EXPECT_NE(Vec2::get().get(), v.get());

    auto w = Vec3::get(1, 2, 3);
    w->dispose();
    EXPECT_THROW((void)w->get_x(), runtime::Exception);
    EXPECT_THROW(w->dispose(), runtime::Exception);
    EXPECT_EQ(Vec3::get().get(), w.get());
}

TEST(Vec2, WeakArgumentIsConsumedBySubeq) {
    auto a = runtime::make<Vec2>(10, 20);
    auto arg = Vec2::get(3, 4, true);
    a->subeq(arg.get());
    EXPECT_EQ(a->toString(), "{ x: 7 y: 16 }");
    EXPECT_EQ(Vec2::get().get(), arg.get());
    auto strong = Vec2::get(1, 1);
    a->subeq(strong.get());
    EXPECT_EQ(strong->toString(), "{ x: 1 y: 1 }");  // not weak: left alone
}

TEST(Vec2, WritesTellTheOwnerOnlyOfChanges) {
    auto v = runtime::make<Vec2>(3, 4);
    HookCount h;
    h.attach(v.get());
    auto zero = runtime::make<Vec2>();
    v->subeq(zero.get());
    v->setxy(3, 4);
    v->set_x(3);
    EXPECT_EQ(h.invalidates, 0);
    EXPECT_EQ(v->lsq(), 25);
    EXPECT_EQ(v->get_length(), 5);
    const double nan = std::nan("");
    v->set_x(nan);
    v->set_x(nan);  // NaN never equals itself
    EXPECT_EQ(h.invalidates, 2);
    v->setxy(1, 0);
    h.invalidates = 0;
    const double before = h.validates;
    v->rotate(2 * 3.141592653589793);
    v->rotate(-4 * 3.141592653589793);
    EXPECT_EQ(h.invalidates, 0);
    EXPECT_EQ(h.validates, before);  // rotation reads the stored components directly
    v->rotate(3.141592653589793 / 2);
    EXPECT_EQ(h.invalidates, 1);
    EXPECT_EQ(v->toString(), "{ x: 6.12323399573677e-17 y: 1 }");
    v->set_angle(0);
    EXPECT_EQ(v->toString(), "{ x: 1 y: 0 }");
    v->ki_inner->_validate = nullptr;
    v->ki_inner->_invalidate = nullptr;
}

TEST(Vec3, GetResetsTheRecordItWasDisposedWith) {
    auto v = Vec3::get(0, 0, 0);
    int calls = 0;
    auto hook = [&calls] { ++calls; };
    v->ki_inner->_validate = hook;
    v->ki_inner->immutable = true;
    v->dispose();
    auto w = Vec3::get(1, 2, 3);
    ASSERT_EQ(w.get(), v.get());
    EXPECT_EQ(w->ki_inner->_validate, nullptr);
    EXPECT_FALSE(w->ki_inner->immutable);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(w->setxyz(4, 5, 6)->toString(), "{ x: 4 y: 5 z: 6 }");
}
