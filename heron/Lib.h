// The display layer's static entry point: the root movie clip under which the application's
// content is placed.
#pragma once

#include "runtime/Ref.h"

namespace heron {

namespace display {
class MovieClip;
}

class Lib {
public:
    // Made on first read and kept for the life of the program.
    [[nodiscard]] static display::MovieClip* get_current();

    static runtime::Ref<display::MovieClip> __current;
};

}  // namespace heron
