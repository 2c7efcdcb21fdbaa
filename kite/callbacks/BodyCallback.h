// Handed to a body listener: a body of its callback types woke or fell asleep.
// "Cb:" event ":" body " : listener: " listener.
#pragma once

#include "kite/callbacks/Callback.h"

namespace kite::callbacks {

class BodyCallback : public Callback {
public:
    BodyCallback() = default;
    [[nodiscard]] std::string toString() const override;
};

}  // namespace kite::callbacks
