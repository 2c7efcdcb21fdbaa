// The pooled singly linked list of objects that each quad-tree node keeps. Nodes come from a
// cache list chained through `next` and go back to it in the chain's own order.
#pragma once

#include <cstdint>

#include "finch/util/IFinDestroyable.h"
#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace finch {
class FinObject;
}

namespace finch::system {

class FinLinkedList : public runtime::Object, public util::IFinDestroyable {
    RUNTIME_CLASS(FinLinkedList);

    FinLinkedList() = default;
    // Unlinks the rest of the chain one node at a time, so a long chain is freed without
    // recursing once per node.
    ~FinLinkedList() override;

    // An empty node in use: the last one cached, or a new one when the cache is empty.
    [[nodiscard]] static runtime::Ref<FinLinkedList> recycle();
    // Releases this node and the nodes after it that are in use into the cache, which then starts
    // with this node, the rest of the chain behind it in order. A loop: a long chain cannot
    // exhaust the stack.
    void destroy() override;

    runtime::Ref<FinObject> object;
    runtime::Ref<FinLinkedList> next;
    bool exists = true;

    static inline int32_t _NUM_CACHED_FIN_LIST = 0;
    static inline runtime::Ref<FinLinkedList> _cachedListsHead;
};

}  // namespace finch::system
