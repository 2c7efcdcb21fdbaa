#include "wren/_internal/backend/native/EventInfoFields.h"

#include "runtime/Exception.h"

namespace wren::_internal::backend::native::EventInfoFields {

std::optional<std::string> toText(const runtime::Value& value) {
    if (value.isNull()) return std::nullopt;
    if (value.isString()) return value.asString();
    return value.toString();
}

runtime::Value fromText(const std::optional<std::string>& text) {
    return text ? runtime::Value(*text) : runtime::Value();
}

void invalid(std::string_view name) { throw runtime::Exception("Invalid field:" + std::string(name)); }

}  // namespace wren::_internal::backend::native::EventInfoFields
