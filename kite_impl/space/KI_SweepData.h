// One registered shape in the sweep broad phase's list, sharing the shape's own box. Pooled
// through `next`.
#pragma once

#include "kite_impl/util/KI_Recycler.h"

namespace kite_impl::shape {
struct KI_Shape;
}
namespace kite_impl::geom {
struct KI_AABB;
}

namespace kite_impl::space {

struct KI_SweepData {
    KITE_RECYCLED_MEMORY

    KI_SweepData* next = nullptr;
    KI_SweepData* prev = nullptr;
    shape::KI_Shape* shape = nullptr;
    geom::KI_AABB* aabb = nullptr;

    static inline KI_SweepData* ki_pool = nullptr;

    [[nodiscard]] static KI_SweepData* take() {
        KI_SweepData* d = ki_pool;
        if (!d) return new KI_SweepData();
        ki_pool = d->next;
        d->next = nullptr;
        return d;
    }
};

}  // namespace kite_impl::space
