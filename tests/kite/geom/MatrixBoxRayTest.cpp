#include <gtest/gtest.h>

#include <cmath>

#include "kite/Config.h"
#include "kite/geom/AABB.h"
#include "kite/geom/Mat23.h"
#include "kite/geom/MatMN.h"
#include "kite/geom/Ray.h"
#include "kite/geom/RayResult.h"
#include "kite/geom/Vec2.h"
#include "kite/geom/Winding.h"
#include "kite_impl/geom/KI_AABB.h"
#include "kite_impl/geom/KI_ConvexRayResult.h"
#include "kite_impl/geom/KI_Mat23.h"
#include "kite_impl/geom/KI_Ray.h"
#include "kite_impl/geom/KI_Vec2.h"
#include "KiteWorld.h"

using kite::geom::AABB;
using kite::geom::Mat23;
using kite::geom::Vec2;

TEST(Mat23, SingularAndEquiorthogonalTable) {
    const double c3 = 2 * std::cos(0.3), s3 = 2 * std::sin(0.3);
    struct Case {
        const char* name;
        double a, b, c, d;
        bool singular, equi;
    } cases[] = {
        {"identity", 1, 0, 0, 1, false, true},
        {"quarter turn", 0, -1, 1, 0, false, true},
        {"rotation 0.3 scaled by 2", c3, -s3, s3, c3, false, true},
        {"reflection", -1, 0, 0, 1, false, true},
        {"non-uniform scale", 2, 0, 0, 1, false, false},
        {"ill-conditioned", 100000, 0, 0, 0.0001, true, false},
        {"nearly flat", 1, 0, 0, 1e-9, true, false},
        {"all zero", 0, 0, 0, 0, false, true},
        {"NaN", std::nan(""), 0, 0, 1, false, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        auto m = runtime::make<Mat23>(k.a, k.b, k.c, k.d);
        EXPECT_EQ(m->singular(), k.singular);
        EXPECT_EQ(m->equiorthogonal(), k.equi);
    }
    // The threshold is read at the call.
    auto m = runtime::make<Mat23>(2, 0, 0, 1);
    const double saved = kite::Config::illConditionedThreshold;
    kite::Config::illConditionedThreshold = 1;
    EXPECT_TRUE(m->singular());
    kite::Config::illConditionedThreshold = saved;
    EXPECT_FALSE(m->singular());
}

TEST(Mat23, PrintedFormsAndWritesReported) {
    EXPECT_EQ(runtime::make<Mat23>()->toString(), "{ a: 1 b: 0 c: 0 d: 1 tx: 0 ty: 0 }");
    auto m = runtime::make<Mat23>(0.5, -1, 2, 1e21, 3, 1.0 / 3);
    EXPECT_EQ(m->toString(), "{ a: 0.5 b: -1 c: 2 d: 1e+21 tx: 3 ty: 0.333333333333333 }");
    int writes = 0;
    auto hook = [&writes] { ++writes; };
    m->ki_inner->_invalidate = hook;
    m->set_tx(3);  // every write is reported, equal or not
    m->set_a(1);
    EXPECT_EQ(writes, 2);
    m->ki_inner->_invalidate = nullptr;
    EXPECT_EQ(runtime::make<kite::geom::MatMN>(2, 2)->toString(), "{ 0 0 ; 0 0 }");
    EXPECT_EQ(runtime::make<kite::geom::MatMN>(0, 0)->toString(), "{ }");
    EXPECT_EQ(runtime::make<kite::geom::MatMN>(1, 3)->toString(), "{ 0 0 0 }");
}

TEST(AABB, MovesKeepTheSizeAndCornersFollow) {
    EXPECT_EQ(runtime::make<AABB>()->toString(), "{ x: 0 y: 0 w: 0 h: 0 }");
    EXPECT_EQ(runtime::make<AABB>(0, 0, -4, 1)->toString(), "{ x: 0 y: 0 w: -4 h: 1 }");
    auto box = runtime::make<AABB>(10, 20, 30, 40);
    EXPECT_EQ(box->toString(), "{ x: 10 y: 20 w: 30 h: 40 }");
    int validates = 0, invalidates = 0;
    auto val = [&validates] { ++validates; };
    auto inv = [&invalidates](kite_impl::geom::KI_AABB*) { ++invalidates; };
    box->ki_inner->_validate = val;
    box->ki_inner->_invalidate = inv;
    box->set_x(10);
    EXPECT_EQ(validates, 2);
    EXPECT_EQ(invalidates, 0);
    auto min = box->get_min();
    EXPECT_EQ(box->get_min().get(), min.get());
    box->set_x(5);
    box->set_y(-1);
    EXPECT_EQ(invalidates, 2);
    EXPECT_EQ(box->ki_inner->maxx, 35);
    EXPECT_EQ(min->get_x(), 5);
    EXPECT_EQ(min->get_y(), -1);
    box->get_max()->set_x(100);  // a mutable box's corner moves through its view
    EXPECT_EQ(box->ki_inner->maxx, 100);
    EXPECT_EQ(invalidates, 3);
    box->ki_inner->_validate = nullptr;
    box->ki_inner->_invalidate = nullptr;
}

TEST(Ray, CopiesAndConsumesItsArguments) {
    auto o = Vec2::get(1, 2, true);
    auto d = Vec2::get(3, 4, true);
    auto ray = runtime::make<kite::geom::Ray>(o.get(), d.get());
    EXPECT_EQ(o->ki_inner, nullptr);
    EXPECT_EQ(d->ki_inner, nullptr);
    EXPECT_EQ(ray->get_origin()->toString(), "{ x: 1 y: 2 }");
    EXPECT_EQ(ray->get_direction()->toString(), "{ x: 3 y: 4 }");
    EXPECT_EQ(ray->ki_inner->originx, 1);
    EXPECT_EQ(ray->ki_inner->diry, 4);
    EXPECT_TRUE(std::isinf(ray->ki_inner->maxdist));
    EXPECT_TRUE(ray->ki_inner->zip_dir);
    auto strong = runtime::make<Vec2>(0, 0);
    auto kept = runtime::make<kite::geom::Ray>(strong.get(), strong.get());
    EXPECT_EQ(strong->toString(), "{ x: 0 y: 0 }");
    EXPECT_NE(kept->get_origin().get(), strong.get());
}

TEST(RayResult, PrintsAndIsRecycledWithItsRecord) {
    auto c = kitetest::circle(2);
    auto hit = kite_impl::geom::KI_ConvexRayResult::getRay(Vec2::get(0, -1), 12.5, false, c.get());
    EXPECT_EQ(hit->toString(), "{ shape: Circle#" + std::to_string(c->get_id()) + " distance: 12.5 ?inner: false }");
    kite::geom::RayResult* raw = hit.get();
    hit->dispose();
    EXPECT_THROW(hit->dispose(), runtime::Exception);
    hit = nullptr;
    auto next = kite_impl::geom::KI_ConvexRayResult::getRay(Vec2::get(1, 0), 3, true, c.get());
    EXPECT_EQ(next.get(), raw);
    EXPECT_EQ(next->get_normal()->toString(), "{ x: 1 y: 0 }");
    next->dispose();
    EXPECT_EQ(kite::geom::Winding::get_CLOCKWISE()->toString(), "CLOCKWISE");
}
