#include "runtime/Limits.h"

#include <string>

#include "runtime/Exception.h"

namespace runtime::limits {

int64_t within(int64_t value, int64_t limit, std::string_view what) {
    if (value > limit) {
        throw Exception(std::string(what) + " " + std::to_string(value) + " is past its limit of " + std::to_string(limit));
    }
    return value;
}

}  // namespace runtime::limits
