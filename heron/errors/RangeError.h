// Thrown when a value lies outside the range a call accepts.
#pragma once

#include <optional>
#include <string>

#include "heron/errors/Error.h"

#include "runtime/ClassDecl.h"

namespace heron::errors {

class RangeError : public Error {
    RUNTIME_CLASS(RangeError);

    explicit RangeError(std::optional<std::string> message = std::nullopt);
};

}  // namespace heron::errors
