// The ordered frames cut from one graphic (a frame's index is its number for sprites and
// animations), with the named ones by name. Registered with its graphic under its kind when made.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "finch/graphics/frames/FinFrame.h"
#include "finch/graphics/frames/FinFrameCollectionType.h"
#include "finch/math/FinPoint.h"
#include "finch/math/FinRect.h"
#include "finch/util/IFinDestroyable.h"
#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace finch::graphics {
class FinGraphic;
}

namespace finch::graphics::frames {

class FinFramesCollection : public runtime::Object, public util::IFinDestroyable {
    RUNTIME_CLASS(FinFramesCollection);

    explicit FinFramesCollection(runtime::Ref<FinGraphic> parent, FinFrameCollectionType type = nullptr,
                                 runtime::Ref<math::FinBasePoint> border = nullptr);

    runtime::Ref<FinFrame> pushFrame(const runtime::Ref<FinFrame>& frameObj, bool overwrite = false);
    // Clamps the region to the parent's bitmap, in place.
    math::FinRect* checkFrame(math::FinRect* frame, const std::optional<std::string>& name = std::nullopt);
    runtime::Ref<FinFrame> addSpriteSheetFrame(math::FinRect& region);
    void destroy() override;

    // Null once destroyed.
    std::optional<std::vector<runtime::Ref<FinFrame>>> frames{std::in_place};
    std::optional<std::map<std::string, runtime::Ref<FinFrame>>> framesByName{std::in_place};
    runtime::Ref<FinGraphic> parent;
    FinFrameCollectionType type;
    runtime::Ref<math::FinBasePoint> border;
};

}  // namespace finch::graphics::frames
