// The clip rectangles in force for the renderers that only keep book of them (canvas and page
// element): each in the target's space and within the one before it, innermost last.
#pragma once

#include <vector>

#include "heron/geom/Matrix.h"
#include "heron/geom/Rectangle.h"
#include "runtime/Ref.h"

namespace heron::display::_internal {

struct ClipRectStack {
    std::vector<runtime::Ref<geom::Rectangle>> rects;

    // rect is in the space that transform, then the renderer's world transform (when set), maps to
    // the target.
    void push(const geom::Rectangle& rect, const geom::Matrix& transform, const geom::Matrix* worldTransform) {
        auto matrix = transform.clone();
        if (worldTransform) matrix->concat(*worldTransform);
        auto clip = runtime::make<geom::Rectangle>();
        rect.__transform(*clip, *matrix);
        if (!rects.empty()) clip->__contract(rects.back()->x, rects.back()->y, rects.back()->width, rects.back()->height);
        rects.push_back(clip);
    }
    void pop() {
        if (!rects.empty()) rects.pop_back();
    }
};

}  // namespace heron::display::_internal
