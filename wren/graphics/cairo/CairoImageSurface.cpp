#include "wren/graphics/cairo/CairoImageSurface.h"

#include "wren/_internal/backend/native/NativeCFFI.h"
#include "runtime/ClassInfo.h"
#include "wren/utils/DataPointer.h"

namespace wren::graphics::cairo {

using runtime::Ref;
using N = _internal::backend::native::NativeCFFI;

CairoImageSurface CairoImageSurface::create(double data, int32_t format, int32_t width, int32_t height, int32_t stride) {
    return CairoImageSurface(N::wren_cairo_image_surface_create_for_data(data, format, width, height, stride));
}

CairoImageSurface CairoImageSurface::fromImage(const Ref<Image>& image) {
    // An image without pixels gives address 0, which the native side refuses with its own message.
    const bool hasPixels = image && image->buffer && image->buffer->data;
    const auto bytes = hasPixels ? image->buffer->data->buffer : nullptr;
    const auto pointer = utils::DataPointer::fromBytes(bytes);
    CairoImageSurface surface = create(pointer.toFloat(), 0, image ? image->width : 0, image ? image->height : 0,
                                       hasPixels ? image->buffer->get_stride() : 0);
    // The native surface keeps only the address: the handle keeps the memory behind it alive.
    if (bytes) surface.pixels_ = bytes->b;
    return surface;
}

int32_t CairoImageSurface::get_width(const CairoImageSurface& surface) {
    return N::wren_cairo_image_surface_get_width(surface.handle);
}
int32_t CairoImageSurface::get_height(const CairoImageSurface& surface) {
    return N::wren_cairo_image_surface_get_height(surface.handle);
}

namespace {
namespace cairo_image_surface_reflection {

// The image-surface operations by name; a surface travels as its native handle.
class CairoImageSurface_Impl_ : public runtime::Object {
    RUNTIME_CLASS(CairoImageSurface_Impl_);
};

}  // namespace cairo_image_surface_reflection
}  // namespace

RUNTIME_REGISTER_CLASS(cairo_image_surface_reflection::CairoImageSurface_Impl_,
                       "wren.graphics.cairo._CairoImageSurface.CairoImageSurface_Impl_", runtime::Object) {
    using runtime::Args;
    using runtime::arg;
    c.staticMethod("create", 5, [](Args a) {
        return CairoImageSurface::create(arg<double>(a, 0), arg<int32_t>(a, 1), arg<int32_t>(a, 2), arg<int32_t>(a, 3),
                                         arg<int32_t>(a, 4))
            .handle;
    });
    c.staticMethod("fromImage", 1, [](Args a) {
        return CairoImageSurface::fromImage(runtime::argOr<Ref<Image>>(a, 0, nullptr)).handle;
    });
    c.staticMethod("get_width", 1, [](Args a) {
        return runtime::Value(CairoImageSurface::get_width(CairoImageSurface(arg<runtime::Value>(a, 0))));
    });
    c.staticMethod("get_height", 1, [](Args a) {
        return runtime::Value(CairoImageSurface::get_height(CairoImageSurface(arg<runtime::Value>(a, 0))));
    });
}

}  // namespace wren::graphics::cairo
