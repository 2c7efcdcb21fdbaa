// Character codes of display-layer key codes: what a key types with and without Shift on a US
// layout, 0 for keys that type nothing.
#pragma once

#include <cstdint>

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"

namespace heron::ui {

class Keyboard : public runtime::Object {
    RUNTIME_CLASS(Keyboard);

    Keyboard() = default;

    [[nodiscard]] static int32_t __getCharCode(int32_t key, bool shift = false);
};

}  // namespace heron::ui
