#include "heron/errors/RangeError.h"

#include "runtime/ClassInfo.h"

#include <utility>

namespace heron::errors {

RangeError::RangeError(std::optional<std::string> message) : Error(std::move(message), 0) { name = "RangeError"; }

}  // namespace heron::errors

RUNTIME_REGISTER_CLASS(heron::errors::RangeError, "heron.errors.RangeError", heron::errors::Error) {
    c.constructor([](runtime::Args a) {
        return runtime::make<heron::errors::RangeError>(runtime::arg<std::optional<std::string>>(a, 0));
    });
}
