#include "heron/errors/IllegalOperationError.h"

#include "runtime/ClassInfo.h"

#include <utility>

namespace heron::errors {

IllegalOperationError::IllegalOperationError(std::optional<std::string> message) : Error(std::move(message), 0) { name = "IllegalOperationError"; }

}  // namespace heron::errors

RUNTIME_REGISTER_CLASS(heron::errors::IllegalOperationError, "heron.errors.IllegalOperationError", heron::errors::Error) {
    c.constructor([](runtime::Args a) {
        return runtime::make<heron::errors::IllegalOperationError>(runtime::arg<std::optional<std::string>>(a, 0));
    });
}
