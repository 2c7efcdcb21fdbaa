#include "kite/geom/Vec2List.h"

#include <algorithm>
#include <vector>

#include "kite/geom/Vec2.h"
#include "kite/util/TIteratorClass.h"
#include "kite/util/TListClass.h"
#include "kite_impl/geom/KI_Vec2.h"
#include "runtime/ClassInfo.h"

RUNTIME_REGISTER_CLASS(kite::geom::Vec2List, "kite.geom.Vec2List", runtime::Object) {
    kite::util::registerListOperations(c,
                                       {"ki_inner", "ki_gl", "ki_vm", "at", "push", "empty", "iterator", "toString"});
}

namespace kite::geom {

namespace {
[[maybe_unused]] const runtime::ClassInfo& vec2IteratorClass =
    kite::util::registerIteratorClass<Vec2ListTraits>("kite.geom.Vec2Iterator");
}

runtime::Ref<Vec2> Vec2ListTraits::outerOf(kite_impl::geom::KI_Vec2* e) {
    return e ? e->wrapper() : nullptr;
}

kite_impl::geom::KI_Vec2* Vec2ListTraits::innerOf(Vec2* v) { return v ? v->ki_inner : nullptr; }

void Vec2ListTraits::onInserted(Vec2* v) {
    if (v) v->ki_ownsInner = false;
}

void Vec2ListTraits::onRemoved(Vec2* v, bool stillListed) {
    if (!stillListed && v->ki_inner) {
        v->ki_ownsInner = true;
        if (v->ki_inner->ki_view.get() == v) v->ki_inner->ki_view = nullptr;  // no cycle
    }
}

void Vec2ListTraits::releaseElements(kite_impl::util::ZNPList_T<kite_impl::geom::KI_Vec2>& list) {
    using kite_impl::geom::KI_Vec2;
    for (auto* n = list.head; n; n = n->next) {
        KI_Vec2* rec = n->elt;
        if (!rec || rec->ki_pooled) continue;  // listed twice: already handled
        if (rec->outer) {
            rec->outer->ki_ownsInner = true;
            runtime::Ref<Vec2> last = std::move(rec->ki_view);  // the vector may go now, with its record
        } else
            KI_Vec2::free(rec);
    }
}

void disposeWeakListed(Vec2List* list) {
    using kite_impl::geom::KI_Vec2;
    auto* r = list->ki_inner;
    if (r->_validate) r->_validate();
    // Only a record listed twice can still be listed once unlinked: the list is searched for
    // those alone, so a list of weak vectors goes in one walk.
    std::vector<KI_Vec2*> weak;
    for (auto* n = r->inner->head; n; n = n->next)
        if (n->elt && n->elt->weak && n->elt->outer) weak.push_back(n->elt);
    if (weak.empty()) return;
    std::sort(weak.begin(), weak.end());
    auto listedTwice = [&weak](KI_Vec2* rec) {
        auto it = std::lower_bound(weak.begin(), weak.end(), rec);
        return it + 1 != weak.end() && it[1] == rec;
    };
    auto* pre = static_cast<Vec2List::Node*>(nullptr);
    auto* n = r->inner->head;
    while (n) {
        KI_Vec2* rec = n->elt;
        if (!rec || !rec->weak || !rec->outer) {
            pre = n;
            n = n->next;
            continue;
        }
        runtime::Ref<Vec2> v(rec->outer);
        n = r->inner->erase(pre);
        // The vector takes its record back before it goes to the pool with it.
        if (r->ownsInner()) Vec2ListTraits::onRemoved(v.get(), listedTwice(rec) && r->inner->has(rec));
        v->dispose();
    }
}

}  // namespace kite::geom
