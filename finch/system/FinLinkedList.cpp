#include "finch/system/FinLinkedList.h"

#include <utility>

#include "finch/FinObject.h"
#include "runtime/ClassInfo.h"

namespace finch::system {

FinLinkedList::~FinLinkedList() {
    runtime::Ref<FinLinkedList> rest = std::move(next);
    while (rest && rest->refCount() == 1) {
        runtime::Ref<FinLinkedList> after = std::move(rest->next);
        rest = std::move(after);
    }
}

runtime::Ref<FinLinkedList> FinLinkedList::recycle() {
    if (!_cachedListsHead) return runtime::make<FinLinkedList>();
    runtime::Ref<FinLinkedList> node = std::move(_cachedListsHead);
    _cachedListsHead = std::move(node->next);
    --_NUM_CACHED_FIN_LIST;
    node->exists = true;
    return node;
}

void FinLinkedList::destroy() {
    if (!exists) return;
    // The nodes in use from here on keep their links: the released run goes in front of the
    // cache as it stands, its last node pointing at the old cache head. Marking as we go also
    // ends the walk on a chain that loops back on itself.
    runtime::Ref<FinLinkedList> self(this);
    FinLinkedList* last = this;
    int32_t count = 0;
    for (FinLinkedList* node = this;;) {
        node->object = nullptr;
        node->exists = false;
        ++count;
        last = node;
        FinLinkedList* following = node->next.get();
        if (!following || !following->exists) break;
        node = following;
    }
    last->next = std::move(_cachedListsHead);
    _cachedListsHead = std::move(self);
    _NUM_CACHED_FIN_LIST += count;
}

}  // namespace finch::system

RUNTIME_REGISTER_CLASS(finch::system::FinLinkedList, "finch.system.FinLinkedList", runtime::Object) {
    using finch::system::FinLinkedList;
    c.field("object", &FinLinkedList::object).field("next", &FinLinkedList::next).field("exists", &FinLinkedList::exists);
    c.method("destroy", &FinLinkedList::destroy);
    c.staticField("_NUM_CACHED_FIN_LIST", &FinLinkedList::_NUM_CACHED_FIN_LIST);
    c.staticField("_cachedListsHead", &FinLinkedList::_cachedListsHead);
    c.staticMethod("recycle", 0, [](runtime::Args) { return runtime::Value(FinLinkedList::recycle()); });
    c.constructor([](runtime::Args) { return runtime::make<FinLinkedList>(); });
}
