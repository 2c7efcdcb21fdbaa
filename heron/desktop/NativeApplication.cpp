#include "heron/desktop/NativeApplication.h"

#include <cstdlib>

#include "heron/display/NativeWindow.h"

namespace heron::desktop {

runtime::Ref<NativeApplication> NativeApplication::__nativeApplication;

NativeApplication::NativeApplication() = default;
NativeApplication::~NativeApplication() = default;

namespace {

// The one instance keeps the desktop windows and, through them, their stages. A program that
// returns from main with them alive must let them go while the class-wide lists their stages
// unsubscribe from still exist: the instance pointer is constant-initialised, so its own
// destructor would run after every other static's. A handler registered once main has started
// runs before all of those.
void releaseAtExit() { NativeApplication::__nativeApplication = nullptr; }

}  // namespace

NativeApplication* NativeApplication::get_nativeApplication() {
    if (!__nativeApplication) {
        static const bool registered = std::atexit(&releaseAtExit) == 0;
        (void)registered;
        __nativeApplication = runtime::make<NativeApplication>();
    }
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
    c.staticMethod("get_nativeApplication", 0, [](runtime::Args) { return runtime::Value(NativeApplication::get_nativeApplication()); });
    c.constructor([](runtime::Args) { return runtime::make<NativeApplication>(); });
}
