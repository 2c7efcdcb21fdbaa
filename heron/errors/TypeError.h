// Thrown when a value has the wrong kind, null included.
#pragma once

#include "heron/errors/Error.h"

namespace heron::errors {

class TypeError : public Error {
public:
    explicit TypeError(std::optional<std::string> message = std::nullopt);
};

}  // namespace heron::errors
