// Debugger windows that add nothing to the window: made by name by tools that look for them.
#pragma once

#include "finch/system/debug/Window.h"

namespace finch::system::debug::watch {

class Watch : public Window {
    RUNTIME_CLASS(Watch);
    using Window::Window;
};

class Tracker : public Watch {
    RUNTIME_CLASS(Tracker);
    using Watch::Watch;
};

}  // namespace finch::system::debug::watch
