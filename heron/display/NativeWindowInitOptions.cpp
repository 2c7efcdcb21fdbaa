#include "heron/display/NativeWindowInitOptions.h"

#include "heron/display/NativeWindow.h"
#include "wren/ui/Window.h"

namespace heron::display {

NativeWindowInitOptions::NativeWindowInitOptions() = default;
NativeWindowInitOptions::~NativeWindowInitOptions() = default;

}  // namespace heron::display

RUNTIME_REGISTER_CLASS(heron::display::NativeWindowInitOptions, "heron.display.NativeWindowInitOptions",
                       runtime::Object) {
    using heron::display::NativeWindowInitOptions;
    c.field("owner", &NativeWindowInitOptions::owner)
        .field("resizable", &NativeWindowInitOptions::resizable)
        .field("systemChrome", &NativeWindowInitOptions::systemChrome)
        .field("__window", &NativeWindowInitOptions::__window)
        .absentFieldsReadNull();
    c.constructor([](runtime::Args) { return runtime::make<NativeWindowInitOptions>(); });
}
