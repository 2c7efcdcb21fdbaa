#include "heron/errors/IOError.h"

#include "runtime/ClassInfo.h"

#include <utility>

namespace heron::errors {

IOError::IOError(std::optional<std::string> message) : Error(std::move(message), 0) { name = "IOError"; }

}  // namespace heron::errors

RUNTIME_REGISTER_CLASS(heron::errors::IOError, "heron.errors.IOError", heron::errors::Error) {
    c.constructor([](runtime::Args a) {
        return runtime::make<heron::errors::IOError>(runtime::arg<std::optional<std::string>>(a, 0));
    });
}
