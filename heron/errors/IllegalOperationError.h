// Thrown when an operation is not possible in the current state (the GPU layer raises it).
#pragma once

#include <optional>
#include <string>

#include "heron/errors/Error.h"

#include "runtime/ClassDecl.h"

namespace heron::errors {

class IllegalOperationError : public Error {
    RUNTIME_CLASS(IllegalOperationError);

    explicit IllegalOperationError(std::optional<std::string> message = std::nullopt);
};

}  // namespace heron::errors
