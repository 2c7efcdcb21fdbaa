#include "heron/_Vector/IVector.h"

#include <string>

#include "heron/errors/RangeError.h"
#include "runtime/Limits.h"

namespace heron::_Vector {

void checkLength(size_t length) {
    if (length > static_cast<size_t>(runtime::limits::MaxElements)) {
        throw errors::RangeError("Vector length " + std::to_string(length) + " is past its limit of " +
                                 std::to_string(runtime::limits::MaxElements));
    }
}

}  // namespace heron::_Vector
