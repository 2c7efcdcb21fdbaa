// The shaped texts of one hash value in one format: every text of that hash, in insertion order,
// with the glyph positions first stored for it.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "heron/text/_internal/GlyphPosition.h"
#include "runtime/ClassDecl.h"

namespace heron::text::_internal {

class CacheMeasurement : public runtime::Object {
    RUNTIME_CLASS(CacheMeasurement);

    CacheMeasurement(const std::u16string& text, GlyphPositionsRef positions);

    [[nodiscard]] bool exists(const std::u16string& text) const;
    // With one text held, its positions whatever `text` is; otherwise null for an unknown text.
    [[nodiscard]] GlyphPositionsRef get(const std::u16string& text) const;
    void set(const std::u16string& text, GlyphPositionsRef positions) { __addCollision(text, std::move(positions)); }
    void __addCollision(const std::u16string& text, GlyphPositionsRef positions);

    int32_t hash = 0;
    std::vector<std::u16string> __collisions;
    std::unordered_map<int32_t, GlyphPositionsRef> __wordMap;
};

}  // namespace heron::text::_internal
