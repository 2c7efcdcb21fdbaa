#include "heron/text/StyleSheet.h"

#include <cctype>
#include <charconv>

#include "heron/text/TextFormatAlign.h"
#include "runtime/ClassInfo.h"
#include "runtime/Regex.h"

namespace heron::text {

using runtime::Value;

RUNTIME_REGISTER_CLASS(StyleSheet, "heron.text.StyleSheet", events::EventDispatcher) {
    c.field("__styleNamesDirty", &StyleSheet::__styleNamesDirty)
        .field(
            "__styles",
            [](StyleSheet& s) {
                Value styles = Value::object();
                for (const auto& [name, style] : s.__styles) styles.setField(name, style);
                return styles;
            },
            [](StyleSheet& s, const Value& v) {
                s.__styles.clear();
                for (const std::string& name : v.fieldNames()) s.__styles[name] = v.field(name);
            })
        .method("clear", &StyleSheet::clear);
}

namespace {
namespace style_sheet_detail {

std::string lower(std::string s) {
    for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return s;
}

// A style property by name: an anonymous object's field, or a registered object's property.
std::optional<std::string> styleProperty(const Value& style, const char* name) {
    if (style.isNull() || !style.hasField(name)) return std::nullopt;
    const Value v = style.isAnonymous() ? style.field(name) : style.getProperty(name);
    return v.toString();
}

}  // namespace style_sheet_detail
}  // namespace

namespace ssd = style_sheet_detail;

StyleSheet::StyleSheet() : EventDispatcher(nullptr) { clear(); }

void StyleSheet::clear() {
    __styleNamesDirty = false;
    __styleNames.reset();
    __styles.clear();
}

void StyleSheet::__applyStyle(const std::string& styleName, TextFormat& textFormat) {
    const auto found = __styles.find(ssd::lower(styleName));
    if (found != __styles.end()) __applyStyleObject(found->second, textFormat);
}

void StyleSheet::__applyStyleObject(const Value& styleObject, TextFormat& textFormat) {
    if (styleObject.isNull()) return;
    runtime::Regex hexDigits("[0-9A-Fa-f]+");
    runtime::Regex decimalDigits("[0-9]+");
    auto firstRun = [](runtime::Regex& pattern, const std::string& text) -> std::optional<std::string> {
        if (!pattern.match(text)) return std::nullopt;
        return pattern.matched(0);
    };
    auto decimal = [&](const char* name, std::optional<int32_t>& into) {
        if (auto v = ssd::styleProperty(styleObject, name)) {
            // Runs too long for 32 bits wrap as the system's integer parse does.
            if (auto run = firstRun(decimalDigits, *v)) into = static_cast<int32_t>(std::stoull(run->substr(0, 18)));
        }
    };
    if (auto v = ssd::styleProperty(styleObject, "color")) {
        if (auto run = firstRun(hexDigits, *v)) textFormat.color = static_cast<int32_t>(std::stoull(run->substr(0, 15), nullptr, 16));
    }
    if (ssd::styleProperty(styleObject, "fontFamily")) {
        textFormat.font = __parseFont(ssd::styleProperty(styleObject, "fontFamily"));
    }
    decimal("fontSize", textFormat.size);
    if (auto v = ssd::styleProperty(styleObject, "fontStyle")) {
        if (*v == "italic") textFormat.italic = true;
        if (*v == "normal") textFormat.italic = false;
    }
    if (auto v = ssd::styleProperty(styleObject, "fontWeight")) {
        if (*v == "bold") textFormat.bold = true;
        if (*v == "normal") textFormat.bold = false;
    }
    decimal("leading", textFormat.leading);
    if (auto v = ssd::styleProperty(styleObject, "letterSpacing")) {
        // A run too long for a double is no number either: the spacing is left as it was.
        if (auto run = firstRun(decimalDigits, *v)) {
            double spacing = 0;
            const auto [end, ec] = std::from_chars(run->data(), run->data() + run->size(), spacing);
            if (ec == std::errc()) textFormat.letterSpacing = spacing;
        }
    }
    decimal("marginLeft", textFormat.leftMargin);
    decimal("marginRight", textFormat.rightMargin);
    if (auto v = ssd::styleProperty(styleObject, "textAlign")) {
        if (*v == "center") textFormat.align = TextFormatAlign::CENTER;
        if (*v == "justify") textFormat.align = TextFormatAlign::JUSTIFY;
        if (*v == "left") textFormat.align = TextFormatAlign::LEFT;
        if (*v == "right") textFormat.align = TextFormatAlign::RIGHT;
    }
    if (auto v = ssd::styleProperty(styleObject, "textDecoration")) {
        if (*v == "none") textFormat.underline = false;
        if (*v == "underline") textFormat.underline = true;
    }
    decimal("textIndent", textFormat.blockIndent);
}

std::optional<std::string> StyleSheet::__parseFont(const std::optional<std::string>& fontFamily) {
    if (!fontFamily) return std::nullopt;
    std::string name = fontFamily->substr(0, fontFamily->find(','));
    if (name == "mono") return std::string("_typewriter");
    if (name == "sans-serif") return std::string("_sans");
    if (name == "serif") return std::string("_serif");
    return name;
}

}  // namespace heron::text
