// A set of optional character and paragraph attributes. Formats are layered: `__merge` copies only
// the attributes another format sets, so a text field's ranges refine its default format. The
// cache key (font, size, bold, italic) names the shaped-glyph cache entry of a run in this format.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/ClassDecl.h"
#include "runtime/Nullable.h"
#include "runtime/Ref.h"

namespace heron::text {

class TextFormat : public runtime::Object {
    RUNTIME_CLASS(TextFormat);

    using OptInt = std::optional<int32_t>;
    using OptBool = std::optional<bool>;
    using OptString = std::optional<std::string>;

    explicit TextFormat(OptString font = std::nullopt, OptInt size = std::nullopt, OptInt color = std::nullopt,
                        OptBool bold = std::nullopt, OptBool italic = std::nullopt, OptBool underline = std::nullopt,
                        OptString url = std::nullopt, OptString target = std::nullopt, OptInt align = std::nullopt,
                        OptInt leftMargin = std::nullopt, OptInt rightMargin = std::nullopt,
                        OptInt indent = std::nullopt, OptInt leading = std::nullopt);

    void __merge(const TextFormat& format);
    const std::string& __toCacheKey();
    [[nodiscard]] runtime::Ref<TextFormat> clone();

    OptInt align;
    OptInt blockIndent;
    OptBool bold;
    OptBool bullet;
    OptInt color;
    OptString font;
    OptInt indent;
    OptBool italic;
    OptBool kerning;
    OptInt leading;
    OptInt leftMargin;
    runtime::Nullable<double> letterSpacing;
    OptInt rightMargin;
    OptInt size;
    // Shared, not copied, by merge and clone.
    std::shared_ptr<std::vector<int32_t>> tabStops;
    OptString target;
    OptBool underline;
    OptString url;
    runtime::Nullable<double> __ascent;
    runtime::Nullable<double> __descent;
    OptString __cacheKey;
};

}  // namespace heron::text
