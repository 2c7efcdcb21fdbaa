#include "heron/errors/ArgumentError.h"

#include "runtime/ClassInfo.h"

#include <utility>

namespace heron::errors {

ArgumentError::ArgumentError(std::optional<std::string> message) : Error(std::move(message), 0) { name = "ArgumentError"; }

}  // namespace heron::errors

RUNTIME_REGISTER_CLASS(heron::errors::ArgumentError, "heron.errors.ArgumentError", heron::errors::Error) {
    c.constructor([](runtime::Args a) {
        return runtime::make<heron::errors::ArgumentError>(runtime::arg<std::optional<std::string>>(a, 0));
    });
}
