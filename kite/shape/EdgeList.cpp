#include "kite/shape/EdgeList.h"

#include "kite/shape/Edge.h"
#include "kite_impl/shape/KI_Edge.h"
#include "runtime/ClassInfo.h"

RUNTIME_REGISTER_CLASS(kite::shape::EdgeList, "kite.shape.EdgeList", runtime::Object) {
    using L = kite::shape::EdgeList;
    c.method("at", &L::at).method("toString", &L::toString);
}

namespace kite::shape {

runtime::Ref<Edge> EdgeListTraits::outerOf(kite_impl::shape::KI_Edge* e) { return e ? e->wrapper() : nullptr; }

kite_impl::shape::KI_Edge* EdgeListTraits::innerOf(Edge* p) { return p ? p->ki_inner : nullptr; }

}  // namespace kite::shape
