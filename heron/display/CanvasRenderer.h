// The browser-canvas renderer. The stage never builds one on this target (a "canvas" render
// context gets no renderer), so it draws nothing itself: it dispatches each display object by its
// drawable type to the canvas routines, which keep the bookkeeping every renderer shares (cache
// bitmaps, render events, mask stacks, walks over children, clean-up of removed children).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "heron/display/DisplayObjectRenderer.h"
#include "heron/display/_internal/ClipRectStack.h"
#include "runtime/ClassDecl.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"

namespace heron::display {

class CanvasRenderer : public DisplayObjectRenderer {
    RUNTIME_CLASS(CanvasRenderer);

public:
    // `context` is the canvas 2D context, untyped: the routines reach its members by name.
    explicit CanvasRenderer(runtime::Value context = runtime::Value());

    void __render(IBitmapDrawable* object) override { __renderDrawable(object); }
    void __renderDrawable(IBitmapDrawable* object);
    void __renderDrawableMask(IBitmapDrawable* object);

    void __pushMaskObject(DisplayObject& object, bool handleScrollRect = true) override;
    void __popMaskObject(DisplayObject& object, bool handleScrollRect = true) override;
    void __pushMask(DisplayObject& mask);
    void __popMask();
    void __pushMaskRect(const geom::Rectangle& rect, const geom::Matrix& transform) override;
    void __popMaskRect() override;
    void __setBlendMode(std::optional<int32_t> blendMode) override;

    runtime::Value context;
    // The masks in force, innermost last.
    std::vector<runtime::Ref<DisplayObject>> maskObjects_;
    // The clip rectangles in force.
    _internal::ClipRectStack clipRects_;

protected:
    void drawBitmapData_(BitmapData&, const geom::Matrix&, double, const geom::ColorTransform&, std::optional<int32_t>,
                          bool, int32_t, const geom::Rectangle* = nullptr) override {}
};

}  // namespace heron::display
