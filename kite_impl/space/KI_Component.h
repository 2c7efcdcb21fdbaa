// The sleeping and island record of a body or joint in a space. Pooled.
#pragma once

#include <cstdint>

namespace kite_impl::phys {
struct KI_Body;
}
namespace kite_impl::constraint {
struct KI_Constraint;
}

namespace kite_impl::space {

struct KI_Island;

struct KI_Component {
    KI_Component* next = nullptr;
    KI_Component* parent = nullptr;
    int32_t rank = 0;
    bool isBody = false;
    phys::KI_Body* body = nullptr;
    constraint::KI_Constraint* constraint = nullptr;
    KI_Island* island = nullptr;
    bool sleeping = false;
    int32_t waket = 0;
    bool woken = false;

    static inline KI_Component* ki_pool = nullptr;

    // A component that is its own root, awake, with no island.
    [[nodiscard]] static KI_Component* take() {
        KI_Component* c = ki_pool;
        if (!c) {
            c = new KI_Component();
        } else {
            ki_pool = c->next;
            c->next = nullptr;
        }
        c->parent = c;
        c->rank = 0;
        c->island = nullptr;
        c->sleeping = false;
        c->waket = 0;
        c->woken = false;
        return c;
    }
    // Root of c's set; every component passed on the way ends up pointing straight at it.
    [[nodiscard]] static KI_Component* find(KI_Component* c) {
        KI_Component* root = c;
        while (root->parent != root) root = root->parent;
        while (c != root) {
            KI_Component* up = c->parent;
            c->parent = root;
            c = up;
        }
        return root;
    }
    // Union by rank of the sets of a and b.
    static void join(KI_Component* a, KI_Component* b) {
        KI_Component* x = find(a);
        KI_Component* y = find(b);
        if (x == y) return;
        if (x->rank < y->rank) {
            x->parent = y;
        } else {
            y->parent = x;
            if (x->rank == y->rank) ++x->rank;
        }
    }
    static void giveBack(KI_Component* c) {
        c->body = nullptr;
        c->constraint = nullptr;
        c->next = ki_pool;
        ki_pool = c;
    }
};

}  // namespace kite_impl::space
