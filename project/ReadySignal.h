// The handshake with scripts/window-screenshot.sh: when QUOBBLER_READY_FILE is set, that file is
// created once the window has presented its first frame, or, when QUOBBLER_READY_DELAY gives a
// number of seconds, once that long has passed and a frame has been presented. When
// QUOBBLER_DONE_FILE is named too, the program holds that frame until the file appears, then
// closes the window as a person would close it.
#pragma once

#include "runtime/Ref.h"

namespace heron::display {
class Application;
}
namespace wren::ui {
class Window;
}

namespace ready_signal {

// Does nothing unless QUOBBLER_READY_FILE is set.
void attach(heron::display::Application& application, const runtime::Ref<wren::ui::Window>& window);

}  // namespace ready_signal
