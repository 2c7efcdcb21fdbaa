#include "kite/shape/ShapeList.h"

#include "kite/shape/Shape.h"
#include "kite_impl/shape/KI_Shape.h"

namespace kite::shape {

runtime::Ref<Shape> ShapeListTraits::outerOf(kite_impl::shape::KI_Shape* e) { return e ? runtime::Ref<Shape>(e->outer) : nullptr; }

kite_impl::shape::KI_Shape* ShapeListTraits::innerOf(Shape* p) { return p ? p->ki_inner : nullptr; }

}  // namespace kite::shape
