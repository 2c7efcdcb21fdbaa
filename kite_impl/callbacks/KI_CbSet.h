// An interned callback set: one per distinct sorted list of callback types in a space, shared by
// every interactor and constraint carrying that list. It caches the listeners that may concern
// its members, rebuilt lazily when a dirty flag says a type's listener list changed, and keeps
// the pair records (KI_CbSetPair) that involve it. Sets are pooled and keep their id on reuse.
#pragma once

#include <cstdint>

#include "kite_impl/util/ZNPList_T.h"

namespace kite_impl::space {
struct KI_CbSetManager;
}
namespace kite_impl::phys {
struct KI_Interactor;
}
namespace kite_impl::constraint {
struct KI_Constraint;
}

namespace kite_impl::callbacks {

struct KI_CbType;
struct KI_CbSetPair;
struct KI_InteractionListener;
struct KI_BodyListener;
struct KI_ConstraintListener;

struct KI_CbSet {
    util::ZNPList_T<KI_CbType> cbTypes;
    int32_t count = 0;
    KI_CbSet* next = nullptr;
    int32_t id = 0;
    space::KI_CbSetManager* manager = nullptr;
    util::ZNPList_T<KI_CbSetPair> cbpairs;
    util::ZNPList_T<KI_InteractionListener> listeners;
    bool zip_listeners = true;
    util::ZNPList_T<KI_BodyListener> bodylisteners;
    bool zip_bodylisteners = true;
    util::ZNPList_T<KI_ConstraintListener> conlisteners;
    bool zip_conlisteners = true;
    util::ZNPList_T<phys::KI_Interactor> interactors;
    util::ZNPList_T<constraint::KI_Constraint> constraints;

    static inline KI_CbSet* ki_pool = nullptr;

    KI_CbSet();
    KI_CbSet(const KI_CbSet&) = delete;
    KI_CbSet& operator=(const KI_CbSet&) = delete;

    // From the pool or new: a copy of the sorted list, registered in each type's cbsets.
    [[nodiscard]] static KI_CbSet* get(const util::ZNPList_T<KI_CbType>& cbTypes);
    // A pooled or new record with no types (the manager's look-up probe).
    [[nodiscard]] static KI_CbSet* take();
    [[nodiscard]] static bool setlt(KI_CbSet* a, KI_CbSet* b);
    [[nodiscard]] static bool single_intersection(KI_CbSet* a, KI_CbSet* b, KI_InteractionListener* listener);
    [[nodiscard]] static KI_CbSetPair* find_pair(KI_CbSet* a, KI_CbSet* b);

    void validate();
    void realvalidate_listeners();
    void realvalidate_bodylisteners();
    void realvalidate_conlisteners();
    void invalidate_pairs();
    void free();
};

}  // namespace kite_impl::callbacks
