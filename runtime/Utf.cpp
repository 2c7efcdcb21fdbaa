#include "runtime/Utf.h"

#include <algorithm>

namespace runtime::utf {

namespace {
namespace utf_detail {

struct Decoded {
    char32_t cp;
    size_t length;  // bytes consumed, at least 1
    bool valid;
};

// Decodes one character at `i`. An invalid sequence consumes its maximal valid prefix (at least
// one byte), so each bad run gives one replacement as Unicode recommends.
Decoded decodeUtf8(std::string_view s, size_t i) noexcept {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char b0 = byte(i);
    if (b0 < 0x80) return {b0, 1, true};
    size_t need = 0;
    char32_t cp = 0;
    unsigned char lo = 0x80, hi = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        need = 1;
        cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        need = 2;
        cp = b0 & 0x0F;
        if (b0 == 0xE0) lo = 0xA0;       // no overlong forms
        if (b0 == 0xED) hi = 0x9F;       // no surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        need = 3;
        cp = b0 & 0x07;
        if (b0 == 0xF0) lo = 0x90;
        if (b0 == 0xF4) hi = 0x8F;       // nothing above U+10FFFF
    } else {
        return {kReplacement, 1, false};
    }
    size_t k = 1;
    for (; k <= need; ++k) {
        if (i + k >= s.size()) return {kReplacement, k, false};
        unsigned char b = byte(i + k);
        if (k == 1 ? (b < lo || b > hi) : (b < 0x80 || b > 0xBF)) return {kReplacement, k, false};
        cp = (cp << 6) | (b & 0x3F);
    }
    return {cp, k, true};
}

size_t utf16Units(char32_t cp) noexcept { return cp >= 0x10000 ? 2 : 1; }

}  // namespace utf_detail
}  // namespace

void appendUtf8(std::string& out, char32_t cp) {
    if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = kReplacement;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

void appendUtf16(std::u16string& out, char32_t cp) {
    if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = kReplacement;
    if (cp < 0x10000) {
        out += static_cast<char16_t>(cp);
    } else {
        cp -= 0x10000;
        out += static_cast<char16_t>(0xD800 | (cp >> 10));
        out += static_cast<char16_t>(0xDC00 | (cp & 0x3FF));
    }
}

std::u16string toUtf16(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        auto d = utf_detail::decodeUtf8(utf8, i);
        appendUtf16(out, d.cp);
        i += d.length;
    }
    return out;
}

std::string toUtf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (size_t i = 0; i < utf16.size(); ++i) {
        char16_t c = utf16[i];
        if (isHighSurrogate(c) && i + 1 < utf16.size() && isLowSurrogate(utf16[i + 1])) {
            appendUtf8(out, 0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(utf16[i + 1]) - 0xDC00));
            ++i;
        } else {
            appendUtf8(out, c);  // a lone surrogate becomes U+FFFD there
        }
    }
    return out;
}

std::string sanitizeUtf8(std::string_view utf8) {
    if (isValidUtf8(utf8)) return std::string(utf8);
    std::string out;
    out.reserve(utf8.size() + 8);
    for (size_t i = 0; i < utf8.size();) {
        auto d = utf_detail::decodeUtf8(utf8, i);
        if (d.valid) {
            out.append(utf8.substr(i, d.length));
        } else {
            appendUtf8(out, kReplacement);
        }
        i += d.length;
    }
    return out;
}

namespace {

std::string escapeControls(std::string_view utf8, bool keepLayout) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const auto d = utf_detail::decodeUtf8(utf8, i);
        if (!d.valid) {
            for (size_t k = 0; k < d.length; ++k) {
                const auto byte = static_cast<unsigned char>(utf8[i + k]);
                out += "\\x";
                out += kHex[byte >> 4];
                out += kHex[byte & 0xF];
            }
        } else if (keepLayout && (d.cp == '\n' || d.cp == '\t')) {
            out += static_cast<char>(d.cp);
        } else if (d.cp < 0x20 || (d.cp >= 0x7F && d.cp <= 0x9F)) {
            out += "\\u00";
            out += kHex[d.cp >> 4];
            out += kHex[d.cp & 0xF];
        } else if (d.cp == '\\' && !keepLayout) {
            out += "\\\\";
        } else {
            out.append(utf8.substr(i, d.length));
        }
        i += d.length;
    }
    return out;
}

}  // namespace

std::string printable(std::string_view utf8) { return escapeControls(utf8, false); }

std::string withoutControls(std::string_view utf8) {
    // Nearly every message is plain ASCII: that one is already as it should be.
    const bool plain = std::all_of(utf8.begin(), utf8.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte >= 0x20 && byte < 0x7F) || c == '\n' || c == '\t';
    });
    return plain ? std::string(utf8) : escapeControls(utf8, true);
}

bool isValidUtf8(std::string_view utf8) noexcept {
    for (size_t i = 0; i < utf8.size();) {
        auto d = utf_detail::decodeUtf8(utf8, i);
        if (!d.valid) return false;
        i += d.length;
    }
    return true;
}

size_t utf16Length(std::string_view utf8) noexcept {
    size_t n = 0;
    for (size_t i = 0; i < utf8.size();) {
        auto d = utf_detail::decodeUtf8(utf8, i);
        n += utf_detail::utf16Units(d.cp);
        i += d.length;
    }
    return n;
}

size_t utf8OffsetOfUtf16Index(std::string_view utf8, size_t index) noexcept {
    size_t units = 0;
    size_t i = 0;
    while (i < utf8.size()) {
        auto d = utf_detail::decodeUtf8(utf8, i);
        size_t next = units + utf_detail::utf16Units(d.cp);
        if (next > index) break;
        units = next;
        i += d.length;
    }
    return i;
}

size_t utf16IndexOfUtf8Offset(std::string_view utf8, size_t offset) noexcept {
    size_t units = 0;
    for (size_t i = 0; i < utf8.size() && i < offset;) {
        auto d = utf_detail::decodeUtf8(utf8, i);
        units += utf_detail::utf16Units(d.cp);
        i += d.length;
    }
    return units;
}

int32_t charCodeAt(std::u16string_view s, int32_t index) noexcept {
    if (index < 0 || static_cast<size_t>(index) >= s.size()) return -1;
    return s[static_cast<size_t>(index)];
}

int32_t codePointAt(std::u16string_view s, int32_t index) noexcept {
    if (index < 0 || static_cast<size_t>(index) >= s.size()) return -1;
    auto i = static_cast<size_t>(index);
    char16_t c = s[i];
    if (isHighSurrogate(c) && i + 1 < s.size() && isLowSurrogate(s[i + 1])) {
        return 0x10000 + ((int32_t(c) - 0xD800) << 10) + (int32_t(s[i + 1]) - 0xDC00);
    }
    return c;
}

std::u16string charAt(std::u16string_view s, int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= s.size()) return {};
    return std::u16string(1, s[static_cast<size_t>(index)]);
}

std::u16string fromCharCode(int32_t code) {
    std::u16string out;
    appendUtf16(out, code < 0 ? kReplacement : static_cast<char32_t>(code));
    return out;
}

std::u16string substr(std::u16string_view s, int32_t pos, int32_t len) {
    auto size = static_cast<int64_t>(s.size());
    int64_t p = pos;
    if (p < 0) p = std::max<int64_t>(0, size + p);
    if (len < 0 || p >= size) return {};
    int64_t n = std::min<int64_t>(len, size - p);
    return std::u16string(s.substr(static_cast<size_t>(p), static_cast<size_t>(n)));
}

std::u16string substring(std::u16string_view s, int32_t start, int32_t end) {
    auto size = static_cast<int64_t>(s.size());
    int64_t a = std::clamp<int64_t>(start, 0, size);
    int64_t b = std::clamp<int64_t>(end, 0, size);
    if (a > b) std::swap(a, b);
    return std::u16string(s.substr(static_cast<size_t>(a), static_cast<size_t>(b - a)));
}

int32_t indexOf(std::u16string_view s, std::u16string_view needle, int32_t start) noexcept {
    auto size = static_cast<int64_t>(s.size());
    int64_t from = start < 0 ? std::max<int64_t>(0, size + start) : start;
    if (from > size) return -1;
    size_t at = s.find(needle, static_cast<size_t>(from));
    return at == std::u16string_view::npos ? -1 : static_cast<int32_t>(at);
}

int32_t lastIndexOf(std::u16string_view s, std::u16string_view needle, int32_t start) noexcept {
    if (start < 0) return -1;
    size_t at = s.rfind(needle, static_cast<size_t>(start));
    return at == std::u16string_view::npos ? -1 : static_cast<int32_t>(at);
}

}  // namespace runtime::utf
