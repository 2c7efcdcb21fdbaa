// Public interaction filter: group and mask words for collision, sensing and fluid interaction.
// Writing a word tells the shapes using the filter in a space (their bodies wake).
#pragma once

#include <cstdint>

#include "kite_impl/dynamics/KI_InteractionFilter.h"
#include "runtime/Object.h"

namespace kite::dynamics {

class InteractionFilter : public runtime::Object {
public:
    explicit InteractionFilter(int32_t collisionGroup = 1, int32_t collisionMask = -1, int32_t sensorGroup = 1,
                               int32_t sensorMask = -1, int32_t fluidGroup = 1, int32_t fluidMask = -1);
    ~InteractionFilter() override;

    [[nodiscard]] int32_t get_collisionGroup() const;
    int32_t set_collisionGroup(int32_t v);
    [[nodiscard]] int32_t get_collisionMask() const;
    int32_t set_collisionMask(int32_t v);
    [[nodiscard]] int32_t get_sensorGroup() const;
    int32_t set_sensorGroup(int32_t v);
    [[nodiscard]] int32_t get_sensorMask() const;
    int32_t set_sensorMask(int32_t v);
    [[nodiscard]] int32_t get_fluidGroup() const;
    int32_t set_fluidGroup(int32_t v);
    [[nodiscard]] int32_t get_fluidMask() const;
    int32_t set_fluidMask(int32_t v);

    void ki_adopt(kite_impl::dynamics::KI_InteractionFilter* record);

    kite_impl::dynamics::KI_InteractionFilter* ki_inner = nullptr;

private:
    int32_t __write(int32_t kite_impl::dynamics::KI_InteractionFilter::*field, int32_t v);
};

}  // namespace kite::dynamics
