// The text engine's cache of shaped runs, so that a text seen again in the same font, size and
// style is never shaped again. Keyed by the format's cache key; short texts by the text itself,
// longer ones by a 32-bit hash with their collisions. It never evicts: it lives with its engine.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "heron/text/_internal/CacheMeasurement.h"
#include "heron/text/_internal/GlyphPosition.h"
#include "heron/text/_internal/TextFormatRange.h"
#include "heron/text/_internal/TextLayout.h"
#include "runtime/ClassDecl.h"
#include "runtime/Ref.h"

namespace heron::text::_internal {

class ShapeCache : public runtime::Object {
    RUNTIME_CLASS(ShapeCache);

    ShapeCache() = default;

    // The positions of the layout's current text in the range's format.
    GlyphPositionsRef cache(const TextFormatRange& range, TextLayout& layout);
    GlyphPositionsRef __cacheShortWord(const std::u16string& text, const std::string& key, TextLayout& layout);
    GlyphPositionsRef __cacheLongWord(const std::u16string& text, const std::string& key, TextLayout& layout);

    [[nodiscard]] static int32_t hashFunction(std::u16string_view text);

    // Whether asking for a long text of `length` code units under `key` gives what a shaping with
    // `shaping` gives, without hashing it: no text of that length is held there, or all held
    // there were shaped so.
    [[nodiscard]] bool longRunShapesAs_(const std::string& key, size_t length, const ShapingSettings& shaping) const;
    // What every long text held under `key` was shaped with, when that is one thing.
    [[nodiscard]] std::optional<ShapingSettings> longRunShaping_(const std::string& key) const;

    std::unordered_map<std::string, std::unordered_map<std::u16string, GlyphPositionsRef>> __shortWordMap;
    std::unordered_map<std::string, std::unordered_map<int32_t, runtime::Ref<CacheMeasurement>>> __longWordMap;

private:
    // The lengths of the long texts held under one format key and what they were shaped with.
    struct LongRuns {
        std::unordered_set<size_t> lengths;
        std::optional<ShapingSettings> shaping;
        bool mixed = false;
    };
    void noteLongRun_(const std::string& key, size_t length, const TextLayout& layout);

    std::unordered_map<std::string, LongRuns> longRuns_;
};

}  // namespace heron::text::_internal
