// The display layer's static entry point: the root movie clip under which the application's
// content is placed.
#pragma once

#include <cstdint>

#include "runtime/Ref.h"

namespace heron {

namespace display {
class MovieClip;
}

class Lib {
public:
    // Made on first read and kept for the life of the program.
    [[nodiscard]] static display::MovieClip* get_current();

    // Milliseconds since start, from the application layer's clock unless `__timer` is set.
    [[nodiscard]] static int32_t getTimer();

    static runtime::Ref<display::MovieClip> __current;
    // A clock that replaces the application layer's (tests drive time with it); null by default.
    static inline int32_t (*__timer)() = nullptr;
};

}  // namespace heron
