// UTF-8 and UTF-16 conversions on arbitrary code units: repairs give valid text, valid text
// survives a round trip, and the length and index maps agree with the conversion.
#include "FuzzSupport.h"
#include "runtime/Utf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace runtime::utf;
    using fuzzsupport::require;
    const std::string_view text = fuzzsupport::textOf(data, size);

    const std::string clean = sanitizeUtf8(text);
    require(isValidUtf8(clean), "sanitizeUtf8 gives valid UTF-8");
    require(sanitizeUtf8(clean) == clean, "sanitizeUtf8 is idempotent");
    const std::u16string wide = toUtf16(clean);
    require(toUtf8(wide) == clean, "valid UTF-8 survives a round trip through UTF-16");
    require(utf16Length(clean) == wide.size(), "utf16Length agrees with toUtf16");
    (void)utf16Length(text);
    for (size_t i = 0; i <= wide.size() + 1; i += 1 + wide.size() / 8) {
        const size_t offset = utf8OffsetOfUtf16Index(clean, i);
        require(offset <= clean.size(), "utf8OffsetOfUtf16Index stays inside the text");
        require(utf16IndexOfUtf8Offset(clean, offset) <= wide.size(), "utf16IndexOfUtf8Offset stays inside the text");
    }
    (void)utf8OffsetOfUtf16Index(text, size / 2);
    (void)utf16IndexOfUtf8Offset(text, size / 2);

    // The same bytes read as UTF-16 code units, lone surrogates included.
    std::u16string units(size / 2, u'\0');
    for (size_t i = 0; i < units.size(); ++i) units[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    require(isValidUtf8(toUtf8(units)), "toUtf8 gives valid UTF-8 even from lone surrogates");
    const auto n = static_cast<int32_t>(units.size());
    (void)charCodeAt(units, n / 2);
    (void)codePointAt(units, n / 2);
    (void)charAt(units, n - 1);
    (void)substr(units, n / 3, -1);
    (void)substr(units, -n / 2, n);
    (void)substring(units, n, n / 4);
    (void)indexOf(units, substr(units, n / 2, 2), 1);
    (void)lastIndexOf(units, substr(units, n / 3, 1));
    return 0;
}
