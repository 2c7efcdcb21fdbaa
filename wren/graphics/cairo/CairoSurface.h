// A handle on a surface of the native 2D graphics library: pixel memory a drawing context draws
// into. Copying the handle shares the surface; the native object lives while a handle refers to it.
#pragma once

#include "runtime/Ref.h"
#include "runtime/Value.h"

namespace wren::graphics::cairo {

class CairoSurface {
public:
    CairoSurface() = default;
    explicit CairoSurface(runtime::Value handle) : handle(std::move(handle)) {}

    // Writes pending drawing to the surface's pixel memory.
    static void flush(const CairoSurface& surface);

    [[nodiscard]] bool isNull() const noexcept { return handle.isNull(); }
    bool operator==(const CairoSurface& o) const noexcept { return handle == o.handle; }

    runtime::Value handle;
    // The program memory a surface over an image draws into, kept alive by every handle, context
    // and pattern that can still reach the native surface.
    runtime::Ref<runtime::Object> pixels_;
};

}  // namespace wren::graphics::cairo
