#include "finch/text/_FinText/FinTextFormatRange.h"

#include "finch/text/FinTextFormat.h"
#include "runtime/ClassInfo.h"

namespace finch::text::_FinText {

FinTextFormatRange::FinTextFormatRange(runtime::Ref<FinTextFormat> nformat, int32_t start, int32_t end)
    : range(runtime::make<util::helpers::FinRange<int32_t>>(start, end)), format(std::move(nformat)) {}

FinTextFormatRange::~FinTextFormatRange() = default;

}  // namespace finch::text::_FinText

RUNTIME_REGISTER_CLASS(finch::text::_FinText::FinTextFormatRange, "finch.text._FinText.FinTextFormatRange",
                       runtime::Object) {
    using finch::text::_FinText::FinTextFormatRange;
    using runtime::Args;
    c.field("range", &FinTextFormatRange::range).field("format", &FinTextFormatRange::format);
    c.constructor([](Args a) {
        return runtime::make<FinTextFormatRange>(runtime::arg<runtime::Ref<finch::text::FinTextFormat>>(a, 0),
                                                 runtime::arg<int32_t>(a, 1), runtime::arg<int32_t>(a, 2));
    });
}
