// Thrown when an argument is not acceptable.
#pragma once

#include "heron/errors/Error.h"

namespace heron::errors {

class ArgumentError : public Error {
public:
    explicit ArgumentError(std::optional<std::string> message = std::nullopt);
};

}  // namespace heron::errors
