// Thrown by byte streams read past their end. Whatever message and id it is given, it carries
// id 2030 and "End of file was encountered".
#pragma once

#include <optional>
#include <string>

#include "heron/errors/IOError.h"

#include "runtime/ClassDecl.h"

namespace heron::errors {

class EOFError : public IOError {
    RUNTIME_CLASS(EOFError);

    explicit EOFError(std::optional<std::string> message = std::nullopt, int32_t id = 0);
};

}  // namespace heron::errors
