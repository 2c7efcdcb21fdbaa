// The display layer's application-wide event target on the desktop: "invoke" once the program
// runs, "activate" and "deactivate" as native windows gain and lose activation, and the
// cancelable "exiting" before closing the last window ends the program (only while `autoExit`).
// It also records the open native windows and the active one; the windows maintain both.
#pragma once

#include <vector>

#include "heron/events/EventDispatcher.h"
#include "runtime/ClassInfo.h"
#include "runtime/Ref.h"
#include "runtime/Weak.h"

namespace heron::display {
class NativeWindow;
}

namespace heron::desktop {

class NativeApplication : public events::EventDispatcher {
    RUNTIME_CLASS(NativeApplication);

    NativeApplication();
    ~NativeApplication() override;

    // The one instance, made on first read.
    [[nodiscard]] static NativeApplication* get_nativeApplication();

    // The window activated last and not deactivated since. Weak: the window list owns windows.
    runtime::Weak<display::NativeWindow> __activeWindow;
    bool autoExit = true;
    // The native windows made and not yet closed, in the order they were made.
    std::vector<runtime::Ref<display::NativeWindow>> __openedWindows;

    static runtime::Ref<NativeApplication> __nativeApplication;
};

}  // namespace heron::desktop
