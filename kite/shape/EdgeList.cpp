#include "kite/shape/EdgeList.h"

#include "kite/shape/Edge.h"
#include "kite/util/TIteratorClass.h"
#include "kite/util/TListClass.h"
#include "kite_impl/shape/KI_Edge.h"
#include "runtime/ClassInfo.h"

RUNTIME_REGISTER_CLASS(kite::shape::EdgeList, "kite.shape.EdgeList", runtime::Object) {
    kite::util::registerListOperations(c, {"ki_inner", "length", "at", "iterator", "toString"});
}

namespace kite::shape {

namespace {
[[maybe_unused]] const runtime::ClassInfo& edgeIteratorClass =
    kite::util::registerIteratorClass<EdgeListTraits>("kite.shape.EdgeIterator");
}

runtime::Ref<Edge> EdgeListTraits::outerOf(kite_impl::shape::KI_Edge* e) { return e ? e->wrapper() : nullptr; }

kite_impl::shape::KI_Edge* EdgeListTraits::innerOf(Edge* p) { return p ? p->ki_inner : nullptr; }

runtime::Ref<Edge> EdgeList::at(int32_t index) {
    Record& r = *ki_inner;
    r.valmod();
    const int32_t n = ki_gl();
    if (index < 0 || index >= n) throwIndex(index, n);
    if (r.reverse_flag && index != n - 1) index = n - 2 - index;
    return cursorAt_(index);
}

}  // namespace kite::shape
