#include "kite/dynamics/InteractionFilter.h"
#include "kite_impl/KI_Handles.h"
#include "runtime/ClassInfo.h"

RUNTIME_REGISTER_CLASS(kite::dynamics::InteractionFilter, "kite.dynamics.InteractionFilter", runtime::Object) {
    // The record, read by name; never written: it is this object's alone.
    c.field("ki_inner", [](kite::dynamics::InteractionFilter& o) {
        return kite_impl::innerHandle(o, &kite::dynamics::InteractionFilter::ki_inner);
    });
    c.constructor([](runtime::Args a) {
        return runtime::make<kite::dynamics::InteractionFilter>(
            runtime::argOr<int32_t>(a, 0, 1), runtime::argOr<int32_t>(a, 1, -1), runtime::argOr<int32_t>(a, 2, 1),
            runtime::argOr<int32_t>(a, 3, -1), runtime::argOr<int32_t>(a, 4, 1), runtime::argOr<int32_t>(a, 5, -1));
    });
}

namespace kite::dynamics {

using kite_impl::dynamics::KI_InteractionFilter;

InteractionFilter::InteractionFilter(int32_t collisionGroup, int32_t collisionMask, int32_t sensorGroup,
                                     int32_t sensorMask, int32_t fluidGroup, int32_t fluidMask) {
    ki_inner = KI_InteractionFilter::take();
    KI_InteractionFilter::hold(ki_inner);
    ki_inner->outer = this;
    write_(&KI_InteractionFilter::collisionGroup, collisionGroup);
    write_(&KI_InteractionFilter::collisionMask, collisionMask);
    write_(&KI_InteractionFilter::sensorGroup, sensorGroup);
    write_(&KI_InteractionFilter::sensorMask, sensorMask);
    write_(&KI_InteractionFilter::fluidGroup, fluidGroup);
    write_(&KI_InteractionFilter::fluidMask, fluidMask);
}

InteractionFilter::~InteractionFilter() {
    if (ki_inner && ki_inner->outer == this) ki_inner->outer = nullptr;
    if (ki_inner) KI_InteractionFilter::drop(ki_inner);
}

void InteractionFilter::ki_adopt(KI_InteractionFilter* record) {
    KI_InteractionFilter* own = ki_inner;
    own->outer = nullptr;
    KI_InteractionFilter::hold(record);
    ki_inner = record;
    record->outer = this;
    KI_InteractionFilter::drop(own);
}

int32_t InteractionFilter::write_(int32_t KI_InteractionFilter::*field, int32_t v) {
    if (ki_inner->*field != v) {
        ki_inner->*field = v;
        ki_inner->invalidate();
    }
    return v;
}

}  // namespace kite::dynamics
