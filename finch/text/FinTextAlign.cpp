#include "finch/text/FinTextAlign.h"

#include "heron/text/TextFormatAlign.h"
#include "runtime/ClassInfo.h"

namespace finch::text {

namespace TextFormatAlign = heron::text::TextFormatAlign;

int32_t FinTextAlign::toHeron(const std::optional<std::string>& align) {
    if (align == CENTER) return TextFormatAlign::CENTER;
    if (align == JUSTIFY) return TextFormatAlign::JUSTIFY;
    if (align == RIGHT) return TextFormatAlign::RIGHT;
    return TextFormatAlign::LEFT;
}

std::string FinTextAlign::fromHeron(const runtime::Value& align) {
    if (!align.isNumber()) return LEFT;
    const double value = align.toFloat();
    if (value == TextFormatAlign::CENTER) return CENTER;
    if (value == TextFormatAlign::JUSTIFY) return JUSTIFY;
    if (value == TextFormatAlign::RIGHT) return RIGHT;
    return LEFT;
}

}  // namespace finch::text

RUNTIME_REGISTER_CLASS(finch::text::FinTextAlign, "finch.text.FinTextAlign", runtime::Object) {
    using finch::text::FinTextAlign;
    using runtime::Args;
    using runtime::Value;
    c.staticMethod("toHeron", 1, [](Args a) {
        return Value(FinTextAlign::toHeron(runtime::arg<std::optional<std::string>>(a, 0)));
    });
    c.staticMethod("fromHeron", 1, [](Args a) { return Value(FinTextAlign::fromHeron(a.empty() ? Value() : a[0])); });
}
