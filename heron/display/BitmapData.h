// The display layer's pixel surface: a rectangle of 32-bit pixels held in an application-layer
// image as premultiplied BGRA, the layout the software surface shares in place. Pixel operations
// hand their work to the image, which clips, converts and raises its version; renderers derive a
// texture and a software surface from the pixels and follow the version. It is also a drawable in
// its own right, always at the identity.
#pragma once

#include <cstdint>
#include <optional>

#include "heron/display/IBitmapDrawable.h"
#include "heron/geom/ColorTransform.h"
#include "heron/geom/Matrix.h"
#include "heron/geom/Point.h"
#include "heron/geom/Rectangle.h"
#include "heron/utils/ByteArray.h"
#include "runtime/ClassDecl.h"
#include "runtime/Nullable.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "wren/graphics/Image.h"
#include "wren/graphics/cairo/CairoImageSurface.h"
#include "wren/math/Vector2.h"
#include "wren/utils/ArrayBufferView.h"

namespace wren::graphics {
class RenderContext;
}

namespace heron::display3D {
class Context3D;
class IndexBuffer3D;
class VertexBuffer3D;
namespace textures {
class TextureBase;
}
}  // namespace heron::display3D

namespace heron::display {

class CairoRenderer;
class DisplayObject;
class OpenGLRenderer;

class BitmapData : public runtime::Object, public IBitmapDrawable {
    RUNTIME_CLASS(BitmapData);

    // Made by name without construction: no image, every field at its zero value.
    explicit BitmapData(runtime::EmptyInit);
    // Negative sizes become 0; a size whose bytes do not fit the byte store's limit throws
    // ArgumentError. `fillColor` is 0xAARRGGBB.
    BitmapData(int32_t width, int32_t height, bool transparent = true, uint32_t fillColor = 0xFFFFFFFF);
    ~BitmapData() override;

    // New bitmap data adopting the image (converted in place), or null.
    [[nodiscard]] static runtime::Ref<BitmapData> fromImage(const runtime::Ref<wren::graphics::Image>& image,
                                                            bool transparent = true);
    void __fromImage(const runtime::Ref<wren::graphics::Image>& image);
    [[nodiscard]] runtime::Ref<BitmapData> clone();
    void dispose();

    // ---- drawable protocol
    void __updateTransforms(const geom::Matrix* overrideTransform = nullptr);
    void __update(bool transformOnly, bool updateChildren) override;
    void __getBounds(geom::Rectangle& rect, const geom::Matrix& matrix) override;

    // ---- pixel operations (nothing happens unless `readable`)
    void colorTransform(const geom::Rectangle& rect, const geom::ColorTransform& colorTransform);
    // Channels 1 red, 2 green, 4 blue, 8 alpha; any other code does nothing.
    void copyChannel(const BitmapData& sourceBitmapData, const geom::Rectangle& sourceRect,
                     const geom::Point& destPoint, int32_t sourceChannel, int32_t destChannel);
    void copyPixels(const BitmapData* sourceBitmapData, const geom::Rectangle& sourceRect,
                    const geom::Point& destPoint, const BitmapData* alphaBitmapData = nullptr,
                    const geom::Point* alphaPoint = nullptr, bool mergeAlpha = false);
    void fillRect(const geom::Rectangle* rect, uint32_t color);
    void __fillRect(const geom::Rectangle* rect, uint32_t color, bool allowFramebuffer);
    // 0xAARRGGBB, unpremultiplied; 0 outside the bitmap or when not readable.
    [[nodiscard]] uint32_t getPixel32(int32_t x, int32_t y);
    void lock() {}
    void unlock(const geom::Rectangle* changeRect = nullptr) { (void)changeRect; }
    // Each byte of the stream becomes the alpha byte of the next pixel, in row order.
    void __applyAlpha(utils::ByteArray& alpha);

    // ---- drawing into the pixels (software path for readable data, else the GPU path when the
    // stage has a 3D context)
    void draw(IBitmapDrawable* source, const geom::Matrix* matrix = nullptr,
              const geom::ColorTransform* colorTransform = nullptr, std::optional<int32_t> blendMode = std::nullopt,
              const geom::Rectangle* clipRect = nullptr, bool smoothing = false);
    void __drawCairo(IBitmapDrawable* source, CairoRenderer& renderer);
    void __drawGL(IBitmapDrawable* source, OpenGLRenderer& renderer);

    // ---- GPU resources, kept per render context and image version
    [[nodiscard]] display3D::textures::TextureBase* getTexture(display3D::Context3D* context);
    [[nodiscard]] display3D::VertexBuffer3D* getVertexBuffer(display3D::Context3D* context,
                                                             const geom::Rectangle* scale9Grid = nullptr,
                                                             DisplayObject* targetObject = nullptr);
    [[nodiscard]] display3D::IndexBuffer3D* getIndexBuffer(display3D::Context3D* context,
                                                           const geom::Rectangle* scale9Grid = nullptr);
    void __setUVRect(display3D::Context3D* context, double x, double y, double width, double height);

    // The software renderer's surface over the image's own pixels; null when it has none (not
    // readable, or no image with pixels).
    [[nodiscard]] wren::graphics::cairo::CairoImageSurface* getSurface();

    // ---- what the renderers draw from: a texture, which the GPU renderers make for any bitmap
    // data with something to show (neither disposed nor empty), or the surface over readable
    // pixels, which the software renderer draws. A renderer skips bitmap data that `drawable_`
    // says it cannot draw from; a use that draws into or reads a store goes through its accessor,
    // where bitmap data without it (disposed, empty, unreadable, or holding an image written by
    // name that has none) is the invalid bitmap data error, an ArgumentError.
    enum class DrawnFrom : uint8_t { Texture, Surface };
    [[nodiscard]] bool drawable_(DrawnFrom from = DrawnFrom::Texture) const {
        if (from == DrawnFrom::Texture) return __isValid;
        return readable && image && image->buffer && image->buffer->data;
    }
    [[nodiscard]] wren::graphics::cairo::CairoImageSurface& surface_();
    // A context that makes no texture is the error too.
    [[nodiscard]] display3D::textures::TextureBase& texture_(display3D::Context3D& context);
    // The software renderer drew into the surface: flushed, the image marks the change, and the
    // next `getTexture` uploads it.
    void surfaceDrawn_();

    int32_t height = 0;
    runtime::Ref<wren::graphics::Image> image;
    bool readable = false;
    runtime::Ref<geom::Rectangle> rect;
    bool transparent = true;
    int32_t width = 0;
    // GPU objects of the 3D context, kept per version and context by the renderers' accessors.
    // Only handed on to a clone and dropped on disposal: nothing reads it.
    runtime::Ref<runtime::Object> __framebuffer;
    runtime::Ref<wren::graphics::RenderContext> __framebufferContext;
    runtime::Ref<display3D::IndexBuffer3D> __indexBuffer;
    runtime::Ref<wren::graphics::RenderContext> __indexBufferContext;
    runtime::Ref<wren::utils::ArrayBufferView> __indexBufferData;
    runtime::Ref<geom::Rectangle> __indexBufferGrid;
    bool __isValid = false;
    runtime::Ref<DisplayObject> __mask;
    bool __renderable = false;
    runtime::Ref<geom::Matrix> __renderTransform;
    runtime::Ref<geom::Rectangle> __scrollRect;
    runtime::Nullable<wren::graphics::cairo::CairoImageSurface> __surface;
    runtime::Ref<display3D::textures::TextureBase> __texture;
    runtime::Ref<wren::graphics::RenderContext> __textureContext;
    int32_t __textureHeight = 0;
    int32_t __textureVersion = 0;
    int32_t __textureWidth = 0;
    runtime::Ref<geom::Rectangle> __uvRect;
    runtime::Ref<display3D::VertexBuffer3D> __vertexBuffer;
    runtime::Ref<wren::graphics::RenderContext> __vertexBufferContext;
    runtime::Ref<wren::utils::ArrayBufferView> __vertexBufferData;
    runtime::Ref<geom::Rectangle> __vertexBufferGrid;
    double __vertexBufferHeight = 0;
    double __vertexBufferScaleX = 0;
    double __vertexBufferScaleY = 0;
    double __vertexBufferWidth = 0;
    double __worldAlpha = 0;
    runtime::Ref<geom::ColorTransform> __worldColorTransform;
    runtime::Ref<geom::Matrix> __worldTransform;

    // The software draw's renderer (a `CairoRenderer`) and its context onto `__surface`, made for
    // the surface named by `drawSurface_` and kept between draws; `drawing_` while one runs.
    runtime::Ref<CairoRenderer> drawRenderer_;
    runtime::Value drawSurface_;
    bool drawing_ = false;

    // Carries copyPixels' alpha point, apart from the point type's shared conversion vector.
    static runtime::Ref<wren::math::Vector2> __tempVector;
    // How many bitmap data with pixels were disposed so far. Recordings and tile maps that draw
    // from bitmap data look at their sources again only when it moved: disposal is a change.
    static inline uint32_t disposals_ = 0;
};

}  // namespace heron::display
