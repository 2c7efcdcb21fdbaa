// Public list of 2-D vectors over a list of KI_Vec2 records (record: kite_impl::util::KI_Vec2List).
// A record's public vector is made on first read. kite_impl::util::KI_MixVec2List views a polygon's
// vertex ring in place: it overrides every operation that reaches the elements (KITE_LIST_OPERATIONS
// in kite/util/TList.h), and does not compile while one is left to this class.
#pragma once

#include "kite/util/TList.h"
#include "runtime/ClassDecl.h"
#include "runtime/Ref.h"

namespace kite_impl::geom {
struct KI_Vec2;
}

namespace kite::geom {

class Vec2;
class Vec2List;

struct Vec2ListTraits {
    using Elt = kite_impl::geom::KI_Vec2;
    using Pub = Vec2;
    using PubList = Vec2List;
    [[nodiscard]] static runtime::Ref<Vec2> outerOf(kite_impl::geom::KI_Vec2* e);
    [[nodiscard]] static kite_impl::geom::KI_Vec2* innerOf(Vec2* v);
    // A list of its own keeps the records pushed into it: the vector stops owning its record
    // while the record is listed, and gets it back when it leaves or when the list dies.
    static void onInserted(Vec2* v);
    static void onRemoved(Vec2* v, bool stillListed);
    static void releaseElements(kite_impl::util::ZNPList_T<kite_impl::geom::KI_Vec2>& list);
};

class Vec2List : public kite::util::TList<Vec2ListTraits> {
    RUNTIME_CLASS(Vec2List);
};

// Takes the weak vectors out of a list of its own and disposes them, without asking the list's
// hooks: what a constructor does with a vertex list it has copied. A view over a ring has no
// nodes of its own, so nothing leaves it.
void disposeWeakListed(Vec2List* list);

}  // namespace kite::geom
