#include "wren/graphics/cairo/CairoSurface.h"

#include "wren/_internal/backend/native/NativeCFFI.h"

namespace wren::graphics::cairo {

void CairoSurface::flush(const CairoSurface& surface) {
    _internal::backend::native::NativeCFFI::wren_cairo_surface_flush(surface.handle);
}

}  // namespace wren::graphics::cairo
