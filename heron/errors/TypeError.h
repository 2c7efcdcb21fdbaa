// Thrown when a value has the wrong kind, null included.
#pragma once

#include <optional>
#include <string>

#include "heron/errors/Error.h"

#include "runtime/ClassDecl.h"

namespace heron::errors {

class TypeError : public Error {
    RUNTIME_CLASS(TypeError);

    explicit TypeError(std::optional<std::string> message = std::nullopt);
};

}  // namespace heron::errors
