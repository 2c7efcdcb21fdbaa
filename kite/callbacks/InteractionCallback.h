// Handed to an interaction listener: two interactors began, continue or ended an interaction.
// "Cb:" event ":" int1 "/" int2 " : " arbiters " : listener: " listener.
#pragma once

#include "kite/callbacks/Callback.h"

namespace kite::callbacks {

class InteractionCallback : public Callback {
public:
    InteractionCallback() = default;
    [[nodiscard]] std::string toString() const override;
};

}  // namespace kite::callbacks
