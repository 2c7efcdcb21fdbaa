#include "heron/text/_internal/HTMLParser.h"

#include "heron/text/TextFormatAlign.h"
#include "runtime/StringTools.h"
#include "runtime/Utf.h"

namespace heron::text::_internal {

using runtime::Ref;
using runtime::Regex16;

namespace {
namespace html_parser_detail {

// The parser's patterns, compiled once and shared; they remember their last match, so the
// parser runs on the main thread only.
struct Patterns {
    Regex16 align{R"re(align\s?=\s?("([^"]+)"|'([^']+)'))re", "i"};
    Regex16 blockIndent{R"re(blockindent\s?=\s?("([^"]+)"|'([^']+)'))re", "i"};
    Regex16 breakTag{R"re(<br\s*/?>)re", "gi"};
    Regex16 charEntity{R"re(&#(?:([0-9]+)|(x[0-9a-fA-F]+));)re", "g"};
    Regex16 cssClass{R"re(class\s?=\s?("([^"]+)"|'([^']+)'))re", "i"};
    Regex16 color{R"re(color\s?=\s?("#([^"]+)"|'#([^']+)'))re", "i"};
    Regex16 entityApos{"&apos;", "g"};
    Regex16 entityNbsp{"&nbsp;", "g"};
    Regex16 face{R"re(face\s?=\s?("([^"]+)"|'([^']+)'))re", "i"};
    Regex16 htmlTag{"<.*?>", "g"};
    Regex16 href{R"re(href\s?=\s?("([^"]+)"|'([^']+)'))re", "i"};
    // The leading space keeps it from matching inside "blockindent".
    Regex16 indent{R"re( indent\s?=\s?("([^"]+)"|'([^']+)'))re", "i"};
    Regex16 leading{R"re(leading\s?=\s?("([^"]+)"|'([^']+)'))re", "i"};
    Regex16 leftMargin{R"re(leftmargin\s?=\s?("([^"]+)"|'([^']+)'))re", "i"};
    Regex16 rightMargin{R"re(rightmargin\s?=\s?("([^"]+)"|'([^']+)'))re", "i"};
    Regex16 size{R"re(size\s?=\s?("([^"]+)"|'([^']+)'))re", "i"};
    Regex16 tabStops{R"re(tabstops\s?=\s?("([^"]+)"|'([^']+)'))re", "i"};
};

Patterns& patterns() {
    static Patterns* p = new Patterns();  // lives to the end of the program, like a class static
    return *p;
}

// The system's substring: negative bounds count as 0, bounds past the end as the length, and
// reversed bounds are swapped.
std::u16string substring(const std::u16string& s, int64_t start, int64_t end) {
    const auto length = static_cast<int64_t>(s.size());
    start = std::clamp<int64_t>(start, 0, length);
    end = std::clamp<int64_t>(end, 0, length);
    if (start > end) std::swap(start, end);
    return s.substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
}

std::u16string lower(std::u16string s) {
    for (char16_t& c : s) {
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
    }
    return s;
}

std::string utf8(const std::u16string& s) { return runtime::utf::toUtf8(s); }

int64_t findIndex(const std::u16string& s, char16_t c) {
    const size_t at = s.find(c);
    return at == std::u16string::npos ? -1 : static_cast<int64_t>(at);
}

}  // namespace html_parser_detail
}  // namespace

namespace hpd = html_parser_detail;

std::optional<int32_t> HTMLParser::parseInt_(std::u16string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r'))) ++i;
    bool negative = false;
    size_t signEnd = i;
    if (signEnd < text.size() && (text[signEnd] == u'+' || text[signEnd] == u'-')) {
        negative = text[signEnd] == u'-';
        ++signEnd;
    }
    uint32_t value = 0;
    if (signEnd + 1 < text.size() && text[signEnd] == u'0' && (text[signEnd + 1] == u'x' || text[signEnd + 1] == u'X')) {
        for (size_t k = signEnd + 2; k < text.size(); ++k) {
            const char16_t c = text[k];
            int digit = -1;
            if (c >= u'0' && c <= u'9') digit = c - u'0';
            if (c >= u'a' && c <= u'f') digit = c - u'a' + 10;
            if (c >= u'A' && c <= u'F') digit = c - u'A' + 10;
            if (digit < 0) break;
            value = value * 16u + static_cast<uint32_t>(digit);
        }
    } else {
        size_t k = signEnd;
        for (; k < text.size() && text[k] >= u'0' && text[k] <= u'9'; ++k) value = value * 10u + static_cast<uint32_t>(text[k] - u'0');
        if (k == signEnd) return std::nullopt;
    }
    return static_cast<int32_t>(negative ? 0u - value : value);
}

std::optional<std::u16string> HTMLParser::__getAttributeMatch(Regex16& regex) {
    if (auto value = regex.matched(2)) return value;
    return regex.matched(3);
}

std::u16string HTMLParser::__htmlUnescape(std::u16string value) {
    runtime::replaceAll(value, u"&apos;", u"'");
    runtime::replaceAll(value, u"&gt;", u">");
    runtime::replaceAll(value, u"&lt;", u"<");
    runtime::replaceAll(value, u"&quot;", u"\"");
    runtime::replaceAll(value, u"&#039;", u"'");
    runtime::replaceAll(value, u"&amp;", u"&");
    return value;
}

std::u16string HTMLParser::parse(std::u16string value, bool multiline, StyleSheet* styleSheet,
                                 const Ref<TextFormat>& textFormat, std::vector<Ref<TextFormatRange>>& textFormatRanges) {
    hpd::Patterns& re = hpd::patterns();

    value = re.breakTag.replace(value, multiline ? u"\n" : u"");
    value = re.entityNbsp.replace(value, u" ");
    value = re.charEntity.map(value, [](Regex16& m) -> std::u16string {
        std::optional<int32_t> code;
        if (auto decimal = m.matched(1)) {
            code = parseInt_(*decimal);
        } else if (auto hex = m.matched(2)) {
            code = parseInt_(u"0" + *hex);
        }
        if (!code) return m.matched(0).value_or(u"");
        auto cp = static_cast<uint32_t>(*code);
        if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = 0xFFFD;
        std::u16string out;
        runtime::utf::appendUtf16(out, static_cast<char32_t>(cp));
        return out;
    });

    std::vector<std::u16string> segments;
    for (size_t from = 0;;) {
        const size_t at = value.find(u'<', from);
        segments.push_back(value.substr(from, at == std::u16string::npos ? std::u16string::npos : at - from));
        if (at == std::u16string::npos) break;
        from = at + 1;
    }

    if (segments.size() == 1) {
        std::u16string result = __htmlUnescape(value);
        if (textFormatRanges.empty()) textFormatRanges.push_back(runtime::make<TextFormatRange>(textFormat, 0, 0));
        textFormatRanges.resize(1);
        TextFormatRange& first = *textFormatRanges[0];
        first.format = textFormat;
        first.start = 0;
        first.end = static_cast<int32_t>(result.size());
        return result;
    }

    textFormatRanges.clear();
    std::u16string result;
    std::vector<Ref<TextFormat>> formatStack{textFormat->clone()};
    std::vector<std::u16string> tagStack;
    bool noLineBreak = false;

    auto appendText = [&](const std::u16string& text, const Ref<TextFormat>& format) {
        const std::u16string unescaped = __htmlUnescape(text);
        const auto start = static_cast<int32_t>(result.size());
        textFormatRanges.push_back(runtime::make<TextFormatRange>(format, start, start + static_cast<int32_t>(unescaped.size())));
        result += unescaped;
        noLineBreak = false;
    };
    auto lineBreakRule = [&] {
        if (!textFormatRanges.empty() && !noLineBreak) result += u'\n';
    };
    auto attribute = [&](Regex16& regex, const std::u16string& segment) -> std::optional<std::u16string> {
        if (!regex.match(segment)) return std::nullopt;
        return __getAttributeMatch(regex);
    };
    auto applyStyle = [&](const std::u16string& name, TextFormat& format) {
        if (styleSheet) styleSheet->__applyStyle(hpd::utf8(name), format);
    };

    for (size_t index = 0; index < segments.size(); ++index) {
        const std::u16string& segment = segments[index];
        if (segment.empty()) continue;
        // What comes before the first "<" is text, even when it holds a ">".
        if (index == 0) {
            appendText(segment, formatStack.back()->clone());
            continue;
        }
        const bool closing = segment[0] == u'/';
        const int64_t tagEnd = hpd::findIndex(segment, u'>');
        const int64_t spaceIndex = hpd::findIndex(segment, u' ');
        const int64_t nameEnd = spaceIndex >= 0 && spaceIndex < tagEnd ? spaceIndex : tagEnd;
        const std::u16string name = hpd::lower(hpd::substring(segment, closing ? 1 : 0, nameEnd));
        const std::u16string text = segment.substr(static_cast<size_t>(tagEnd + 1));

        if (closing) {
            // A stray closing tag is dropped, but the text after it is kept.
            if (tagStack.empty() || name != tagStack.back()) {
                if (!text.empty()) appendText(text, formatStack.back()->clone());
                continue;
            }
            tagStack.pop_back();
            formatStack.pop_back();
            const Ref<TextFormat> format = formatStack.back()->clone();
            if ((name == u"p" || name == u"li") && !textFormatRanges.empty()) {
                if (multiline) result += u'\n';
                noLineBreak = true;
            }
            if (!text.empty()) appendText(text, format);
            continue;
        }

        Ref<TextFormat> format = formatStack.back()->clone();
        if (tagEnd < 0) {
            appendText(segment, format);
            continue;
        }
        applyStyle(name, *format);
        if (auto cls = attribute(re.cssClass, segment)) {
            applyStyle(u"." + *cls, *format);
            applyStyle(name + u"." + *cls, *format);
        }
        if (name == u"a") {
            applyStyle(u"a:link", *format);
            if (auto url = attribute(re.href, segment)) format->url = hpd::utf8(*url);
        } else if (name == u"b") {
            format->bold = true;
        } else if (name == u"em" || name == u"i") {
            format->italic = true;
        } else if (name == u"font") {
            if (auto face = attribute(re.face, segment)) format->font = hpd::utf8(*face);
            if (auto color = attribute(re.color, segment)) format->color = parseInt_(u"0x" + *color);
            if (auto size = attribute(re.size, segment)) {
                if (!size->empty() && (size->front() == u'+' || size->front() == u'-')) {
                    const std::optional<int32_t> base =
                        formatStack.size() >= 2 ? formatStack[formatStack.size() - 2]->size : textFormat->size;
                    const std::optional<int32_t> delta = parseInt_(*size);
                    if (base && delta) {
                        format->size = *base + *delta;
                    } else {
                        format->size = std::nullopt;
                    }
                } else {
                    format->size = parseInt_(*size);
                }
            }
        } else if (name == u"li") {
            lineBreakRule();
            auto bullet = format->clone();
            bullet->underline = false;
            const auto start = static_cast<int32_t>(result.size());
            textFormatRanges.push_back(runtime::make<TextFormatRange>(bullet, start, start + 2));
            result += u"\u2022 ";
        } else if (name == u"p") {
            lineBreakRule();
            if (auto align = attribute(re.align, segment)) format->align = TextFormatAlign::fromString(hpd::utf8(hpd::lower(*align)));
        } else if (name == u"textformat") {
            if (auto v = attribute(re.blockIndent, segment)) format->blockIndent = parseInt_(*v);
            if (auto v = attribute(re.indent, segment)) format->indent = parseInt_(*v);
            if (auto v = attribute(re.leading, segment)) format->leading = parseInt_(*v);
            if (auto v = attribute(re.leftMargin, segment)) format->leftMargin = parseInt_(*v);
            if (auto v = attribute(re.rightMargin, segment)) format->rightMargin = parseInt_(*v);
            if (auto v = attribute(re.tabStops, segment)) {
                auto stops = std::make_shared<std::vector<int32_t>>();
                size_t from = 0;
                // Ends: each pass moves past one more space of the value, or stops at its end.
                while (true) {
                    const size_t at = v->find(u' ', from);
                    stops->push_back(parseInt_(std::u16string_view(*v).substr(from, at == std::u16string::npos ? std::u16string::npos : at - from)).value_or(0));
                    if (at == std::u16string::npos) break;
                    from = at + 1;
                }
                format->tabStops = stops;
            }
        }
        // The shape cache files runs under this key, so it must follow the attributes just set.
        format->__toCacheKey();
        formatStack.push_back(format);
        tagStack.push_back(name);
        if (!text.empty()) appendText(text, format);
    }
    if (textFormatRanges.empty()) textFormatRanges.push_back(runtime::make<TextFormatRange>(formatStack.front(), 0, 0));
    return result;
}

}  // namespace heron::text::_internal
