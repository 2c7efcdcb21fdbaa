#include "heron/desktop/NativeApplication.h"

#include "heron/display/NativeWindow.h"

namespace heron::desktop {

runtime::Ref<NativeApplication> NativeApplication::__nativeApplication;

NativeApplication::NativeApplication() = default;
NativeApplication::~NativeApplication() = default;

NativeApplication* NativeApplication::get_nativeApplication() {
    if (!__nativeApplication) __nativeApplication = runtime::make<NativeApplication>();
    return __nativeApplication.get();
}

}  // namespace heron::desktop

RUNTIME_REGISTER_CLASS(heron::desktop::NativeApplication, "heron.desktop.NativeApplication",
                       heron::events::EventDispatcher) {
    using heron::desktop::NativeApplication;
    c.field("__activeWindow", &NativeApplication::__activeWindow)
        .field("autoExit", &NativeApplication::autoExit)
        .field("__openedWindows", &NativeApplication::__openedWindows);
    c.staticField("__nativeApplication", &NativeApplication::__nativeApplication);
    c.staticField("nativeApplication", [] { return runtime::Value(NativeApplication::get_nativeApplication()); });
    c.staticMethod("get_nativeApplication", [](runtime::Args) { return runtime::Value(NativeApplication::get_nativeApplication()); });
    c.constructor([](runtime::Args) { return runtime::make<NativeApplication>(); });
}
