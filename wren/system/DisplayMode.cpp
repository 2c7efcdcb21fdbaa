#include "wren/system/DisplayMode.h"

#include "runtime/ClassInfo.h"

namespace wren::system {

RUNTIME_REGISTER_CLASS(DisplayMode, "wren.system.DisplayMode", runtime::Object) {
    c.field("height", &DisplayMode::height)
        .field("pixelFormat", &DisplayMode::pixelFormat)
        .field("refreshRate", &DisplayMode::refreshRate)
        .field("width", &DisplayMode::width)
        .constructor([](runtime::Args a) {
            using runtime::argOr;
            return runtime::make<DisplayMode>(argOr(a, 0, int32_t(0)), argOr(a, 1, int32_t(0)), argOr(a, 2, int32_t(0)),
                                              argOr(a, 3, int32_t(0)));
        });
}

}  // namespace wren::system
