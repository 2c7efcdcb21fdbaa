// Thrown when an operation is not possible in the current state (the GPU layer raises it).
#pragma once

#include "heron/errors/Error.h"

namespace heron::errors {

class IllegalOperationError : public Error {
public:
    explicit IllegalOperationError(std::optional<std::string> message = std::nullopt);
};

}  // namespace heron::errors
