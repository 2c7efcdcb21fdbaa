// Thrown when reading or writing data fails; base of the end-of-file error.
#pragma once

#include <optional>
#include <string>

#include "heron/errors/Error.h"

#include "runtime/ClassDecl.h"

namespace heron::errors {

class IOError : public Error {
    RUNTIME_CLASS(IOError);

    explicit IOError(std::optional<std::string> message = std::nullopt);
};

}  // namespace heron::errors
