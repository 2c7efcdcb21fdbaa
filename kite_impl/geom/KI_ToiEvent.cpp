#include "kite_impl/geom/KI_ToiEvent.h"

#include "kite_impl/geom/KI_Vec2.h"

namespace kite_impl::geom {

KI_ToiEvent::KI_ToiEvent() : c1(new KI_Vec2()), c2(new KI_Vec2()), axis(new KI_Vec2()) {}

KI_ToiEvent::~KI_ToiEvent() {
    delete c1;
    delete c2;
    delete axis;
}

KI_ToiEvent* KI_ToiEvent::take() {
    KI_ToiEvent* e = ki_pool;
    if (!e) return new KI_ToiEvent();
    ki_pool = e->next;
    e->next = nullptr;
    return e;
}

void KI_ToiEvent::giveBack(KI_ToiEvent* e) {
    e->next = ki_pool;
    ki_pool = e;
}

}  // namespace kite_impl::geom
