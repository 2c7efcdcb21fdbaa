// Red-black ordered set whose header and nodes are objects of one pooled type: the header holds
// the order (lt), an optional `swapped` notice and the root (in `parent`); users walk the nodes
// directly through data/prev/next/parent. Rebalancing moves elements between nodes instead of
// relinking them where that is cheaper, and reports every such move through `swapped`, so a user
// that keeps node references (element -> node) can follow its elements.
//
// Colours: 0 red, 1 black; 2 (double black) and -1 (negative red) exist only inside a removal,
// where a missing black is pushed upward as a count and absorbed by the two repair routines.
#pragma once

#include <cstdint>
#include <utility>

#include "kite_impl/util/KI_Recycler.h"
#include "runtime/Exception.h"

namespace kite_impl::util {

template <class T>
struct KI_Set_T {
    KITE_RECYCLED_MEMORY

    // Plain functions keep a node small: the users' orders and notices are static functions.
    using Order = bool (*)(T*, T*);
    using Notice = void (*)(T*, T*);

    Order lt = nullptr;
    Notice swapped = nullptr;
    T* data = nullptr;
    KI_Set_T* prev = nullptr;
    KI_Set_T* next = nullptr;
    KI_Set_T* parent = nullptr;
    int32_t colour = 0;
    // True while the object lies in the free list; a second release is refused.
    bool ki_pooled = false;

    // Free headers and nodes alike, linked through next; they live for the run.
    static inline KI_Set_T* ki_pool = nullptr;

    // A header or node: the most recently released object (next cleared), or a new one.
    [[nodiscard]] static KI_Set_T* take() {
        KI_Set_T* n = ki_pool;
        if (!n) return new KI_Set_T();
        ki_pool = n->next;
        n->next = nullptr;
        n->ki_pooled = false;
        return n;
    }

    // Clears every link, the element, the order and the notice; the colour is left as it was.
    static void release(KI_Set_T* n) {
        if (n->ki_pooled) throw runtime::Exception("Set node released twice");
        n->prev = nullptr;
        n->parent = nullptr;
        n->data = nullptr;
        n->lt = nullptr;
        n->swapped = nullptr;
        n->next = ki_pool;
        n->ki_pooled = true;
        ki_pool = n;
    }

    [[nodiscard]] bool empty() const { return parent == nullptr; }

    // The node holding o itself (identity), or null.
    [[nodiscard]] KI_Set_T* find(T* o) const {
        KI_Set_T* cur = parent;
        while (cur && cur->data != o) cur = lt(o, cur->data) ? cur->prev : cur->next;
        return cur;
    }

    // A node whose element is equal to o under lt, or null; o need not be in the set.
    [[nodiscard]] KI_Set_T* find_weak(T* o) const {
        KI_Set_T* cur = parent;
        while (cur) {
            if (lt(o, cur->data))
                cur = cur->prev;
            else if (lt(cur->data, o))
                cur = cur->next;
            else
                break;
        }
        return cur;
    }

    // Adds o after any equal elements already present.
    KI_Set_T* insert(T* o) {
        KI_Set_T* x = take();
        x->data = o;
        if (!parent) {
            parent = x;
        } else {
            KI_Set_T* cur = parent;
            // Ends: each pass steps one level down the tree, to a missing child at the latest.
            for (;;) {
                if (lt(o, cur->data)) {
                    if (!cur->prev) {
                        cur->prev = x;
                        break;
                    }
                    cur = cur->prev;
                } else {
                    if (!cur->next) {
                        cur->next = x;
                        break;
                    }
                    cur = cur->next;
                }
            }
            x->parent = cur;
        }
        colourNew_(x);
        return x;
    }

    // Adds o unless an equal element is present, whose node is then returned unchanged.
    KI_Set_T* try_insert(T* o) {
        KI_Set_T* x;
        if (!parent) {
            x = take();
            x->data = o;
            parent = x;
        } else {
            KI_Set_T* cur = parent;
            // Ends: each pass steps one level down the tree, to a missing child at the latest.
            for (;;) {
                if (lt(o, cur->data)) {
                    if (!cur->prev) {
                        x = take();
                        x->data = o;
                        cur->prev = x;
                        break;
                    }
                    cur = cur->prev;
                } else if (!lt(cur->data, o)) {
                    return cur;
                } else {
                    if (!cur->next) {
                        x = take();
                        x->data = o;
                        cur->next = x;
                        break;
                    }
                    cur = cur->next;
                }
            }
            x->parent = cur;
        }
        colourNew_(x);
        return x;
    }

    void remove(T* o) {
        KI_Set_T* n = find(o);
        if (!n) throw runtime::Exception("Cannot remove an element that is not in the set");
        remove_node(n);
    }

    void remove_node(KI_Set_T* n) {
        if (n->prev && n->next) {
            KI_Set_T* s = n->next;
            while (s->prev) s = s->prev;
            std::swap(n->data, s->data);
            if (swapped) swapped(n->data, s->data);
            n = s;
        }
        KI_Set_T* c = n->prev ? n->prev : n->next;
        if (n->colour == 1) {
            if (c) {
                c->colour = 1;
            } else if (n->parent) {
                KI_Set_T* q = n->parent;
                // Ends: each pass steps one level up, to the root at the latest.
                for (;;) {
                    q->colour += 1;
                    if (q->prev) q->prev->colour -= 1;
                    if (q->next) q->next->colour -= 1;
                    if (absorb_(q->prev) || absorb_(q->next)) break;
                    if (q->colour != 2) break;
                    if (!q->parent) {
                        q->colour = 1;
                        break;
                    }
                    q = q->parent;
                }
            }
        }
        // The repairs may have moved n (a childless red leaf by now); its current parent counts.
        KI_Set_T* par = n->parent;
        if (!par)
            parent = c;
        else if (par->prev == n)
            par->prev = c;
        else
            par->next = c;
        if (c) c->parent = par;
        release(n);
    }

    // x is red and so is its parent. Always restructures the three nodes x, parent and
    // grandparent; the middle one takes the grandparent's colour minus one, which also serves a
    // grandparent that carries a removal's double black.
    void __fix_dbl_red(KI_Set_T* x) {
        // Ends: a pass that goes on takes x two levels up, and the root stops it.
        for (;;) {
            KI_Set_T* p = x->parent;
            KI_Set_T* g = p->parent;
            if (!g) {
                p->colour = 1;
                return;
            }
            KI_Set_T *a, *b, *c, *t0, *t1, *t2, *t3;
            if (p == g->prev) {
                if (x == p->prev) {
                    a = x, b = p, c = g;
                    t0 = x->prev, t1 = x->next, t2 = p->next, t3 = g->next;
                } else {
                    a = p, b = x, c = g;
                    t0 = p->prev, t1 = x->prev, t2 = x->next, t3 = g->next;
                }
            } else {
                if (x == p->prev) {
                    a = g, b = x, c = p;
                    t0 = g->prev, t1 = x->prev, t2 = x->next, t3 = p->next;
                } else {
                    a = g, b = p, c = x;
                    t0 = g->prev, t1 = p->prev, t2 = x->prev, t3 = x->next;
                }
            }
            const int32_t gColour = g->colour;
            KI_Set_T* gp = g->parent;
            if (!gp)
                parent = b;
            else if (gp->prev == g)
                gp->prev = b;
            else
                gp->next = b;
            b->parent = gp;
            link_(a, t0, t1);
            link_(c, t2, t3);
            b->prev = a;
            b->next = c;
            a->parent = b;
            c->parent = b;
            b->colour = gColour - 1;
            a->colour = 1;
            c->colour = 1;
            if (b == parent) {
                b->colour = 1;
                return;
            }
            if (b->colour == 0 && b->parent->colour == 0) {
                x = b;
                continue;
            }
            return;
        }
    }

    // n has colour -1. A rotation done by exchanging the elements of n's parent and n's inner
    // child, so the parent's node stays where it is.
    void __fix_neg_red(KI_Set_T* n) {
        KI_Set_T* p = n->parent;
        const bool left = n == p->prev;
        KI_Set_T* o = left ? n->prev : n->next;
        KI_Set_T* m = left ? n->next : n->prev;
        KI_Set_T* mInner = left ? m->prev : m->next;
        KI_Set_T* mOuter = left ? m->next : m->prev;
        o->colour = 0;
        p->colour = 1;
        n->colour = 1;
        (left ? n->next : n->prev) = mInner;
        if (mInner) mInner->parent = n;
        std::swap(p->data, m->data);
        if (swapped) swapped(p->data, m->data);
        KI_Set_T* pFar = left ? p->next : p->prev;
        (left ? m->prev : m->next) = mOuter;
        if (mOuter) mOuter->parent = m;
        (left ? m->next : m->prev) = pFar;
        if (pFar) pFar->parent = m;
        (left ? p->next : p->prev) = m;
        m->parent = p;
        KI_Set_T* first = left ? o->prev : o->next;
        KI_Set_T* second = left ? o->next : o->prev;
        if (first && first->colour == 0)
            __fix_dbl_red(first);
        else if (second && second->colour == 0)
            __fix_dbl_red(second);
    }

private:
    void colourNew_(KI_Set_T* x) {
        if (!x->parent) {
            x->colour = 1;
        } else {
            x->colour = 0;
            if (x->parent->colour == 0) __fix_dbl_red(x);
        }
    }

    static void link_(KI_Set_T* holder, KI_Set_T* lo, KI_Set_T* hi) {
        holder->prev = lo;
        if (lo) lo->parent = holder;
        holder->next = hi;
        if (hi) hi->parent = holder;
    }

    // One child's share of pushing a removal's missing black upward: true when it was absorbed.
    bool absorb_(KI_Set_T* ch) {
        if (!ch) return false;
        if (ch->colour == -1) {
            __fix_neg_red(ch);
            return true;
        }
        if (ch->colour == 0 && ch->prev && ch->prev->colour == 0) {
            __fix_dbl_red(ch->prev);
            return true;
        }
        if (ch->colour == 0 && ch->next && ch->next->colour == 0) {
            __fix_dbl_red(ch->next);
            return true;
        }
        return false;
    }
};

}  // namespace kite_impl::util
