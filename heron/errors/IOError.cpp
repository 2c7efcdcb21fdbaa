#include "heron/errors/IOError.h"

#include <utility>

namespace heron::errors {

IOError::IOError(std::optional<std::string> message) : Error(std::move(message), 0) { name = "IOError"; }

}  // namespace heron::errors
