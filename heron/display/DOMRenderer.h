// The document-object renderer, for a target where each display object is an element of a web
// page. The stage never builds one on this target (a "dom" render context gets no renderer); it
// dispatches each display object by its drawable type to the document-object routines, which keep
// the shared bookkeeping: cache bitmaps, render events, walks over children and button states,
// removal of orphaned children.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "heron/display/DisplayObjectRenderer.h"
#include "heron/display/_internal/ClipRectStack.h"
#include "runtime/ClassDecl.h"
#include "runtime/Ref.h"

namespace heron::display {

class DOMRenderer : public DisplayObjectRenderer {
    RUNTIME_CLASS(DOMRenderer);

public:
    DOMRenderer();

    void __render(IBitmapDrawable* object) override { __renderDrawable(object); }
    void __renderDrawable(IBitmapDrawable* object);
    void __renderDrawableClear(IBitmapDrawable* object);

    // Scroll rectangles and mask bounds become clip rectangles.
    void __pushMaskObject(DisplayObject& object, bool handleScrollRect = true) override;
    void __popMaskObject(DisplayObject& object, bool handleScrollRect = true) override;
    void __pushMaskRect(const geom::Rectangle& rect, const geom::Matrix& transform) override;
    void __popMaskRect() override;
    void __setBlendMode(std::optional<int32_t> blendMode) override;

    // The shared step of bitmaps, shapes and tile maps: cache bitmap, clear when it shows the
    // cache, render event.
    void cacheAndEvent_(DisplayObject& object);

    // The clip rectangles in force.
    _internal::ClipRectStack clipRects_;

protected:
    void drawBitmapData_(BitmapData&, const geom::Matrix&, double, const geom::ColorTransform&, std::optional<int32_t>,
                          bool, int32_t, const geom::Rectangle* = nullptr) override {}
};

}  // namespace heron::display
