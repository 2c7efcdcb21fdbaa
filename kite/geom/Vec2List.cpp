#include "kite/geom/Vec2List.h"

#include "kite/geom/Vec2.h"
#include "kite_impl/geom/KI_Vec2.h"

namespace kite::geom {

runtime::Ref<Vec2> Vec2ListTraits::outerOf(kite_impl::geom::KI_Vec2* e) {
    return e ? e->wrapper() : nullptr;
}

kite_impl::geom::KI_Vec2* Vec2ListTraits::innerOf(Vec2* v) { return v ? v->ki_inner : nullptr; }

}  // namespace kite::geom
