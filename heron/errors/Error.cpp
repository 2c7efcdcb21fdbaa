#include "heron/errors/Error.h"

#include "runtime/ClassInfo.h"

#include <utility>

namespace heron::errors {

Error::Error(std::optional<std::string> message, int32_t id)
    : runtime::Exception(message ? std::move(*message) : std::string()), errorID(id) {}

std::string Error::toString() const { return messageIsNull_ ? std::string("Error") : message_; }

void Error::clearMessage_() {
    message_.clear();
    messageIsNull_ = true;
}

}  // namespace heron::errors

RUNTIME_REGISTER_CLASS(heron::errors::Error, "heron.errors.Error", runtime::Object) {
    using heron::errors::Error;
    c.field("errorID", &Error::errorID).field("name", &Error::name);
    c.method("toString", &Error::toString);
    c.constructor([](runtime::Args a) {
        return runtime::make<Error>(runtime::arg<std::optional<std::string>>(a, 0), runtime::argOr<int32_t>(a, 1, 0));
    });
}
