#include "heron/text/TextFormat.h"
#include "heron/text/TextFormatAlign.h"

#include "runtime/ClassInfo.h"

#include <array>

namespace heron::text {

using runtime::Ref;

RUNTIME_REGISTER_CLASS(TextFormat, "heron.text.TextFormat", runtime::Object) {
    c.field("align", &TextFormat::align)
        .field("blockIndent", &TextFormat::blockIndent)
        .field("bold", &TextFormat::bold)
        .field("bullet", &TextFormat::bullet)
        .field("color", &TextFormat::color)
        .field("font", &TextFormat::font)
        .field("indent", &TextFormat::indent)
        .field("italic", &TextFormat::italic)
        .field("kerning", &TextFormat::kerning)
        .field("leading", &TextFormat::leading)
        .field("leftMargin", &TextFormat::leftMargin)
        .field("letterSpacing", &TextFormat::letterSpacing)
        .field("rightMargin", &TextFormat::rightMargin)
        .field("size", &TextFormat::size)
        .field("target", &TextFormat::target)
        .field("underline", &TextFormat::underline)
        .field("url", &TextFormat::url)
        .field("__ascent", &TextFormat::__ascent)
        .field("__descent", &TextFormat::__descent)
        .field("__cacheKey", &TextFormat::__cacheKey);
}

namespace TextFormatAlign {

namespace {
constexpr std::array<const char*, 6> kAlignNames = {"center", "end", "justify", "left", "right", "start"};
}

std::optional<int32_t> fromString(const std::optional<std::string>& value) {
    if (!value) return std::nullopt;
    for (size_t i = 0; i < kAlignNames.size(); ++i) {
        if (*value == kAlignNames[i]) return static_cast<int32_t>(i);
    }
    return std::nullopt;
}

std::optional<std::string> toString(std::optional<int32_t> value) {
    if (!value || *value < 0 || *value >= static_cast<int32_t>(kAlignNames.size())) return std::nullopt;
    return std::string(kAlignNames[static_cast<size_t>(*value)]);
}

}  // namespace TextFormatAlign

TextFormat::TextFormat(OptString font, OptInt size, OptInt color, OptBool bold, OptBool italic, OptBool underline,
                       OptString url, OptString target, OptInt align, OptInt leftMargin, OptInt rightMargin,
                       OptInt indent, OptInt leading)
    : align(align), bold(bold), color(color), font(std::move(font)), indent(indent), italic(italic), leading(leading),
      leftMargin(leftMargin), rightMargin(rightMargin), size(size), target(std::move(target)), underline(underline),
      url(std::move(url)) {}

namespace {
namespace text_format_detail {

void copyAttributes(TextFormat& to, const TextFormat& from, bool onlySet) {
    auto copy = [onlySet](auto& into, const auto& value) {
        if (!onlySet || value) into = value;
    };
    copy(to.font, from.font);
    copy(to.size, from.size);
    copy(to.color, from.color);
    copy(to.bold, from.bold);
    copy(to.italic, from.italic);
    copy(to.underline, from.underline);
    copy(to.url, from.url);
    copy(to.target, from.target);
    copy(to.align, from.align);
    copy(to.leftMargin, from.leftMargin);
    copy(to.rightMargin, from.rightMargin);
    copy(to.indent, from.indent);
    copy(to.leading, from.leading);
    copy(to.blockIndent, from.blockIndent);
    copy(to.bullet, from.bullet);
    copy(to.kerning, from.kerning);
    copy(to.letterSpacing, from.letterSpacing);
    copy(to.tabStops, from.tabStops);
    copy(to.__ascent, from.__ascent);
    copy(to.__descent, from.__descent);
}

std::string boolText(const std::optional<bool>& b) { return b ? (*b ? "true" : "false") : "null"; }

}  // namespace text_format_detail
}  // namespace

void TextFormat::__merge(const TextFormat& format) {
    text_format_detail::copyAttributes(*this, format, true);
    __toCacheKey();
}

const std::string& TextFormat::__toCacheKey() {
    using text_format_detail::boolText;
    std::string key = font ? *font : "null";
    key += size ? std::to_string(*size) : "null";
    key += boolText(bold);
    key += boolText(italic);
    __cacheKey = std::move(key);
    return *__cacheKey;
}

Ref<TextFormat> TextFormat::clone() {
    auto copy = runtime::make<TextFormat>();
    text_format_detail::copyAttributes(*copy, *this, false);
    copy->__cacheKey = __toCacheKey();
    return copy;
}

}  // namespace heron::text
