#include "kite/shape/ShapeList.h"

#include "kite/shape/Shape.h"
#include "kite/util/TIteratorClass.h"
#include "kite/util/TListClass.h"
#include "kite_impl/shape/KI_Shape.h"
#include "runtime/ClassInfo.h"

RUNTIME_REGISTER_CLASS(kite::shape::ShapeList, "kite.shape.ShapeList", runtime::Object) {
    kite::util::registerListOperations(c, {"ki_inner", "length", "at", "push", "unshift", "add", "pop", "shift",
                                           "remove", "clear", "iterator", "toString"});
}

namespace kite::shape {

namespace {
[[maybe_unused]] const runtime::ClassInfo& shapeIteratorClass =
    kite::util::registerIteratorClass<ShapeListTraits>("kite.shape.ShapeIterator");
}

runtime::Ref<Shape> ShapeListTraits::outerOf(kite_impl::shape::KI_Shape* e) { return e ? runtime::Ref<Shape>(e->outer) : nullptr; }

kite_impl::shape::KI_Shape* ShapeListTraits::innerOf(Shape* p) { return p ? p->ki_inner : nullptr; }

}  // namespace kite::shape
