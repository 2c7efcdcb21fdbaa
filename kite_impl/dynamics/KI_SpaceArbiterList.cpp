#include "kite_impl/dynamics/KI_SpaceArbiterList.h"

#include "kite/dynamics/Arbiter.h"
#include "kite/space/Space.h"
#include "kite_impl/KI_Handles.h"
#include "kite_impl/dynamics/KI_ColArbiter.h"
#include "kite_impl/dynamics/KI_FluidArbiter.h"
#include "kite_impl/space/KI_Space.h"
#include "runtime/ClassInfo.h"

RUNTIME_REGISTER_CLASS(kite_impl::dynamics::KI_SpaceArbiterList, "kite_impl.dynamics.KI_SpaceArbiterList",
                       kite::dynamics::ArbiterList) {
    using L = kite_impl::dynamics::KI_SpaceArbiterList;
    using runtime::Value;
    c.field(
        "space", [](L& l) { return Value(l.get_space()); },
        [](L& l, const Value& v) { l.set_space(v.as<kite::space::Space>().get()); });
    c.field("_length", &L::_length).field("zip_length", &L::zip_length);
    c.field(
        "lengths", [](L& l) { return runtime::toValue(std::vector<int32_t>(l.lengths.begin(), l.lengths.end())); },
        [](L& l, const Value& v) {
            const auto given = runtime::fromValue<std::vector<int32_t>>(v);
            for (size_t k = 0; k < l.lengths.size(); ++k) l.lengths[k] = k < given.size() ? given[k] : 0;
        });
    // The cursors are nodes of the space's own lists: read by name, never written.
    c.field("ite_0", [](L& l) {
        return kite_impl::handleValue<util::ZNPNode_T<KI_ColArbiter>>([n = l.ite_0] { return n; }, nullptr);
    });
    c.field("ite_1", [](L& l) {
        return kite_impl::handleValue<util::ZNPNode_T<KI_ColArbiter>>([n = l.ite_1] { return n; }, nullptr);
    });
    c.field("ite_2", [](L& l) {
        return kite_impl::handleValue<util::ZNPNode_T<KI_FluidArbiter>>([n = l.ite_2] { return n; }, nullptr);
    });
    c.field("ite_3", [](L& l) {
        return kite_impl::handleValue<util::ZNPNode_T<KI_SensorArbiter>>([n = l.ite_3] { return n; }, nullptr);
    });
    c.field("at_index_0", &L::at_index_0).field("at_index_1", &L::at_index_1);
    c.field("at_index_2", &L::at_index_2).field("at_index_3", &L::at_index_3);
    c.inherits({"ki_vm", "ki_gl", "at"});
}

namespace kite_impl::dynamics {

namespace {

template <class T>
int32_t arbListCount(const util::ZNPList_T<T>& list) {
    int32_t n = 0;
    for (auto* e = list.head; e; e = e->next)
        if (e->elt->active) ++n;
    return n;
}

template <class T>
util::ZNPNode_T<T>* arbListNextActive(util::ZNPNode_T<T>* n) {
    while (n && !n->elt->active) n = n->next;
    return n;
}

// The cursor of one list moved to its local position (restarting from the head when behind), or
// null when the list ends first: counts and cursors written by name need not match the lists.
template <class T>
KI_Arbiter* arbListSeek(const util::ZNPList_T<T>& list, util::ZNPNode_T<T>*& ite, int32_t& atIndex, int32_t local) {
    if (local < atIndex || !ite) {
        atIndex = 0;
        ite = arbListNextActive(list.head);
    }
    while (ite && atIndex != local) {
        ++atIndex;
        ite = arbListNextActive(ite->next);
    }
    return ite ? ite->elt : nullptr;
}

runtime::Ref<kite::dynamics::Arbiter> viewOf(KI_Arbiter* a) { return a ? a->wrapper() : nullptr; }

}  // namespace

void KI_SpaceArbiterList::set_space(kite::space::Space* owner) {
    owner_ = owner;
    owned_ = owner != nullptr;
    space = owner ? owner->ki_inner : nullptr;
    dropCaches_();
}

void KI_SpaceArbiterList::dropCaches_() {
    zip_length = true;
    _length = 0;
    ite_0 = nullptr;
    ite_1 = nullptr;
    ite_2 = nullptr;
    ite_3 = nullptr;
}

kite::space::Space* KI_SpaceArbiterList::get_space() {
    space::KI_Space* s = liveSpace_();
    return s ? s->outer : nullptr;
}

space::KI_Space* KI_SpaceArbiterList::liveSpace_() {
    if (owned_ && !owner_) set_space(nullptr);
    return space;
}

void KI_SpaceArbiterList::ki_vm() {
    if (!liveSpace_()) return;
    space::KI_Space& s = *space;
    bool changed = false;
    for (bool* m : {&s.c_arbiters_true.modified, &s.c_arbiters_false.modified, &s.f_arbiters.modified,
                    &s.s_arbiters.modified}) {
        if (*m) {
            *m = false;
            changed = true;
        }
    }
    if (changed) dropCaches_();
}

int32_t KI_SpaceArbiterList::ki_gl() {
    ki_vm();
    if (!space) return 0;
    if (zip_length) {
        space::KI_Space& s = *space;
        _length = 0;
        lengths[0] = arbListCount(s.c_arbiters_true);
        lengths[1] = arbListCount(s.c_arbiters_false);
        lengths[2] = arbListCount(s.f_arbiters);
        lengths[3] = arbListCount(s.s_arbiters);
        for (int32_t n : lengths) _length += n;
        zip_length = false;
    }
    return _length;
}

runtime::Ref<kite::dynamics::Arbiter> KI_SpaceArbiterList::at(int32_t index) {
    // The counts are those of a fresh length query, so a read after a change that no length
    // query has seen yet cannot walk past the end of a list.
    const int32_t total = ki_gl();
    if (index < 0 || index >= total) return nullptr;
    space::KI_Space& s = *space;
    int32_t local = index;
    if (local < lengths[0]) return viewOf(arbListSeek(s.c_arbiters_true, ite_0, at_index_0, local));
    local -= lengths[0];
    if (local < lengths[1]) return viewOf(arbListSeek(s.c_arbiters_false, ite_1, at_index_1, local));
    local -= lengths[1];
    if (local < lengths[2]) return viewOf(arbListSeek(s.f_arbiters, ite_2, at_index_2, local));
    local -= lengths[2];
    return viewOf(arbListSeek(s.s_arbiters, ite_3, at_index_3, local));
}

}  // namespace kite_impl::dynamics
