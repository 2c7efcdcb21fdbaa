// Thrown when a value has the wrong kind, null included.
#pragma once

#include "heron/errors/Error.h"

#include "runtime/ClassInfo.h"

namespace heron::errors {

class TypeError : public Error {
    RUNTIME_CLASS(TypeError);

    explicit TypeError(std::optional<std::string> message = std::nullopt);
};

}  // namespace heron::errors
