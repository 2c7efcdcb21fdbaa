#include "heron/text/_internal/ShapeCache.h"

#include "heron/text/_internal/LayoutWork.h"
#include "runtime/ClassInfo.h"

#include <limits>

namespace heron::text::_internal {

RUNTIME_REGISTER_CLASS(ShapeCache, "heron.text._internal.ShapeCache", runtime::Object) {}

namespace {
namespace shape_cache_detail {
constexpr size_t kShortWordLength = 15;
}
}  // namespace

GlyphPositionsRef ShapeCache::cache(const TextFormatRange& range, TextLayout& layout) {
    const std::string key = range.format && range.format->__cacheKey ? *range.format->__cacheKey : std::string("null");
    const std::u16string text = layout.text.value_or(std::u16string());
    if (text.size() <= shape_cache_detail::kShortWordLength) return __cacheShortWord(text, key, layout);
    return __cacheLongWord(text, key, layout);
}

GlyphPositionsRef ShapeCache::__cacheShortWord(const std::u16string& text, const std::string& key, TextLayout& layout) {
    auto& inner = __shortWordMap[key];
    auto found = inner.find(text);
    if (found != inner.end()) return found->second;
    const GlyphPositionsRef& positions = layout.get_positions();
    inner.emplace(text, positions);
    return positions;
}

GlyphPositionsRef ShapeCache::__cacheLongWord(const std::u16string& text, const std::string& key, TextLayout& layout) {
    const int32_t h = hashFunction(text);
    auto& inner = __longWordMap[key];
    auto found = inner.find(h);
    if (found != inner.end()) {
        CacheMeasurement& m = *found->second;
        if (m.exists(text)) return m.get(text);
        m.set(text, layout.get_positions());
    } else {
        inner.emplace(h, runtime::make<CacheMeasurement>(text, layout.get_positions()));
    }
    noteLongRun_(key, text.size(), layout);
    return layout.get_positions();
}

void ShapeCache::noteLongRun_(const std::string& key, size_t length, const TextLayout& layout) {
    LongRuns& runs = longRuns_[key];
    runs.lengths.insert(length);
    if (!runs.shaping) {
        runs.shaping = layout.shapedWith_;
    } else if (!(*runs.shaping == layout.shapedWith_)) {
        runs.mixed = true;
    }
}

bool ShapeCache::longRunShapesAs_(const std::string& key, size_t length, const ShapingSettings& shaping) const {
    const auto found = longRuns_.find(key);
    if (found == longRuns_.end() || !found->second.lengths.contains(length)) return true;
    return !found->second.mixed && *found->second.shaping == shaping;
}

std::optional<ShapingSettings> ShapeCache::longRunShaping_(const std::string& key) const {
    const auto found = longRuns_.find(key);
    if (found == longRuns_.end() || found->second.mixed) return std::nullopt;
    return found->second.shaping;
}

int32_t ShapeCache::hashFunction(std::u16string_view text) {
    LayoutWork::hashed += static_cast<int64_t>(text.size());
    int32_t h = 0;
    for (const char16_t c : text) {
        const int32_t times31 = h * 31;
        const int64_t sum = static_cast<int64_t>(times31) + static_cast<int64_t>(c);
        // A sum past the signed range saturates to the lowest value instead of wrapping.
        h = sum > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::min() : static_cast<int32_t>(sum);
    }
    return h;
}

}  // namespace heron::text::_internal
