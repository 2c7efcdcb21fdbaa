// The kind of a frames collection. Graphics list their collections by kind, and two kinds are the
// same key when they are the same constructor with equal arguments (USER carries one).
#pragma once

#include <cstdint>

#include "runtime/Enum.h"

namespace finch::graphics::frames {

enum class FinFrameCollectionTypeIndex : int32_t { IMAGE, TILES, ATLAS, FONT, USER, FILTER };

[[nodiscard]] const runtime::EnumInfo& finFrameCollectionTypeEnum();

using FinFrameCollectionType = runtime::EnumRef<&finFrameCollectionTypeEnum>;

// The shared value of a kind without argument.
[[nodiscard]] FinFrameCollectionType frameCollectionType(FinFrameCollectionTypeIndex index);
[[nodiscard]] FinFrameCollectionType frameCollectionTypeUSER(const runtime::Value& value);

}  // namespace finch::graphics::frames
