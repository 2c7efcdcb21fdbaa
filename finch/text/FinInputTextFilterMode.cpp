#include "finch/text/FinInputTextFilterMode.h"

namespace finch::text {

RUNTIME_REGISTER_ENUM(finInputTextFilterModeEnum, "finch.text.FinInputTextFilterMode",
                      {{"NONE", 0}, {"ALPHABET", 0}, {"NUMERIC", 0}, {"ALPHANUMERIC", 0}, {"REG", 1}, {"CHARS", 1}});

FinInputTextFilterMode filterMode(FinInputTextFilterModeIndex index) {
    return finInputTextFilterModeEnum().singleton(static_cast<int32_t>(index));
}

FinInputTextFilterMode filterModeREG(const runtime::Ref<runtime::Regex>& expression) {
    const runtime::Value args[] = {runtime::Value(expression)};
    return finInputTextFilterModeEnum()
        .createByIndex(static_cast<int32_t>(FinInputTextFilterModeIndex::REG), args)
        .as<runtime::EnumValue>();
}

FinInputTextFilterMode filterModeCHARS(const std::string& chars) {
    const runtime::Value args[] = {runtime::Value(chars)};
    return finInputTextFilterModeEnum()
        .createByIndex(static_cast<int32_t>(FinInputTextFilterModeIndex::CHARS), args)
        .as<runtime::EnumValue>();
}

}  // namespace finch::text
