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

    [[nodiscard]] static KI_Component* take() {
        KI_Component* c = ki_pool;
        if (!c) return new KI_Component();
        ki_pool = c->next;
        c->next = nullptr;
        return c;
    }
    static void giveBack(KI_Component* c) {
        c->body = nullptr;
        c->constraint = nullptr;
        c->next = ki_pool;
        ki_pool = c;
    }
};

}  // namespace kite_impl::space
