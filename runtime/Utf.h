// UTF-8 <-> UTF-16 conversion and the UTF-16 code-unit helpers of the text classes. Strings are
// UTF-8 everywhere; text classes that count characters keep std::u16string and index it in code
// units, as the original runtime did. Invalid input never fails: each bad sequence becomes U+FFFD.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace runtime::utf {

inline constexpr char32_t kReplacement = 0xFFFD;

[[nodiscard]] std::u16string toUtf16(std::string_view utf8);
[[nodiscard]] std::string toUtf8(std::u16string_view utf16);
// The same text with every invalid sequence replaced by U+FFFD (overlong forms, surrogates,
// truncated sequences and values above U+10FFFF included).
[[nodiscard]] std::string sanitizeUtf8(std::string_view utf8);
[[nodiscard]] bool isValidUtf8(std::string_view utf8) noexcept;
// The text as it may safely reach a terminal or a log: control characters (U+0000 to U+001F,
// U+007F to U+009F) as \u00NN, each byte of an invalid sequence as \xNN and a backslash doubled,
// so that a hostile text can neither move the cursor nor pass for an escape of its own.
[[nodiscard]] std::string printable(std::string_view utf8);
// A message's text as it may reach a terminal: as printable, but keeping its line breaks, tabs
// and backslashes, which the program's own messages use as they are.
[[nodiscard]] std::string withoutControls(std::string_view utf8);
// Appends the UTF-8 form of one code point (surrogates and values above U+10FFFF give U+FFFD).
void appendUtf8(std::string& out, char32_t cp);
void appendUtf16(std::u16string& out, char32_t cp);

// Length in UTF-16 code units of a UTF-8 text, without converting it.
[[nodiscard]] size_t utf16Length(std::string_view utf8) noexcept;
// Byte offset in `utf8` of UTF-16 index `index` (clamped to the text's end); an index inside a
// surrogate pair maps to the start of that character.
[[nodiscard]] size_t utf8OffsetOfUtf16Index(std::string_view utf8, size_t index) noexcept;
// UTF-16 index of byte offset `offset` (clamped to the text's end).
[[nodiscard]] size_t utf16IndexOfUtf8Offset(std::string_view utf8, size_t offset) noexcept;

[[nodiscard]] inline bool isHighSurrogate(char16_t c) noexcept { return c >= 0xD800 && c <= 0xDBFF; }
[[nodiscard]] inline bool isLowSurrogate(char16_t c) noexcept { return c >= 0xDC00 && c <= 0xDFFF; }

// Code-unit helpers with the runtime's string rules. Indices and lengths are int32_t like the
// system's ints; out-of-range indices never fault.

// The code unit at `index`, or -1 when `index` is outside the text.
[[nodiscard]] int32_t charCodeAt(std::u16string_view s, int32_t index) noexcept;
// The code point starting at `index` (a lone surrogate is returned as is), or -1 outside the text.
[[nodiscard]] int32_t codePointAt(std::u16string_view s, int32_t index) noexcept;
// The one-unit text at `index`, or "" outside the text.
[[nodiscard]] std::u16string charAt(std::u16string_view s, int32_t index);
// One code point as text: one unit, or a surrogate pair above U+FFFF; invalid codes give U+FFFD.
[[nodiscard]] std::u16string fromCharCode(int32_t code);
// `len` units from `pos`; a negative `pos` counts from the end (clamped to 0), a negative `len`
// gives "", a `len` past the end stops at the end.
[[nodiscard]] std::u16string substr(std::u16string_view s, int32_t pos, int32_t len = INT32_MAX);
// Units from `start` up to (not including) `end`; negatives count as 0, both are clamped to the
// length, and the two are swapped when `start` > `end`.
[[nodiscard]] std::u16string substring(std::u16string_view s, int32_t start, int32_t end = INT32_MAX);
// First index of `needle` at or after `start` (a negative start counts from the end), or -1.
[[nodiscard]] int32_t indexOf(std::u16string_view s, std::u16string_view needle, int32_t start = 0) noexcept;
// Last index of `needle` at or before `start` (default: the whole text), or -1.
[[nodiscard]] int32_t lastIndexOf(std::u16string_view s, std::u16string_view needle,
                                  int32_t start = INT32_MAX) noexcept;

}  // namespace runtime::utf
