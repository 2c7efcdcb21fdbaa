// Public list of polygon edges (record: kite_impl::util::KI_EdgeList), a view over an engine list.
#pragma once

#include "kite/util/TIterator.h"
#include "kite/util/TList.h"
#include "runtime/ClassDecl.h"
#include "runtime/Ref.h"

namespace kite_impl::shape {
struct KI_Edge;
}

namespace kite::shape {

class Edge;
class EdgeList;

struct EdgeListTraits {
    using Elt = kite_impl::shape::KI_Edge;
    using Pub = Edge;
    using PubList = EdgeList;
    [[nodiscard]] static runtime::Ref<Edge> outerOf(kite_impl::shape::KI_Edge* e);
    [[nodiscard]] static kite_impl::shape::KI_Edge* innerOf(Edge* p);
};

class EdgeList : public kite::util::TList<EdgeListTraits> {
    RUNTIME_CLASS(EdgeList);

public:
    // A reversed polygon keeps its last edge last: with n edges, public position n-1 reads engine
    // position n-1 and every other position i reads n-2-i.
    [[nodiscard]] runtime::Ref<Edge> at(int32_t index) override;
};
using EdgeIterator = kite::util::TIterator<EdgeListTraits>;

}  // namespace kite::shape
