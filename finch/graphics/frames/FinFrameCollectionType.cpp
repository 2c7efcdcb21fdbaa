#include "finch/graphics/frames/FinFrameCollectionType.h"

namespace finch::graphics::frames {

RUNTIME_REGISTER_ENUM(finFrameCollectionTypeEnum, "finch.graphics.frames.FinFrameCollectionType",
                      {{"IMAGE", 0}, {"TILES", 0}, {"ATLAS", 0}, {"FONT", 0}, {"USER", 1}, {"FILTER", 0}});

FinFrameCollectionType frameCollectionType(FinFrameCollectionTypeIndex index) {
    return finFrameCollectionTypeEnum().singleton(static_cast<int32_t>(index));
}

FinFrameCollectionType frameCollectionTypeUSER(const runtime::Value& value) {
    const runtime::Value args[] = {value};
    return finFrameCollectionTypeEnum()
        .createByIndex(static_cast<int32_t>(FinFrameCollectionTypeIndex::USER), args)
        .as<runtime::EnumValue>();
}

}  // namespace finch::graphics::frames
