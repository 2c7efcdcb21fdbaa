#include "heron/errors/IllegalOperationError.h"

#include <utility>

namespace heron::errors {

IllegalOperationError::IllegalOperationError(std::optional<std::string> message) : Error(std::move(message), 0) { name = "IllegalOperationError"; }

}  // namespace heron::errors
