// Marks the display layer's typed vectors; nothing is called through it.
#pragma once

#include <cstddef>

namespace heron::_Vector {

// Every vector that grows to a length (a length given or written, an element stored past the end)
// asks here first: past the element limit (runtime::limits::MaxElements) it is RangeError, and
// nothing is allocated.
void checkLength(size_t length);

class IVector {
public:
    virtual ~IVector() = default;
};

}  // namespace heron::_Vector
