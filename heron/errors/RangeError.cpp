#include "heron/errors/RangeError.h"

#include <utility>

namespace heron::errors {

RangeError::RangeError(std::optional<std::string> message) : Error(std::move(message), 0) { name = "RangeError"; }

}  // namespace heron::errors
