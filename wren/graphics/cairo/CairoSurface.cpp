#include "wren/graphics/cairo/CairoSurface.h"

#include "wren/_internal/backend/native/NativeCFFI.h"
#include "runtime/ClassInfo.h"

namespace wren::graphics::cairo {

void CairoSurface::flush(const CairoSurface& surface) {
    _internal::backend::native::NativeCFFI::wren_cairo_surface_flush(surface.handle);
}

namespace {
namespace cairo_surface_reflection {

// The surface operations by name; a surface travels as its native handle.
class CairoSurface_Impl_ : public runtime::Object {
    RUNTIME_CLASS(CairoSurface_Impl_);
};

}  // namespace cairo_surface_reflection
}  // namespace

RUNTIME_REGISTER_CLASS(cairo_surface_reflection::CairoSurface_Impl_, "wren.graphics.cairo._CairoSurface.CairoSurface_Impl_",
                       runtime::Object) {
    c.staticMethod("flush", 1, [](runtime::Args a) {
        CairoSurface::flush(CairoSurface(runtime::arg<runtime::Value>(a, 0)));
        return runtime::Value();
    });
}

}  // namespace wren::graphics::cairo
