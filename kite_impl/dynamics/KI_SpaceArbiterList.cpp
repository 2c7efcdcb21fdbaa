#include "kite_impl/dynamics/KI_SpaceArbiterList.h"

#include "kite/dynamics/Arbiter.h"
#include "kite/space/Space.h"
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
    c.field("lengths", [](L& l) { return runtime::toValue(std::vector<int32_t>(l.lengths.begin(), l.lengths.end())); });
    c.field("at_index_0", &L::at_index_0).field("at_index_1", &L::at_index_1);
    c.field("at_index_2", &L::at_index_2).field("at_index_3", &L::at_index_3);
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

// The cursor of one list moved to its local position (restarting from the head when behind).
template <class T>
KI_Arbiter* arbListSeek(const util::ZNPList_T<T>& list, util::ZNPNode_T<T>*& ite, int32_t& atIndex, int32_t local) {
    if (local < atIndex || !ite) {
        atIndex = 0;
        ite = arbListNextActive(list.head);
    }
    while (atIndex != local) {
        ++atIndex;
        ite = arbListNextActive(ite->next);
    }
    return ite->elt;
}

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
    if (local < lengths[0]) return arbListSeek(s.c_arbiters_true, ite_0, at_index_0, local)->wrapper();
    local -= lengths[0];
    if (local < lengths[1]) return arbListSeek(s.c_arbiters_false, ite_1, at_index_1, local)->wrapper();
    local -= lengths[1];
    if (local < lengths[2]) return arbListSeek(s.f_arbiters, ite_2, at_index_2, local)->wrapper();
    local -= lengths[2];
    return arbListSeek(s.s_arbiters, ite_3, at_index_3, local)->wrapper();
}

}  // namespace kite_impl::dynamics
