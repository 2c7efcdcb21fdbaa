#include "heron/errors/EOFError.h"

#include "runtime/ClassInfo.h"

namespace heron::errors {

EOFError::EOFError(std::optional<std::string>, int32_t) : IOError(std::string("End of file was encountered")) {
    name = "EOFError";
    errorID = 2030;
}

}  // namespace heron::errors

RUNTIME_REGISTER_CLASS(heron::errors::EOFError, "heron.errors.EOFError", heron::errors::IOError) {
    c.constructor([](runtime::Args a) {
        return runtime::make<heron::errors::EOFError>(runtime::arg<std::optional<std::string>>(a, 0),
                                                      runtime::argOr<int32_t>(a, 1, 0));
    });
}
