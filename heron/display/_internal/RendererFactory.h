// How a stage gets its renderer, its hardware 3D context and its Stage3D layers without knowing
// the renderer classes. The renderers install one factory at start-up (`RendererFactory::set`);
// the stage asks it for a 3D context and a GL renderer when its window has a GL context, for a
// cairo renderer when the window draws in software, and for its four Stage3D layers when it is
// built. Each made object derives from runtime::Object and from the matching side below, which
// holds exactly what the stage sets and calls; the stage reaches the side with a dynamic_cast
// once, when the object is made. Without a factory the stage updates its display list and draws
// nothing.
#pragma once

#include <cstdint>
#include <string>

#include "heron/display/_internal/RasterBound.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace heron::geom {
class Matrix;
}
namespace wren::graphics::cairo {
class Cairo;
}

namespace heron::display {
class IBitmapDrawable;
class Stage;
}  // namespace heron::display

namespace heron::display::_internal {

// The stage's side of a display renderer.
class StageRendererSide {
public:
    virtual ~StageRendererSide() = default;

    // Clears the target to the stage's background (transparent black for a transparent stage)
    // and sets `__cleared`.
    virtual void __clear() = 0;
    // Draws the object (the stage: the whole display list) under `__worldTransform`.
    virtual void __render(IBitmapDrawable* object) = 0;
    // The target's new size in window pixels.
    virtual void __resize(int32_t width, int32_t height) = 0;
    // The software renderer draws through the window's cairo context of this frame; other
    // renderers ignore it.
    virtual void setCairo_(const runtime::Ref<wren::graphics::cairo::Cairo>& cairo) { (void)cairo; }

    bool __allowSmoothing = true;
    // Set by `__clear`; the stage clears it after every frame.
    bool __cleared = false;
    double __pixelRatio = 1;
    // Back-link: the stage owns its renderer and clears this before it goes.
    Stage* __stage = nullptr;
    // "cairo" for the software renderer, "opengl" for the GL renderer.
    std::string __type;
    // The stage's display matrix itself (shared, not copied), so a resize reaches the renderer.
    runtime::Ref<geom::Matrix> __worldTransform;

    // The most pixels a raster of vector graphics or text drawn by this renderer holds: the bound
    // of the target it draws into, or of the renderer it rasterises for (which rasterises for no
    // other: only a software renderer is lent, only by another kind of renderer).
    [[nodiscard]] uint64_t rasterPixels_() const noexcept {
        return lender_ ? lender_->rasterPixels_() : rasterPixels(targetPixelCount_);
    }
    // Called by `__resize`: the target's size in pixels.
    void setTargetSize_(int32_t width, int32_t height) noexcept {
        targetPixelCount_ =
            width > 0 && height > 0 ? static_cast<uint64_t>(width) * static_cast<uint64_t>(height) : 0;
    }
    // A software renderer that another renderer keeps to rasterise its vector graphics draws them
    // for that renderer's target, whatever it was given as its own. The lender clears this before
    // it lets go of the renderer; null: its own target.
    void rasteriseFor_(const StageRendererSide* lender) noexcept { lender_ = lender; }

private:
    // The pixels of the target drawn into; 0 until known.
    uint64_t targetPixelCount_ = 0;
    const StageRendererSide* lender_ = nullptr;
};

// A Stage3D layer as the stage drives it.
class StageLayerSide {
public:
    virtual ~StageLayerSide() = default;

    // The window's pixel size; nothing happens when it is the size stored already.
    virtual void __resize(int32_t width, int32_t height) = 0;
    virtual void __lostContext() = 0;
    virtual void __restoreContext() = 0;
};

// The stage's side of its hardware 3D context.
class StageContext3DSide {
public:
    virtual ~StageContext3DSide() = default;

    virtual void configureBackBuffer(int32_t width, int32_t height, int32_t antiAlias, bool enableDepthAndStencil,
                                     bool wantsBestResolution, bool wantsBestResolutionOnBrowserZoom) = 0;
    // Marks the context presented (`__present`).
    virtual void present() = 0;
    // Draws the layer's content for this frame.
    virtual void __renderStage3D(StageLayerSide& layer) = 0;

    // Presented since the last frame.
    bool __present = false;
    // The back buffer was cleared this frame.
    bool __cleared = false;
};

struct RendererFactory {
    // A 3D context over the stage window's GL render context.
    runtime::Ref<runtime::Object> (*createContext3D)(Stage& stage) = nullptr;
    // The GL renderer over a 3D context made above, with no default render target.
    runtime::Ref<runtime::Object> (*createOpenGLRenderer)(runtime::Object& context3D) = nullptr;
    // The software renderer over a window's cairo context.
    runtime::Ref<runtime::Object> (*createCairoRenderer)(const runtime::Ref<wren::graphics::cairo::Cairo>& cairo) =
        nullptr;
    // One Stage3D layer of the stage.
    runtime::Ref<runtime::Object> (*createStage3D)(Stage& stage) = nullptr;

    // The installed factory, or null. The factory must live as long as any stage uses it.
    [[nodiscard]] static const RendererFactory* get() { return installed_; }
    static void set(const RendererFactory* factory) { installed_ = factory; }

private:
    static inline const RendererFactory* installed_ = nullptr;
};

}  // namespace heron::display::_internal
