// Handed to a constraint listener: a constraint of its callback types woke, fell asleep or broke.
// "Cb:" event ":" constraint " : listener: " listener.
#pragma once

#include "kite/callbacks/Callback.h"

namespace kite::callbacks {

class ConstraintCallback : public Callback {
public:
    ConstraintCallback() = default;
    [[nodiscard]] std::string toString() const override;
};

}  // namespace kite::callbacks
