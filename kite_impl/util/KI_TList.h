// The record behind every public typed list: it links the public list (outer) to the engine's
// pooled list (inner), carries the owner's hooks, and caches a read cursor, the last node and the
// length. The public side runs valmod() before it trusts a cache; valmod drops the caches when the
// inner list reports a change through its modified/pushmod flags.
//
// Traits names the member: Elt (the internal element record), Pub (the public element), PubList
// (the public list class), and the mapping between the two sides (outerOf / innerOf).
#pragma once

#include <cstdint>
#include <memory>

#include "kite_impl/util/KI_Handle.h"
#include "kite_impl/util/KI_Hook.h"
#include "kite_impl/util/KI_Recycler.h"
#include "kite_impl/util/ZNPList_T.h"
#include "runtime/Exception.h"
#include "runtime/Ref.h"

namespace kite::util {
template <class Traits>
class TList;
}

namespace kite_impl::util {

template <class Traits>
struct KI_TList {
    KITE_RECYCLED_MEMORY
    using Elt = typename Traits::Elt;
    using Pub = typename Traits::Pub;
    using PubList = typename Traits::PubList;
    using Inner = ZNPList_T<Elt>;
    using Node = ZNPNode_T<Elt>;

    // The public list (of class PubList); typed as its base so the base constructor can set it.
    kite::util::TList<Traits>* outer = nullptr;
    Inner* inner = nullptr;
    bool immutable = false;
    bool _invalidated = true;
    kite_impl::util::KI_Hook<void(KI_TList*)> _invalidate;
    kite_impl::util::KI_Hook<void()> _validate;
    kite_impl::util::KI_Hook<bool(Pub*)> adder;
    kite_impl::util::KI_Hook<void(Pub*)> post_adder;
    kite_impl::util::KI_Hook<void(Pub*)> subber;
    bool dontremove = false;
    bool reverse_flag = false;
    int32_t at_index = 0;
    Node* at_ite = nullptr;
    Node* push_ite = nullptr;
    bool zip_length = false;
    int32_t user_length = 0;

    // A view made by name over a list made by name keeps that list's handle, which also keeps
    // every element put in through the view (kite_impl/util/KI_Handle.h).
    runtime::Ref<KI_HandleBase> keep;

    // Raised by the iterator factory while it constructs a new iterator.
    static inline bool internal = false;

    KI_TList() : ownInner_(std::make_unique<Inner>()) { inner = ownInner_.get(); }
    KI_TList(const KI_TList&) = delete;
    KI_TList& operator=(const KI_TList&) = delete;

    void validate() {
        if (!_invalidated) return;
        _invalidated = false;  // before the hook, so a read made by the hook does not re-enter it
        if (_validate) _validate();
    }

    void invalidate() {
        _invalidated = true;
        if (_invalidate) _invalidate(this);
    }

    void valmod() {
        validate();
        if (!inner->modified) return;
        if (inner->pushmod) push_ite = nullptr;
        at_ite = nullptr;
        inner->modified = false;
        inner->pushmod = false;
        zip_length = true;
    }

    // A view the engine keeps for itself (a space's live bodies, an option type's types, the
    // world body's shapes) refuses changes instead of letting them corrupt the owner's state.
    void modify_test() const {
        if (immutable) throw runtime::Exception("Cannot change a read-only list");
    }

    // True while the record works on the list it was born with, not on an owner's list (from get(),
    // or set into `inner` later by an owner that re-points its view).
    [[nodiscard]] bool ownsInner() const { return ownInner_ != nullptr && ownInner_.get() == inner; }

    // The owner of the viewed list is going: the view keeps working on an empty list of its own,
    // read-only and without hooks, so a caller still holding it reads nothing instead of freed memory.
    void detach() {
        ownInner_ = std::make_unique<Inner>();
        inner = ownInner_.get();
        immutable = true;
        _invalidate = nullptr;
        _validate = nullptr;
        adder = nullptr;
        post_adder = nullptr;
        subber = nullptr;
        at_ite = nullptr;
        push_ite = nullptr;
        at_index = 0;
        zip_length = true;
    }

    // A new public list viewing `list`, which stays the owner's: the view sees the owner's later
    // changes at its next valmod.
    [[nodiscard]] static runtime::Ref<PubList> get(Inner* list, bool immutable = false) {
        auto pub = runtime::make<PubList>();
        KI_TList* r = pub->ki_inner;
        r->inner = list;
        r->ownInner_.reset();
        if (immutable) r->immutable = true;
        r->zip_length = true;
        return pub;
    }

private:
    // The empty list a record is born with; dropped when get() points the record elsewhere.
    std::unique_ptr<Inner> ownInner_;
};

}  // namespace kite_impl::util
