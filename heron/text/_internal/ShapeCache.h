// The text engine's cache of shaped runs, so that a text seen again in the same font, size and
// style is never shaped again. Keyed by the format's cache key; short texts by the text itself,
// longer ones by a 32-bit hash with their collisions. It never evicts: it lives with its engine.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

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

    std::unordered_map<std::string, std::unordered_map<std::u16string, GlyphPositionsRef>> __shortWordMap;
    std::unordered_map<std::string, std::unordered_map<int32_t, runtime::Ref<CacheMeasurement>>> __longWordMap;
};

}  // namespace heron::text::_internal
