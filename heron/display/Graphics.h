// The vector recording of a display object that draws (shapes, sprites, text fields), created on
// the owner's first `graphics` read. This is the side the display list uses: the recording's
// local bounds, its point test, its dirty flags and the release of render resources. The
// drawing calls, the command stream and the surface sizing fill in the rest of the class.
#pragma once

#include <cstdint>

#include "heron/geom/Matrix.h"
#include "heron/geom/Rectangle.h"
#include "runtime/ClassInfo.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "wren/graphics/cairo/Cairo.h"

namespace heron::display {

class DisplayObject;

class Graphics : public runtime::Object {
    RUNTIME_CLASS(Graphics);

    explicit Graphics(DisplayObject* owner);

    // Grows rect by the recording's bounds mapped through matrix; nothing without bounds.
    void __getBounds(geom::Rectangle& rect, const geom::Matrix& matrix) const;
    // (x, y) in the space matrix maps the recording into (the owner's render space).
    [[nodiscard]] bool __hitTest(double x, double y, bool shapeFlag, const geom::Matrix& matrix);
    void __inflateBounds(double x, double y);
    // Drops the software renderer's surfaces; the recording stays for the next render.
    void __cleanup();
    bool set___dirty(bool value);

    // The exact point-in-shape test of the software renderer, for a point already in local
    // coordinates. Until that renderer installs it, a shape test answers from the bounds.
    static inline bool (*__hitTestShape)(Graphics& graphics, double localX, double localY) = nullptr;

    runtime::Ref<geom::Rectangle> __bounds;
    bool __dirty = true;
    bool __hardwareDirty = false;
    int32_t __height = 0;
    bool __managed = false;
    double __positionX = 0;
    double __positionY = 0;
    runtime::Ref<geom::Matrix> __renderTransform = runtime::make<geom::Matrix>();
    bool __softwareDirty = false;
    double __strokePadding = 0;
    bool __transformDirty = false;
    bool __visible = false;
    // The owner keeps its recording, and clears this link when it goes.
    DisplayObject* __owner = nullptr;
    int32_t __width = 0;
    runtime::Ref<geom::Matrix> __worldTransform = runtime::make<geom::Matrix>();
    runtime::Ref<wren::graphics::cairo::Cairo> __cairo;
    // The software renderer's bitmap data.
    runtime::Ref<runtime::Object> __bitmap;
    double __bitmapScale = 1;
};

}  // namespace heron::display
