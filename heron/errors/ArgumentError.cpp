#include "heron/errors/ArgumentError.h"

#include <utility>

namespace heron::errors {

ArgumentError::ArgumentError(std::optional<std::string> message) : Error(std::move(message), 0) { name = "ArgumentError"; }

}  // namespace heron::errors
