#include "heron/text/_internal/TextLayoutGroup.h"

#include <algorithm>

#include "heron/text/_internal/LayoutWork.h"
#include "heron/text/_internal/TextFormatRange.h"
#include "runtime/ClassInfo.h"

namespace heron::text::_internal {

double TextLayoutGroup::advancesBefore(int32_t count) const {
    if (!positions || count <= 0) return 0;
    if (summed_ != positions || sums_.size() != positions->size() + 1) {
        summed_ = positions;
        sums_.assign(1, 0.0);
        sums_.reserve(positions->size() + 1);
        for (const GlyphPosition& p : *positions) sums_.push_back(sums_.back() + p.advance.x);
        LayoutWork::walked += static_cast<int64_t>(positions->size());
    }
    // Glyphs past the positions add nothing.
    return sums_[std::min(static_cast<size_t>(count), positions->size())];
}

}  // namespace heron::text::_internal

RUNTIME_REGISTER_CLASS(heron::text::_internal::TextLayoutGroup, "heron.text._internal.TextLayoutGroup", runtime::Object) {
    using heron::text::TextFormat;
    using heron::text::_internal::TextLayoutGroup;
    using runtime::Args;
    using runtime::arg;
    c.field("ascent", &TextLayoutGroup::ascent)
        .field("descent", &TextLayoutGroup::descent)
        .field("endIndex", &TextLayoutGroup::endIndex)
        .field("format", &TextLayoutGroup::format)
        .field("height", &TextLayoutGroup::height)
        .field("leading", &TextLayoutGroup::leading)
        .field("lineIndex", &TextLayoutGroup::lineIndex)
        .field("offsetX", &TextLayoutGroup::offsetX)
        .field("offsetY", &TextLayoutGroup::offsetY)
        .field("startIndex", &TextLayoutGroup::startIndex)
        .field("width", &TextLayoutGroup::width)
        .constructor([](Args a) {
            runtime::Ref<TextFormat> format;
            if (!a.empty() && a[0].isObject()) format = runtime::Ref<TextFormat>(dynamic_cast<TextFormat*>(a[0].asObject().get()));
            return runtime::make<TextLayoutGroup>(format, arg<int32_t>(a, 1), arg<int32_t>(a, 2));
        });
}

RUNTIME_REGISTER_CLASS(heron::text::_internal::TextFormatRange, "heron.text._internal.TextFormatRange", runtime::Object) {
    using heron::text::_internal::TextFormatRange;
    c.field("format", &TextFormatRange::format).field("start", &TextFormatRange::start).field("end", &TextFormatRange::end);
}
