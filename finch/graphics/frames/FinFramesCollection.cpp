#include "finch/graphics/frames/FinFramesCollection.h"

#include <algorithm>

#include "finch/FinG.h"
#include "finch/graphics/FinGraphic.h"
#include "finch/graphics/frames/FinFrame.h"
#include "finch/util/FinDestroyUtil.h"
#include "runtime/ClassInfo.h"

namespace finch::graphics::frames {

using math::FinRect;
using runtime::Ref;

FinFramesCollection::FinFramesCollection(Ref<FinGraphic> parent_, FinFrameCollectionType type_,
                                         Ref<math::FinBasePoint> border_)
    : parent(std::move(parent_)), type(std::move(type_)) {
    border = border_ ? std::move(border_) : math::FinBasePoint::fromPool(0, 0);
    if (parent) parent->addFrameCollection(this);
}

Ref<FinFrame> FinFramesCollection::pushFrame(const Ref<FinFrame>& frameObj, bool overwrite) {
    const std::optional<std::string> name = frameObj->name;
    if (name && framesByName->count(*name) && !overwrite) return framesByName->at(*name);
    frames->push_back(frameObj);
    frameObj->cacheFrameMatrix();
    if (name) (*framesByName)[*name] = frameObj;
    return frameObj;
}

FinRect* FinFramesCollection::checkFrame(FinRect* frame, const std::optional<std::string>& name) {
    const double w = parent->width;
    const double h = parent->height;
    auto bound = [](double v, double max) { return std::min(std::max(v, 0.0), max); };
    const double left = bound(frame->x, w);
    const double top = bound(frame->y, h);
    const double right = bound(frame->x + frame->width, w);
    const double bottom = bound(frame->y + frame->height, h);
    frame->set(left, top, right - left, bottom - top);
    if (frame->width <= 0 || frame->height <= 0) {
        FinG::warnOnce_("The frame " + name.value_or("null") + " has incorrect data and results in an image with the size of (0, 0)",
                        wren::utils::PosInfos("finch.graphics.frames.FinFramesCollection", "checkFrame"));
    }
    return frame;
}

Ref<FinFrame> FinFramesCollection::addSpriteSheetFrame(FinRect& region) {
    Ref<FinRect> rect = FinRect::fromPool(region.x, region.y, region.width, region.height);
    region.releaseIfWeak();
    auto frame = runtime::make<FinFrame>(parent);
    checkFrame(rect.get());
    frame->set_frame(rect);
    frame->sourceSize->set(rect->width, rect->height);
    frame->offset->set(0, 0);
    return pushFrame(frame);
}

void FinFramesCollection::destroy() {
    if (frames) util::FinDestroyUtil::destroyArray(&*frames);
    frames.reset();
    border = util::FinDestroyUtil::put(border);
    framesByName.reset();
    parent = nullptr;
    type = nullptr;
}

}  // namespace finch::graphics::frames

RUNTIME_REGISTER_CLASS(finch::graphics::frames::FinFramesCollection, "finch.graphics.frames.FinFramesCollection",
                       runtime::Object) {
    using finch::graphics::frames::FinFramesCollection;
    c.field("parent", &FinFramesCollection::parent).field("border", &FinFramesCollection::border);
    c.method("destroy", &FinFramesCollection::destroy);
}
