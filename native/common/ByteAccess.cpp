#include "native/common/ByteAccess.h"

#include <algorithm>

namespace native {

bool isSingleLine(std::string_view text) noexcept {
    return std::none_of(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
}

runtime::Value makeIntPair(std::string_view first, int32_t a, std::string_view second, int32_t b) {
    runtime::Value record = runtime::Value::object();
    record.setField(first, runtime::Value(a));
    record.setField(second, runtime::Value(b));
    return record;
}

}  // namespace native
