#include "kite_impl/geom/KI_Mat23.h"

namespace kite_impl::geom {

KI_Mat23* KI_Mat23::get() {
    KI_Mat23* m = ki_pool;
    if (!m) return new KI_Mat23();
    ki_pool = m->next;
    m->next = nullptr;
    return m;
}

}  // namespace kite_impl::geom
