#include "finch/text/FinTextFormat.h"

#include "heron/text/TextFormat.h"
#include "runtime/ClassInfo.h"

namespace finch::text {

FinTextFormat::FinTextFormat(std::optional<int32_t> fontColor, std::optional<bool> bold, std::optional<bool> italic,
                             std::optional<uint32_t> nborderColor, std::optional<bool> underline)
    : borderColor(nborderColor.value_or(0)),
      format(runtime::make<heron::text::TextFormat>(std::nullopt, std::nullopt, fontColor, bold, italic, underline)) {}

FinTextFormat::~FinTextFormat() = default;

}  // namespace finch::text

RUNTIME_REGISTER_CLASS(finch::text::FinTextFormat, "finch.text.FinTextFormat", runtime::Object) {
    using finch::text::FinTextFormat;
    using runtime::Args;
    c.field("borderColor", &FinTextFormat::borderColor).field("format", &FinTextFormat::format);
    c.constructor([](Args a) {
        return runtime::make<FinTextFormat>(runtime::arg<std::optional<int32_t>>(a, 0), runtime::arg<std::optional<bool>>(a, 1),
                                            runtime::arg<std::optional<bool>>(a, 2),
                                            runtime::arg<std::optional<uint32_t>>(a, 3),
                                            runtime::arg<std::optional<bool>>(a, 4));
    });
}
