#include "kite/dynamics/InteractionFilter.h"

namespace kite::dynamics {

using kite_impl::dynamics::KI_InteractionFilter;

InteractionFilter::InteractionFilter(int32_t collisionGroup, int32_t collisionMask, int32_t sensorGroup,
                                     int32_t sensorMask, int32_t fluidGroup, int32_t fluidMask) {
    ki_inner = KI_InteractionFilter::take();
    KI_InteractionFilter::hold(ki_inner);
    ki_inner->outer = this;
    set_collisionGroup(collisionGroup);
    set_collisionMask(collisionMask);
    set_sensorGroup(sensorGroup);
    set_sensorMask(sensorMask);
    set_fluidGroup(fluidGroup);
    set_fluidMask(fluidMask);
}

InteractionFilter::~InteractionFilter() {
    if (ki_inner->outer == this) ki_inner->outer = nullptr;
    KI_InteractionFilter::drop(ki_inner);
}

void InteractionFilter::ki_adopt(KI_InteractionFilter* record) {
    KI_InteractionFilter* own = ki_inner;
    own->outer = nullptr;
    KI_InteractionFilter::hold(record);
    ki_inner = record;
    record->outer = this;
    KI_InteractionFilter::drop(own);
}

int32_t InteractionFilter::__write(int32_t KI_InteractionFilter::*field, int32_t v) {
    if (ki_inner->*field != v) {
        ki_inner->*field = v;
        ki_inner->invalidate();
    }
    return v;
}

int32_t InteractionFilter::get_collisionGroup() const { return ki_inner->collisionGroup; }
int32_t InteractionFilter::set_collisionGroup(int32_t v) { return __write(&KI_InteractionFilter::collisionGroup, v); }
int32_t InteractionFilter::get_collisionMask() const { return ki_inner->collisionMask; }
int32_t InteractionFilter::set_collisionMask(int32_t v) { return __write(&KI_InteractionFilter::collisionMask, v); }
int32_t InteractionFilter::get_sensorGroup() const { return ki_inner->sensorGroup; }
int32_t InteractionFilter::set_sensorGroup(int32_t v) { return __write(&KI_InteractionFilter::sensorGroup, v); }
int32_t InteractionFilter::get_sensorMask() const { return ki_inner->sensorMask; }
int32_t InteractionFilter::set_sensorMask(int32_t v) { return __write(&KI_InteractionFilter::sensorMask, v); }
int32_t InteractionFilter::get_fluidGroup() const { return ki_inner->fluidGroup; }
int32_t InteractionFilter::set_fluidGroup(int32_t v) { return __write(&KI_InteractionFilter::fluidGroup, v); }
int32_t InteractionFilter::get_fluidMask() const { return ki_inner->fluidMask; }
int32_t InteractionFilter::set_fluidMask(int32_t v) { return __write(&KI_InteractionFilter::fluidMask, v); }

}  // namespace kite::dynamics
