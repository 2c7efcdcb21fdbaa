#include "heron/errors/TypeError.h"

#include <utility>

namespace heron::errors {

TypeError::TypeError(std::optional<std::string> message) : Error(std::move(message), 0) { name = "TypeError"; }

}  // namespace heron::errors
