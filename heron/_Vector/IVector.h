// Marks the display layer's typed vectors; nothing is called through it.
#pragma once

namespace heron::_Vector {

class IVector {
public:
    virtual ~IVector() = default;
};

}  // namespace heron::_Vector
