// Which point of an object travels along a path: its top-left corner, its centre, a sprite's
// rotation origin, or a custom offset point (the one constructor with an argument).
#pragma once

#include <cstdint>

#include "finch/math/FinBasePoint.h"
#include "runtime/Enum.h"
#include "runtime/Ref.h"

namespace finch::path {

enum class FinPathAnchorKind : int32_t { TOP_LEFT, CENTER, ORIGIN, CUSTOM };

[[nodiscard]] const runtime::EnumInfo& finPathAnchorModeEnum();

// A value of finch.path.FinPathAnchorMode: the constructor, and the offset of CUSTOM.
struct FinPathAnchorMode {
    FinPathAnchorKind kind = FinPathAnchorKind::CENTER;
    runtime::Ref<math::FinPoint> offset;

    [[nodiscard]] static FinPathAnchorMode custom(runtime::Ref<math::FinPoint> offset) {
        return {FinPathAnchorKind::CUSTOM, std::move(offset)};
    }
    // As the runtime's enumeration value, and back (null or another enumeration gives CENTER).
    [[nodiscard]] runtime::Value toValue() const;
    [[nodiscard]] static FinPathAnchorMode fromValue(const runtime::Value& value);
};

}  // namespace finch::path
