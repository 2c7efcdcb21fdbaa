// The engine's pooled singly linked list. It keeps no tail and no positions; instead it raises
// `modified` (the chain changed) and `pushmod` (a remembered last node may be stale), which the
// public-list records read and clear. Step code walks head/next/elt directly and may carry out
// these operations' steps itself on the same node free list.
//
// Ownership: a list constructed as owning keeps its elements alive (the membership lists: a
// space's bodies, a body's shapes, a compound's members, an object's callback types). Through the
// element's ki_retain/ki_release it holds a reference to the element's public object from
// insertion to removal; step code never changes such lists node by node. pop_unsafe on an owning
// list hands the list's reference to the caller, who drops it with ki_release. Every other list (a material's shapes, a type's interactors,
// scratch lists) holds plain pointers that its owner keeps valid.
#pragma once

#include <cstdint>

#include "kite_impl/util/KI_Recycler.h"
#include "kite_impl/util/ZNPNode_T.h"
#include "runtime/Exception.h"

namespace kite_impl::util {

template <class T>
struct ZNPList_T {
    KITE_RECYCLED_MEMORY
    using Node = ZNPNode_T<T>;

    Node* head = nullptr;
    bool modified = false;
    bool pushmod = false;
    int32_t length = 0;
    // Set by an owning list: takes (true) or drops (false) the element's reference.
    void (*owns)(T*, bool) = nullptr;

    ZNPList_T() = default;
    // Makes the (still empty) list owning; called by the owner's constructor, in a source file
    // where the element type is complete.
    void ownElements() { owns = &keep_; }
    ZNPList_T(const ZNPList_T&) = delete;
    ZNPList_T& operator=(const ZNPList_T&) = delete;
    // A list dies with its owner; its nodes go back to the free list instead of leaking.
    ~ZNPList_T() {
        while (head) {
            Node* n = head;
            head = n->next;
            T* e = n->elt;
            Node::giveBack(n);
            release_(e);
        }
    }

    T* add(T* o) {
        retain_(o);
        Node* n = Node::take();
        n->elt = o;
        n->next = head;
        head = n;
        ++length;
        modified = true;
        return o;
    }

    Node* insert(Node* cur, T* o) {
        retain_(o);
        Node* n = Node::take();
        n->elt = o;
        if (!cur) {
            n->next = head;
            head = n;
        } else {
            n->next = cur->next;
            cur->next = n;
        }
        ++length;
        modified = true;
        pushmod = true;
        return n;
    }

    void pop() {
        Node* n = head;
        if (!n) throw runtime::Exception("Cannot pop from an empty list");
        head = n->next;
        T* e = n->elt;
        Node::giveBack(n);
        if (!head) pushmod = true;
        --length;
        modified = true;
        release_(e);
    }

    T* pop_unsafe() {
        if (!head) throw runtime::Exception("Cannot pop from an empty list");
        T* e = head->elt;
        retain_(e);  // from an owning list the list's reference passes to the caller (ki_release)
        pop();
        return e;
    }

    Node* erase(Node* pre) {
        Node* old = pre ? pre->next : head;
        if (!old) throw runtime::Exception("Cannot erase past the end of a list");
        Node* ret = old->next;
        if (pre)
            pre->next = ret;
        else
            head = ret;
        T* e = old->elt;
        Node::giveBack(old);
        --length;
        modified = true;
        pushmod = true;
        release_(e);
        return ret;
    }

    void remove(T* o) {
        Node* pre = nullptr;
        for (Node* cur = head; cur; pre = cur, cur = cur->next) {
            if (cur->elt == o) {
                erase(pre);
                return;
            }
        }
    }

    void clear() {
        while (head) pop();
        pushmod = true;
    }

    void reverse() {
        Node* prev = nullptr;
        Node* cur = head;
        while (cur) {
            Node* nx = cur->next;
            cur->next = prev;
            head = cur;
            prev = cur;
            cur = nx;
        }
        modified = true;
        pushmod = true;
    }

    [[nodiscard]] bool has(T* o) const {
        for (Node* cur = head; cur; cur = cur->next)
            if (cur->elt == o) return true;
        return false;
    }

    [[nodiscard]] Node* iterator_at(int32_t index) const {
        Node* cur = head;
        while (index > 0 && cur) {
            cur = cur->next;
            --index;
        }
        return cur;
    }

private:
    static void keep_(T* e, bool take) {
        if (take)
            e->ki_retain();
        else
            e->ki_release();
    }
    void retain_(T* e) {
        if (owns && e) owns(e, true);
    }
    void release_(T* e) {
        if (owns && e) owns(e, false);
    }
};

}  // namespace kite_impl::util
