#include "kite/shape/Shape.h"

#include <gtest/gtest.h>

#include "KiteWorld.h"
#include "kite/geom/Mat23.h"
#include "kite/geom/Vec2.h"
#include "kite/geom/Vec2List.h"
#include "kite/phys/Material.h"
#include "kite/shape/Circle.h"
#include "kite/shape/Edge.h"
#include "kite/shape/EdgeList.h"
#include "kite/shape/Polygon.h"
#include "kite/shape/ShapeType.h"
#include "kite/space/Space.h"
#include "kite_impl/phys/KI_Material.h"
#include "kite_impl/shape/KI_Circle.h"
#include "kite_impl/shape/KI_Edge.h"
#include "kite_impl/shape/KI_Polygon.h"
#include "kite_impl/space/KI_Component.h"
#include "kite_impl/util/KI_EdgeList.h"

using kite::geom::Mat23;
using kite::geom::Vec2;
using kite::shape::Circle;
using kite::shape::Polygon;
using runtime::make;

TEST(Circle, ConstructionCopiesAndConsumesTheCentre) {
    auto zero = make<Circle>(0);
    EXPECT_EQ(zero->ki_inner_zn->radius, 0);
    EXPECT_EQ(zero->toString(), "Circle#" + std::to_string(zero->get_id()));
    auto centre = Vec2::get(20, 12, true);
    auto c = make<Circle>(10, centre.get());
    EXPECT_EQ(c->ki_inner_zn->localCOMx, 20);
    EXPECT_EQ(c->ki_inner_zn->localCOMy, 12);
    EXPECT_EQ(centre->ki_inner, nullptr);
    EXPECT_NE(zero->ki_inner->material, c->ki_inner->material);  // each its own default record
    EXPECT_EQ(c->get_material()->toString(), zero->get_material()->toString());
    EXPECT_EQ(kite::shape::ShapeType::get_CIRCLE()->toString(), "CIRCLE");
}

TEST(Shape, TransformsAndTranslations) {
    struct Case {
        const char* name;
        double a, b, c, d, tx, ty;
        double radius, cx, cy;
    } cases[] = {
        {"uniform scale and shift", 2, 0, 0, 2, 5, 0, 20, 7, 0},
        {"not equiorthogonal: ignored", 2, 0, 0, 1, 0, 0, 10, 1, 0},
        {"quarter turn", 0, -1, 1, 0, 0, 0, 10, 0, 1},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        auto c = kitetest::circle(10, 1, 0);
        auto m = make<Mat23>(k.a, k.b, k.c, k.d, k.tx, k.ty);
        EXPECT_EQ(c->transform(m.get()), c.get());
        EXPECT_NEAR(c->ki_inner_zn->radius, k.radius, 1e-12);
        EXPECT_NEAR(c->ki_inner->localCOMx, k.cx, 1e-12);
        EXPECT_NEAR(c->ki_inner->localCOMy, k.cy, 1e-12);
    }
    auto p = kitetest::polygon({{1, 1}, {2, 1}, {2, 2}});
    auto m = make<Mat23>(2, 0, 0, 3);
    p->transform(m.get());
    EXPECT_EQ(p->get_localVerts()->toString(), "[{ x: 2 y: 3 },{ x: 4 y: 3 },{ x: 4 y: 6 }]");
    EXPECT_EQ(m->toString(), "{ a: 2 b: 0 c: 0 d: 3 tx: 0 ty: 0 }");  // left as it was

    p->translate(Vec2::get(1, -1, true).get());
    EXPECT_EQ(p->get_localVerts()->toString(), "[{ x: 3 y: 2 },{ x: 5 y: 2 },{ x: 5 y: 5 }]");
    // A zero move changes nothing, wakes nothing, but still consumes a weak vector.
    auto space = make<kite::space::Space>();
    auto b = kitetest::body();
    (void)b->get_shapes()->add(p.get());
    b->set_space(space.get());
    kitetest::World::sleep(b.get());
    auto zero = Vec2::get(0, 0, true);
    p->translate(zero.get());
    EXPECT_TRUE(b->ki_inner->component->sleeping);
    EXPECT_EQ(zero->ki_inner, nullptr);
    p->translate(Vec2::get(1, 0, true).get());
    EXPECT_FALSE(b->ki_inner->component->sleeping);
}

TEST(Polygon, VertexSourcesAndWeakRelease) {
    auto r = Polygon::rect(0, 0, 43, 17);
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[2]->toString(), "{ x: 43 y: 17 }");
    EXPECT_EQ(r[3]->toString(), "{ x: 0 y: 17 }");
    EXPECT_EQ(make<Polygon>(r)->get_localVerts()->toString(),
              "[{ x: 0 y: 0 },{ x: 43 y: 0 },{ x: 43 y: 17 },{ x: 0 y: 17 }]");
    EXPECT_EQ(r.size(), 4u);  // not weak: the array keeps them

    auto weak = Polygon::rect(11, 17, 43, 9, true);
    auto first = weak[0];
    auto p = make<Polygon>(weak);
    EXPECT_TRUE(weak.empty());
    EXPECT_EQ(first->ki_inner, nullptr);
    EXPECT_EQ(p->get_localVerts()->get_length(), 4);
    EXPECT_EQ(make<Polygon>(Polygon::rect(0, 0, 1, 1, true))->get_localVerts()->get_length(), 4);

    Polygon::Vec2Array mixed{Vec2::get(0, 0, true), Vec2::get(1, 0), Vec2::get(1, 1, true), Vec2::get(0, 1)};
    auto kept1 = mixed[1], kept3 = mixed[3];
    (void)make<Polygon>(mixed);
    ASSERT_EQ(mixed.size(), 2u);
    EXPECT_EQ(mixed[0].get(), kept1.get());
    EXPECT_EQ(mixed[1].get(), kept3.get());

    auto list = make<kite::geom::Vec2List>();
    (void)list->push(Vec2::get(0, 0, true).get());
    (void)list->push(Vec2::get(2, 0).get());
    (void)list->push(Vec2::get(0, 2, true).get());
    auto fromList = make<Polygon>(list.get());
    EXPECT_EQ(fromList->get_localVerts()->get_length(), 3);
    EXPECT_EQ(list->toString(), "[{ x: 2 y: 0 }]");

    EXPECT_EQ(make<Polygon>(nullptr)->get_localVerts()->get_length(), 0);
}

TEST(Edge, TextsAndReversedListOrder) {
    auto p = kitetest::box(1);
    auto& edges = p->ki_inner_zn->edges;
    p->ki_inner_zn->validate_laxi();
    auto e0 = edges.head->elt->wrapper();
    EXPECT_EQ(e0->toString().rfind("{ localNormal : { x: ", 0), 0u);
    EXPECT_EQ(e0->toString().find("worldNormal"), std::string::npos);

    // On a body turned by a quarter, the edge with local normal (0, -1) faces (1, 0).
    auto b = kitetest::placed(p.get(), 0, 0, 3.141592653589793 / 2);
    kite_impl::shape::KI_Edge* up = nullptr;
    for (auto* n = edges.head; n; n = n->next)
        if (n->elt->lnormx == 0 && n->elt->lnormy == -1) up = n->elt;
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(up->wrapper()->toString(),
              "{ localNormal : { x: -0 y: -1 } worldNormal : { x: 1 y: -6.12323399573677e-17 } }");
    EXPECT_EQ(make<kite::shape::Edge>()->toString(), "Edge(object-pooled)");

    auto list = kite_impl::util::KI_EdgeList::get(&edges, true);
    list->ki_inner->reverse_flag = true;
    const int engineAt[] = {2, 1, 0, 3};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list->at(i).get(), edges.iterator_at(engineAt[i])->elt->wrapper().get());
    }
}
