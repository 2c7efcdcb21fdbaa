// A callback record: one event waiting in a space's queue for its listener, or the head of such a
// queue (next = first, prev = last, length = count), or the record behind a space's pre-callback.
// Records are pooled and keep their public callback objects through every reuse, so delivering
// an event allocates nothing once the pool is warm.
#pragma once

#include <cstdint>

#include "runtime/Ref.h"

namespace kite::callbacks {
class BodyCallback;
class ConstraintCallback;
class InteractionCallback;
}  // namespace kite::callbacks
namespace kite::dynamics {
class ArbiterList;
}
namespace kite_impl::phys {
struct KI_Body;
struct KI_Interactor;
}  // namespace kite_impl::phys
namespace kite_impl::constraint {
struct KI_Constraint;
}
namespace kite_impl::dynamics {
struct KI_Arbiter;
}
namespace kite_impl::space {
struct KI_CallbackSet;
}

namespace kite_impl::callbacks {

struct KI_Listener;

struct KI_Callback {
    runtime::Ref<kite::callbacks::BodyCallback> outer_body;
    runtime::Ref<kite::callbacks::ConstraintCallback> outer_con;
    runtime::Ref<kite::callbacks::InteractionCallback> outer_int;
    int32_t event = 0;
    KI_Listener* listener = nullptr;
    KI_Callback* next = nullptr;
    KI_Callback* prev = nullptr;
    int32_t length = 0;
    phys::KI_Interactor* int1 = nullptr;
    phys::KI_Interactor* int2 = nullptr;
    space::KI_CallbackSet* set = nullptr;
    runtime::Ref<kite::dynamics::ArbiterList> wrap_arbiters;
    dynamics::KI_Arbiter* pre_arbiter = nullptr;
    bool pre_swapped = false;
    phys::KI_Body* body = nullptr;
    constraint::KI_Constraint* constraint = nullptr;

    static inline KI_Callback* ki_pool = nullptr;

    KI_Callback();
    ~KI_Callback();
    KI_Callback(const KI_Callback&) = delete;
    KI_Callback& operator=(const KI_Callback&) = delete;

    // Queue operations, on a record used as head.
    void push(KI_Callback* o);
    KI_Callback* pop();
    [[nodiscard]] bool empty() const { return next == nullptr; }

    // The record's public objects, made on first need and kept with the record.
    [[nodiscard]] kite::callbacks::BodyCallback* wrapper_body();
    [[nodiscard]] kite::callbacks::ConstraintCallback* wrapper_con();
    // Also points the record's arbiter view at the pair's current arbiters.
    [[nodiscard]] kite::callbacks::InteractionCallback* wrapper_int();

    // A queued record holds its listener and subjects: a handler earlier in the same drain may
    // take them out of the space and drop them.
    void retainSubjects();
    // Clears what the delivery used, lets go of the subjects and returns the record to the pool;
    // the public objects and the arbiter view stay with it, the view reaching no arbiter.
    void release();
};

}  // namespace kite_impl::callbacks
