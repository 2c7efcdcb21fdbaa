// Handed to a pre-listener while the narrow phase waits for its decision; one per space.
// "Cb:PRE::" int1 "/" int2 " : " arbiter " : listnener: " listener.
#pragma once

#include "kite/callbacks/Callback.h"

namespace kite::callbacks {

class PreCallback : public Callback {
public:
    PreCallback() = default;
    [[nodiscard]] std::string toString() const override;
};

}  // namespace kite::callbacks
