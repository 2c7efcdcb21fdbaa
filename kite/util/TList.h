// Public typed list: a view over an engine list through its KI_TList record. It holds no elements;
// the owner keeps changing the underlying list and the view follows at its next read. Hooks on
// the record let the owner refuse, observe and carry out insertions and removals. A view over a
// list of another shape (a polygon's vertex ring) overrides every reading and changing operation:
// those of KITE_LIST_OPERATIONS below, which the view checks when it compiles.
//
// A list that works on its own inner list (no owner behind it) may have to keep the records of
// its elements alive itself; Traits can take part through three optional functions:
// onInserted(Pub*), onRemoved(Pub*) and releaseElements(inner list&). A Traits that must know
// whether the element is still listed after a removal (listed twice) takes onRemoved(Pub*, bool
// stillListed) instead, and pays a walk of the list for every removal.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

#include "kite/util/TIterator.h"
#include "kite_impl/util/KI_Handle.h"
#include "kite_impl/util/KI_Recycler.h"
#include "kite_impl/util/KI_TList.h"
#include "runtime/Exception.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

// Every operation of the list that reads or changes its elements: each is virtual, and every other
// operation is made of these. A view over a list of another shape overrides each one and says so
// with KITE_LIST_OVERRIDES_EVERY_OPERATION(View), which does not compile while one of them is left
// to this class. An operation added to the list that reaches the elements itself joins this list,
// and the views then fail to compile until they override it too.
// clang-format off
#define KITE_LIST_OPERATIONS(X, View)                                                \
    X(View, ki_gl) X(View, ki_vm) X(View, at) X(View, has) X(View, push)             \
    X(View, unshift) X(View, pop) X(View, shift) X(View, remove) X(View, clear)
// clang-format on
#define KITE_LIST_OVERRIDDEN_(View, op)                      \
    static_assert(::kite::util::declaredIn<View>(&View::op), \
                  #View " leaves the list operation " #op    \
                        " to the list it views: it would act on that list's own empty nodes");
#define KITE_LIST_OVERRIDES_EVERY_OPERATION(View) KITE_LIST_OPERATIONS(KITE_LIST_OVERRIDDEN_, View)

namespace kite::util {

// Whether the member function a class's name leads to is declared in class C itself.
template <class C, class D, class F>
consteval bool declaredIn(F D::*) {
    return std::is_same_v<C, D>;
}

template <class TraitsT>
class TList : public runtime::Object {
public:
    KITE_RECYCLED_MEMORY
    using Traits = TraitsT;
    using Record = kite_impl::util::KI_TList<Traits>;
    using Pub = typename Traits::Pub;
    using PubList = typename Traits::PubList;
    using Elt = typename Traits::Elt;
    using Node = typename Record::Node;
    using Iterator = TIterator<Traits>;

    Record* ki_inner = nullptr;

    TList() : record_(std::make_unique<Record>()) {
        ki_inner = record_.get();
        ki_inner->outer = this;
    }

    ~TList() override {
        if constexpr (requires(typename Record::Inner& l) { Traits::releaseElements(l); }) {
            if (ki_inner && ki_inner->ownsInner() && ki_inner->inner) Traits::releaseElements(*ki_inner->inner);
        }
    }

    [[nodiscard]] int32_t get_length() { return ki_gl(); }

    [[nodiscard]] virtual int32_t ki_gl() {
        Record& r = *ki_inner;
        r.valmod();
        if (r.zip_length) {
            r.zip_length = false;
            r.user_length = r.inner->length;
        }
        return r.user_length;
    }

    virtual void ki_vm() { ki_inner->valmod(); }

    [[nodiscard]] virtual runtime::Ref<Pub> at(int32_t index) {
        Record& r = *ki_inner;
        r.valmod();
        const int32_t len = ki_gl();
        if (index < 0 || index >= len) throwIndex(index, len);
        if (r.reverse_flag) index = len - 1 - index;
        return cursorAt_(index);
    }


    [[nodiscard]] virtual bool has(Pub* o) {
        ki_inner->valmod();
        return ki_inner->inner->has(Traits::innerOf(o));
    }

    virtual bool push(Pub* o) { return __insert(o, false); }
    virtual bool unshift(Pub* o) { return __insert(o, true); }
    // Where it costs least: the head of the engine list, whichever way the list reads.
    bool add(Pub* o) { return ki_inner->reverse_flag ? push(o) : unshift(o); }

    virtual runtime::Ref<Pub> pop() { return take_(true); }
    virtual runtime::Ref<Pub> shift() { return take_(false); }

    virtual bool remove(Pub* o) {
        Record& r = *ki_inner;
        r.modify_test();
        r.valmod();
        Elt* e = Traits::innerOf(o);
        Node* n = r.inner->head;
        while (n && n->elt != e) n = n->next;
        if (!n) return false;
        if (r.subber) r.subber(o);
        if (!r.dontremove) {
            r.inner->remove(e);
            removed_(o, e);
        }
        r.invalidate();
        return true;
    }

    // Each pass takes the inner head out. A subber that is meant to unlink it (dontremove) but
    // does not would otherwise keep the loop going for ever, so at most the starting length of
    // passes run.
    virtual void clear() {
        Record& r = *ki_inner;
        r.valmod();
        int64_t passes = 0;  // counted, not read from `length`, which a write by name may have changed
        for (auto* n = r.inner->head; n; n = n->next) ++passes;
        for (; passes > 0 && r.inner->head; --passes) {
            if (r.reverse_flag)
                pop();
            else
                shift();
        }
    }

    [[nodiscard]] bool empty() { return ki_gl() == 0; }

    [[nodiscard]] runtime::Ref<Iterator> iterator() {
        ki_vm();
        return Iterator::get(static_cast<PubList*>(this));
    }

    [[nodiscard]] std::string toString() {
        ki_vm();
        std::string s = "[";
        bool first = true;
        auto it = iterator();
        while (it->hasNext()) {
            if (!first) s += ",";
            first = false;
            runtime::Ref<Pub> e = it->next();
            s += e ? e->toString() : std::string("NULL");
        }
        return s + "]";
    }

protected:
    // The element at an engine-list position (already mapped and checked), through the forward
    // cursor: reading by increasing index costs one step each.
    [[nodiscard]] runtime::Ref<Pub> cursorAt_(int32_t index) {
        Record& r = *ki_inner;
        if (index < r.at_index || !r.at_ite) {
            r.at_index = index;
            r.at_ite = r.inner->iterator_at(index);
        } else {
            while (r.at_ite && r.at_index != index) {
                ++r.at_index;
                r.at_ite = r.at_ite->next;
            }
        }
        // A cached count or cursor written by name can send the walk past the end.
        if (!r.at_ite) throw runtime::Exception("List length does not match its nodes");
        return Traits::outerOf(r.at_ite->elt);
    }

    [[noreturn]] static void throwIndex(int32_t index, int32_t len) {
        throw runtime::Exception("Index " + std::to_string(index) + " is out of bounds for a list of length " +
                                 std::to_string(len));
    }

private:
    bool __insert(Pub* o, bool front) {
        Record& r = *ki_inner;
        r.modify_test();
        r.valmod();
        if (r.adder && !r.adder(o)) return false;
        Elt* e = Traits::innerOf(o);
        if (front != r.reverse_flag) {
            r.inner->add(e);
        } else {
            if (!r.push_ite) r.push_ite = r.inner->head ? r.inner->iterator_at(ki_gl() - 1) : nullptr;
            // Our own append leaves push_ite at the new tail: keep it valid across the next
            // valmod, so building a list by pushes stays linear. Any other change since the last
            // valmod still drops it.
            const bool tailKept = !r.inner->pushmod;
            r.push_ite = r.inner->insert(r.push_ite, e);
            if (tailKept) r.inner->pushmod = false;
        }
        if constexpr (requires(Pub* p) { Traits::onInserted(p); }) {
            if (r.ownsInner()) Traits::onInserted(o);
        }
        if (r.keep) r.keep->hold(runtime::Ref<runtime::Object>(o));
        r.invalidate();
        if (r.post_adder) r.post_adder(o);
        return true;
    }

    // atEnd: the view's last element (pop), else its first (shift).
    runtime::Ref<Pub> take_(bool atEnd) {
        Record& r = *ki_inner;
        r.modify_test();
        r.valmod();
        if (!r.inner->head) throw runtime::Exception(atEnd ? "Cannot pop from an empty list" : "Cannot shift from an empty list");
        runtime::Ref<Pub> e;
        if (atEnd == r.reverse_flag) {
            Elt* rec = r.inner->head->elt;
            e = Traits::outerOf(rec);
            if (r.subber) r.subber(e.get());
            if (!r.dontremove) {
                r.inner->pop();
                removed_(e.get(), rec);
            }
        } else {
            if (r.at_ite && !r.at_ite->next) r.at_ite = nullptr;
            r.valmod();
            const int32_t n = ki_gl();
            Node* pre = n <= 1 ? nullptr : r.inner->iterator_at(n - 2);
            Node* node = pre ? pre->next : r.inner->head;
            if (!node) throw runtime::Exception("List length does not match its nodes");
            Elt* rec = node->elt;
            e = Traits::outerOf(rec);
            if (r.subber) r.subber(e.get());
            if (!r.dontremove) {
                r.inner->erase(pre);
                removed_(e.get(), rec);
            }
        }
        r.invalidate();
        return e;
    }

    void removed_(Pub* o, Elt* rec) {
        if constexpr (requires(Pub* p) { Traits::onRemoved(p, true); }) {
            if (o && ki_inner->ownsInner()) Traits::onRemoved(o, ki_inner->inner->has(rec));
        } else if constexpr (requires(Pub* p) { Traits::onRemoved(p); }) {
            if (o && ki_inner->ownsInner()) Traits::onRemoved(o);
        }
    }

    std::unique_ptr<Record> record_;
};

}  // namespace kite::util
