#include "kite_impl/geom/KI_GeomVert.h"

#include <gtest/gtest.h>

#include "GeomRings.h"
#include "kite/geom/Vec2.h"

using kite_impl::geom::KI_GeomVert;

TEST(KI_GeomVertTest, RingLinksAndOrientation) {
    KI_GeomVert* r = nullptr;
    KI_GeomVert::append(r, KI_GeomVert::get(0, 0));
    EXPECT_EQ(r->next, r);
    EXPECT_EQ(r->prev, r);
    EXPECT_EQ(KI_GeomVert::signedArea(r), 0.0);
    for (auto [x, y] : geomtest::Pts{{1, 0}, {1, 1}, {0, 1}}) KI_GeomVert::append(r, KI_GeomVert::get(x, y));
    // Appending leaves the last vertex designated; the walk then starts with it.
    EXPECT_EQ(geomtest::points(r), (geomtest::Pts{{0, 1}, {0, 0}, {1, 0}, {1, 1}}));
    EXPECT_EQ(KI_GeomVert::signedArea(r), 1.0);
    geomtest::freeRing(r);

    KI_GeomVert* q = nullptr;
    for (auto [x, y] : geomtest::Pts{{0, 0}, {1, 0}, {1, 1}, {0, 1}})
        KI_GeomVert::insertBefore(q, KI_GeomVert::get(x, y));
    EXPECT_EQ(KI_GeomVert::signedArea(q), -1.0);
    for (KI_GeomVert* v = q->next; v != q; v = v->next) EXPECT_EQ(v->next->prev, v);
    geomtest::freeRing(q);
}

TEST(KI_GeomVertTest, PoolReusesTheFreedVertexAndReleasesItsView) {
    KI_GeomVert* v = KI_GeomVert::get(1, 2);
    v->forced = true;
    v->wrap = kite::geom::Vec2::get(1, 2);
    runtime::Ref<kite::geom::Vec2> view = v->wrap;
    KI_GeomVert::free(v);
    EXPECT_EQ(v->wrap, nullptr);
    EXPECT_EQ(view->ki_inner, nullptr);  // handed back to the vector pool
    KI_GeomVert* w = KI_GeomVert::get(3, 4);
    EXPECT_EQ(w, v);
    EXPECT_EQ(w->x, 3);
    EXPECT_EQ(w->y, 4);
    EXPECT_FALSE(w->forced);
    EXPECT_EQ(w->next, nullptr);
    KI_GeomVert::free(w);
}
