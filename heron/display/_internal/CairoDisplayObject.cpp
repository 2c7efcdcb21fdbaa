#include "heron/display/_internal/CairoDisplayObject.h"

#include "heron/display/CairoRenderer.h"
#include "heron/display/DisplayObject.h"
#include "heron/display/_internal/CairoShape.h"
#include "runtime/ClassInfo.h"

namespace heron::display::_internal {

void CairoDisplayObject::render(DisplayObject& object, CairoRenderer& renderer) {
    if (!object.opaqueBackground && !object.__graphics) return;
    if (!object.__renderable) return;
    const double alpha = renderer.__getAlpha(object.__worldAlpha);
    if (alpha <= 0) return;
    if (object.opaqueBackground && !object.__isCacheBitmapRender && renderer.cairo) {
        const double width = object.get_width();
        const double height = object.get_height();
        if (width > 0 && height > 0) {
            auto& cairo = *renderer.cairo;
            renderer.__setBlendMode(object.__worldBlendMode);
            renderer.__pushMaskObject(object);
            renderer.applyMatrix(*object.__renderTransform, &cairo);
            // The background is opaque whatever the object's alpha.
            const int32_t color = *object.opaqueBackground;
            cairo.setSourceRGB(((color >> 16) & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0, (color & 0xFF) / 255.0);
            cairo.rectangle(0, 0, width, height);
            cairo.fill();
            renderer.__popMaskObject(object);
        }
    }
    if (object.__graphics) CairoShape::render(object, renderer);
}

}  // namespace heron::display::_internal

RUNTIME_REGISTER_CLASS(heron::display::_internal::CairoDisplayObject, "heron.display._internal.CairoDisplayObject",
                       runtime::Object) {
    using heron::display::_internal::CairoDisplayObject;
    c.staticMethod("render", 2, [](runtime::Args a) {
        auto object = runtime::argOr<runtime::Ref<heron::display::DisplayObject>>(a, 0, nullptr);
        auto renderer = runtime::argOr<runtime::Ref<heron::display::CairoRenderer>>(a, 1, nullptr);
        if (object && renderer) CairoDisplayObject::render(*object, *renderer);
        return runtime::Value();
    });
}
