// Thrown when an argument is not acceptable.
#pragma once

#include <optional>
#include <string>

#include "heron/errors/Error.h"

#include "runtime/ClassDecl.h"

namespace heron::errors {

class ArgumentError : public Error {
    RUNTIME_CLASS(ArgumentError);

    explicit ArgumentError(std::optional<std::string> message = std::nullopt);
};

}  // namespace heron::errors
