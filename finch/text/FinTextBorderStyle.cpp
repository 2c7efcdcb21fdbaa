#include "finch/text/FinTextBorderStyle.h"

namespace finch::text {

RUNTIME_REGISTER_ENUM(finTextBorderStyleEnum, "finch.text.FinTextBorderStyle",
                      {{"NONE", 0}, {"SHADOW", 0}, {"SHADOW_XY", 2}, {"OUTLINE", 0}, {"OUTLINE_FAST", 0}});

FinTextBorderStyle borderStyle(FinTextBorderStyleIndex index) {
    return finTextBorderStyleEnum().singleton(static_cast<int32_t>(index));
}

FinTextBorderStyle borderStyleSHADOW_XY(double offsetX, double offsetY) {
    const runtime::Value args[] = {runtime::Value(offsetX), runtime::Value(offsetY)};
    return finTextBorderStyleEnum()
        .createByIndex(static_cast<int32_t>(FinTextBorderStyleIndex::SHADOW_XY), args)
        .as<runtime::EnumValue>();
}

std::string borderStyleToString(const FinTextBorderStyle& style) {
    return "FinTextBorderStyle." + (style ? style->constructorName() : std::string("null"));
}

}  // namespace finch::text
