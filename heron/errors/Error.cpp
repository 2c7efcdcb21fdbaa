#include "heron/errors/Error.h"

#include <utility>

namespace heron::errors {

Error::Error(std::optional<std::string> message, int32_t id)
    : runtime::Exception(message ? std::move(*message) : std::string()), errorID(id) {}

std::string Error::toString() const { return __messageIsNull ? std::string("Error") : __message; }

void Error::__clearMessage() {
    __message.clear();
    __messageIsNull = true;
}

}  // namespace heron::errors
