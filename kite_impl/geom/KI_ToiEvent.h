// One pair of shapes under continuous collision in the current step: the shapes, the sweep's
// result (the fraction of the step at which they touch, or -1) and its witness points. Pooled;
// an event keeps its three vectors for its whole life.
#pragma once

namespace kite_impl::shape {
struct KI_Shape;
}
namespace kite_impl::dynamics {
struct KI_ColArbiter;
}

namespace kite_impl::geom {

struct KI_Vec2;

struct KI_ToiEvent {
    KI_ToiEvent* next = nullptr;
    double toi = 0.0;
    shape::KI_Shape* s1 = nullptr;
    shape::KI_Shape* s2 = nullptr;
    dynamics::KI_ColArbiter* arbiter = nullptr;
    bool frozen1 = false;
    bool frozen2 = false;
    KI_Vec2* c1 = nullptr;
    KI_Vec2* c2 = nullptr;
    KI_Vec2* axis = nullptr;
    bool slipped = false;
    bool failed = false;
    bool kinematic = false;

    static inline KI_ToiEvent* ki_pool = nullptr;

    KI_ToiEvent();
    ~KI_ToiEvent();
    KI_ToiEvent(const KI_ToiEvent&) = delete;
    KI_ToiEvent& operator=(const KI_ToiEvent&) = delete;

    // The pool's first event (its next cleared), or a new one.
    [[nodiscard]] static KI_ToiEvent* take();
    static void giveBack(KI_ToiEvent* e);
};

}  // namespace kite_impl::geom
