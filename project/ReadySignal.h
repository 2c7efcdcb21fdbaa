// The handshake with scripts/window-screenshot.sh: when QUOBBLER_READY_FILE is set, that file is
// created once the window has presented its first frame; QUOBBLER_READY_FRAMES asks for that many
// frames instead, and QUOBBLER_READY_DELAY for a number of seconds besides. When QUOBBLER_DONE_FILE
// is named too, the program holds that frame until the file appears, then closes the window as a
// person would close it.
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
