// Public interaction filter: group and mask words for collision, sensing and fluid interaction,
// given to the constructor; the words live in the record, which shapes share.
#pragma once

#include <cstdint>

#include "kite_impl/dynamics/KI_InteractionFilter.h"
#include "kite_impl/util/KI_Recycler.h"
#include "runtime/ClassDecl.h"
#include "runtime/Object.h"

namespace kite::dynamics {

class InteractionFilter : public runtime::Object {
    RUNTIME_CLASS(InteractionFilter);

public:
    KITE_RECYCLED_MEMORY
    explicit InteractionFilter(int32_t collisionGroup = 1, int32_t collisionMask = -1, int32_t sensorGroup = 1,
                               int32_t sensorMask = -1, int32_t fluidGroup = 1, int32_t fluidMask = -1);
    ~InteractionFilter() override;


    void ki_adopt(kite_impl::dynamics::KI_InteractionFilter* record);

    kite_impl::dynamics::KI_InteractionFilter* ki_inner = nullptr;

private:
    int32_t write_(int32_t kite_impl::dynamics::KI_InteractionFilter::*field, int32_t v);
};

}  // namespace kite::dynamics
