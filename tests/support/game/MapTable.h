// What the game's tests expect of map select, taken from the map table the program was built
// with (`Constants.maps`), so that an entry more or less in assets/maps.json changes the
// expectations and not the tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "source/Constants.h"

namespace testsupport {

// The map buttons' statuses, in play order: open (0) for the first `open` maps, locked (3) for the
// rest.
inline std::vector<int32_t> firstMapsOpen(size_t open) {
    std::vector<int32_t> out(Constants::maps.size(), 3);
    for (size_t i = 0; i < open && i < out.size(); ++i) out[i] = 0;
    return out;
}

}  // namespace testsupport
