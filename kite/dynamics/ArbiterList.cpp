#include "kite/dynamics/ArbiterList.h"

#include "kite/dynamics/Arbiter.h"
#include "kite/util/TIteratorClass.h"
#include "kite/util/TListClass.h"
#include "kite_impl/dynamics/KI_Arbiter.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"

RUNTIME_REGISTER_CLASS(kite::dynamics::ArbiterList, "kite.dynamics.ArbiterList", runtime::Object) {
    kite::util::registerListOperations(c, {"ki_inner", "length", "ki_gl", "ki_vm", "at", "iterator", "toString"});
}

namespace kite::dynamics {

namespace {
[[maybe_unused]] const runtime::ClassInfo& arbiterIteratorClass =
    kite::util::registerIteratorClass<ArbiterListTraits>("kite.dynamics.ArbiterIterator");
}

runtime::Ref<Arbiter> ArbiterListTraits::outerOf(kite_impl::dynamics::KI_Arbiter* e) {
    return e ? e->wrapper() : nullptr;
}

kite_impl::dynamics::KI_Arbiter* ArbiterListTraits::innerOf(Arbiter* p) { return p ? p->ki_inner : nullptr; }

int32_t ArbiterList::ki_gl() {
    Record& r = *ki_inner;
    r.valmod();
    if (r.zip_length) {
        r.zip_length = false;
        int32_t n = 0;
        for (auto* node = r.inner->head; node; node = node->next)
            if (node->elt->active) ++n;
        r.user_length = n;
    }
    return r.user_length;
}

runtime::Ref<Arbiter> ArbiterList::at(int32_t index) {
    Record& r = *ki_inner;
    ki_vm();
    const int32_t len = ki_gl();
    if (index < 0 || index >= len) throwIndex(index, len);
    if (r.reverse_flag) index = len - 1 - index;
    auto skipInactive = [](Node* n) {
        while (n && !n->elt->active) n = n->next;
        return n;
    };
    if (index < r.at_index || !r.at_ite) {
        r.at_index = 0;
        r.at_ite = skipInactive(r.inner->head);
    }
    while (r.at_ite && r.at_index != index) {
        ++r.at_index;
        r.at_ite = skipInactive(r.at_ite->next);
    }
    // A cached count written by name can send the walk past the end.
    if (!r.at_ite) throw runtime::Exception("List length does not match its nodes");
    return r.at_ite->elt->wrapper();
}

}  // namespace kite::dynamics
