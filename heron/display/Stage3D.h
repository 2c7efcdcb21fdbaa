// One stage 3D layer: a position on the stage, an optional 3D context of its own drawing into the
// shared back buffer, and the projection that maps its window pixels to clip space.
#pragma once

#include <cstdint>

#include "heron/display/_internal/RendererFactory.h"
#include "heron/events/EventDispatcher.h"
#include "heron/geom/Matrix3D.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "runtime/Weak.h"
#include "wren/graphics/RenderContext.h"

namespace heron::display3D {
class Context3D;
}

namespace heron::display {

class Stage;

class Stage3D : public events::EventDispatcher, public _internal::StageLayerSide {
public:
    explicit Stage3D(Stage* stage);
    ~Stage3D() override;

    // Window pixels; nothing happens when the size is unchanged.
    void __resize(int32_t width, int32_t height) override;
    void __lostContext() override;
    void __restoreContext() override;

    runtime::Ref<display3D::Context3D> context3D;
    bool visible = true;
    double x = 0;
    double y = 0;
    int32_t __height = 0;
    runtime::Ref<geom::Matrix3D> projection_ = runtime::make<geom::Matrix3D>();
    // The render context the layer's own context was made on, kept to make it again after a loss.
    runtime::Ref<wren::graphics::RenderContext> renderContext_;
    runtime::Ref<geom::Matrix3D> __renderTransform = runtime::make<geom::Matrix3D>();
    // Weak: the stage owns its layers, but a caller may keep a layer after the stage is gone.
    runtime::Weak<Stage> __stage;
    int32_t __width = 0;
};

}  // namespace heron::display
