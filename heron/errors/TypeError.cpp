#include "heron/errors/TypeError.h"

#include "runtime/ClassInfo.h"

#include <utility>

namespace heron::errors {

TypeError::TypeError(std::optional<std::string> message) : Error(std::move(message), 0) { name = "TypeError"; }

}  // namespace heron::errors

RUNTIME_REGISTER_CLASS(heron::errors::TypeError, "heron.errors.TypeError", heron::errors::Error) {
    c.constructor([](runtime::Args a) {
        return runtime::make<heron::errors::TypeError>(runtime::arg<std::optional<std::string>>(a, 0));
    });
}
