// Turns text in the HTML subset ("a", "b", "br", "em", "font", "i", "li", "p", "textformat", "u")
// into the plain text a field shows and the format ranges that cover it. A single pass over the
// text cut at every "<"; unknown tags open a neutral level; malformed text never fails and never
// loses the text around the fault.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "heron/text/StyleSheet.h"
#include "heron/text/TextFormat.h"
#include "heron/text/_internal/TextFormatRange.h"
#include "runtime/Ref.h"
#include "runtime/Regex.h"

namespace heron::text::_internal {

class HTMLParser {
public:
    HTMLParser() = delete;

    [[nodiscard]] static std::u16string parse(std::u16string value, bool multiline, StyleSheet* styleSheet,
                                              const runtime::Ref<TextFormat>& textFormat,
                                              std::vector<runtime::Ref<TextFormatRange>>& textFormatRanges);
    [[nodiscard]] static std::optional<std::u16string> __getAttributeMatch(runtime::Regex16& regex);
    [[nodiscard]] static std::u16string __htmlUnescape(std::u16string value);
    // The system's integer parse: blanks skipped, "0x" after an optional sign reads hexadecimal,
    // else decimal; stops at the first character that is not a digit; no decimal digit gives null.
    [[nodiscard]] static std::optional<int32_t> parseInt_(std::u16string_view text);
};

}  // namespace heron::text::_internal
