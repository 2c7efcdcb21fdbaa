#include "heron/errors/EOFError.h"

namespace heron::errors {

EOFError::EOFError(std::optional<std::string>, int32_t) : IOError(std::string("End of file was encountered")) {
    name = "EOFError";
    errorID = 2030;
}

}  // namespace heron::errors
