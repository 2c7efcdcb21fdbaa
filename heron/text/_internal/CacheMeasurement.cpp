#include "heron/text/_internal/CacheMeasurement.h"

#include "runtime/ClassInfo.h"

#include <algorithm>

namespace heron::text::_internal {

RUNTIME_REGISTER_CLASS(CacheMeasurement, "heron.text._internal.CacheMeasurement", runtime::Object) {
    c.field("hash", &CacheMeasurement::hash);
}

CacheMeasurement::CacheMeasurement(const std::u16string& text, GlyphPositionsRef positions) {
    __addCollision(text, std::move(positions));
}

bool CacheMeasurement::exists(const std::u16string& text) const {
    return std::find(__collisions.begin(), __collisions.end(), text) != __collisions.end();
}

GlyphPositionsRef CacheMeasurement::get(const std::u16string& text) const {
    int32_t index = 0;
    if (__collisions.size() >= 2) {
        const auto it = std::find(__collisions.begin(), __collisions.end(), text);
        if (it == __collisions.end()) return nullptr;
        index = static_cast<int32_t>(it - __collisions.begin());
    }
    const auto found = __wordMap.find(index);
    return found == __wordMap.end() ? nullptr : found->second;
}

void CacheMeasurement::__addCollision(const std::u16string& text, GlyphPositionsRef positions) {
    if (exists(text)) return;
    __collisions.push_back(text);
    __wordMap[static_cast<int32_t>(__collisions.size()) - 1] = std::move(positions);
}

}  // namespace heron::text::_internal
