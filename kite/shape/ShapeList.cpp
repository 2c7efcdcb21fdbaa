#include "kite/shape/ShapeList.h"

#include "kite/shape/Shape.h"
#include "kite_impl/shape/KI_Shape.h"
#include "runtime/ClassInfo.h"

RUNTIME_REGISTER_CLASS(kite::shape::ShapeList, "kite.shape.ShapeList", runtime::Object) {
    using L = kite::shape::ShapeList;
    c.method("at", &L::at).method("toString", &L::toString);
}

namespace kite::shape {

runtime::Ref<Shape> ShapeListTraits::outerOf(kite_impl::shape::KI_Shape* e) { return e ? runtime::Ref<Shape>(e->outer) : nullptr; }

kite_impl::shape::KI_Shape* ShapeListTraits::innerOf(Shape* p) { return p ? p->ki_inner : nullptr; }

}  // namespace kite::shape
