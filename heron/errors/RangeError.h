// Thrown when a value lies outside the range a call accepts.
#pragma once

#include "heron/errors/Error.h"

#include "runtime/ClassInfo.h"

namespace heron::errors {

class RangeError : public Error {
    RUNTIME_CLASS(RangeError);

    explicit RangeError(std::optional<std::string> message = std::nullopt);
};

}  // namespace heron::errors
