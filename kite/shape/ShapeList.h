// Public list of shapes (record: kite_impl::util::KI_ShapeList), a view over an engine list.
#pragma once

#include "kite/util/TIterator.h"
#include "kite/util/TList.h"
#include "runtime/ClassDecl.h"
#include "runtime/Ref.h"

namespace kite_impl::shape {
struct KI_Shape;
}

namespace kite::shape {

class Shape;
class ShapeList;

struct ShapeListTraits {
    using Elt = kite_impl::shape::KI_Shape;
    using Pub = Shape;
    using PubList = ShapeList;
    [[nodiscard]] static runtime::Ref<Shape> outerOf(kite_impl::shape::KI_Shape* e);
    [[nodiscard]] static kite_impl::shape::KI_Shape* innerOf(Shape* p);
};

class ShapeList : public kite::util::TList<ShapeListTraits> {
    RUNTIME_CLASS(ShapeList);
};
using ShapeIterator = kite::util::TIterator<ShapeListTraits>;

}  // namespace kite::shape
