// The display layer's application-wide event target on the desktop: one instance, reached
// through `get_nativeApplication`, hears "activate" and "deactivate" as native windows gain and
// lose activation, and records which native windows are open and which one is active.
#pragma once

#include <vector>

#include "heron/events/EventDispatcher.h"
#include "runtime/ClassInfo.h"
#include "runtime/Ref.h"

namespace heron::display {
class NativeWindow;
}

namespace heron::desktop {

class NativeApplication : public events::EventDispatcher {
    RUNTIME_CLASS(NativeApplication);

    NativeApplication();
    ~NativeApplication() override;

    // The singleton, made on first read.
    [[nodiscard]] static NativeApplication* get_nativeApplication();

    runtime::Ref<display::NativeWindow> __activeWindow;
    bool autoExit = true;
    std::vector<runtime::Ref<display::NativeWindow>> __openedWindows;

    static runtime::Ref<NativeApplication> __nativeApplication;
};

}  // namespace heron::desktop
