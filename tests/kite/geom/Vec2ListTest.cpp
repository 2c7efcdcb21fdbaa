#include "kite/geom/Vec2List.h"

#include <gtest/gtest.h>

#include "kite/geom/Vec2.h"
#include "kite/geom/Vec2Iterator.h"
#include "kite/shape/Polygon.h"
#include "kite_impl/geom/KI_Vec2.h"
#include "kite_impl/util/KI_Vec2List.h"

using kite::geom::Vec2;
using kite::geom::Vec2List;

// A list of its own keeps the records pushed into it after the caller lets go of the vectors,
// hands a record back to the vector that leaves, and cleans up when it dies (ASan/LSan watch).
TEST(Vec2List, OwnListKeepsRecordsOfDroppedVectors) {
    auto list = runtime::make<Vec2List>();
    for (int i = 0; i < 4; ++i) list->push(runtime::make<Vec2>(i, -i).get());
    EXPECT_EQ(list->toString(), "[{ x: 0 y: 0 },{ x: 1 y: -1 },{ x: 2 y: -2 },{ x: 3 y: -3 }]");
    auto kept = list->at(1);
    EXPECT_EQ(list->at(1).get(), kept.get());  // one view per record while it is held
    auto last = list->pop();
    EXPECT_TRUE(last->ki_ownsInner);
    EXPECT_EQ(last->get_x(), 3);
    auto twice = runtime::make<Vec2>(9, 9);
    list->push(twice.get());
    list->push(twice.get());
    EXPECT_TRUE(list->remove(twice.get()));
    EXPECT_FALSE(twice->ki_ownsInner);  // still listed once
    EXPECT_TRUE(list->remove(twice.get()));
    EXPECT_TRUE(twice->ki_ownsInner);
    int seen = 0;
    auto it = list->iterator();
    while (it->hasNext()) seen += int(it->next()->get_x());
    EXPECT_EQ(seen, 3);
    list->push(twice.get());
    list = nullptr;  // kept and twice get their records back; the others go to the free list
    EXPECT_TRUE(kept->ki_ownsInner);
    EXPECT_EQ(kept->get_y(), -1);
    EXPECT_TRUE(twice->ki_ownsInner);
}

TEST(Vec2List, ViewOfAnOwnersListLeavesRecordsToTheOwner) {
    // Made by get(), or a list of its own that the owner re-points at its list afterwards.
    for (bool repointed : {false, true}) {
        kite_impl::util::ZNPList_T<kite_impl::geom::KI_Vec2> owned;
        runtime::Ref<Vec2List> view;
        if (repointed) {
            view = runtime::make<Vec2List>();
            view->ki_inner->inner = &owned;
            view->ki_inner->zip_length = true;
        } else {
            view = kite_impl::util::KI_Vec2List::get(&owned);
        }
        auto v = runtime::make<Vec2>(1, 2);
        view->push(v.get());
        EXPECT_TRUE(v->ki_ownsInner) << repointed;
        EXPECT_EQ(owned.head->elt, v->ki_inner);
        view = nullptr;  // the owner's records stay as they are
        ASSERT_NE(v->ki_inner, nullptr);
        EXPECT_EQ(owned.head->elt, v->ki_inner);
        EXPECT_EQ(v->get_y(), 2);
        owned.pop();
    }
}

// Weak vectors leave a list a shape is made from; one listed twice is disposed, and its record stays
// listed once, not back in the free list.
TEST(Vec2List, WeakVectorListedTwiceKeepsItsRecordListed) {
    auto list = runtime::make<Vec2List>();
    auto twice = Vec2::get(1, 2, true);
    (void)list->push(twice.get());
    (void)list->push(Vec2::get(3, 4).get());
    (void)list->push(Vec2::get(5, 6, true).get());
    (void)list->push(twice.get());
    kite_impl::geom::KI_Vec2* rec = twice->ki_inner;
    auto poly = runtime::make<kite::shape::Polygon>(list.get());
    EXPECT_FALSE(rec->ki_pooled);
    EXPECT_EQ(list->ki_inner->inner->head->next->elt, rec);
    EXPECT_EQ(twice->ki_inner, nullptr);  // disposed
    EXPECT_EQ(list->toString(), "[{ x: 3 y: 4 },{ x: 1 y: 2 }]");
    EXPECT_EQ(poly->get_localVerts()->toString(), "[{ x: 1 y: 2 },{ x: 3 y: 4 },{ x: 5 y: 6 },{ x: 1 y: 2 }]");
}
