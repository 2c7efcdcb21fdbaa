// Windows destroyed by another program (a window manager's kill, `xdotool windowclose`). X then
// answers every later request on such a window with an error, which Xlib's default handler
// answers by ending the process. Under SDL's X11 driver the native layer takes those errors about
// the program's own windows as the news of their loss: a lost window draws and swaps no more, and
// the loop closes it as if its close button had been pressed; the error that told of the loss is
// kept, for the layer above to say why the window ended. Other errors go where they went.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

namespace native::window::lost_windows {

// Before SDL's video starts, where an X display is named: the native layer's handler goes in
// first, so that SDL hands it the errors its own handler gets and gives it back when its video
// ends (errors about a lost window can still arrive while SDL closes its connections).
void prepare();
// Starts watching a window just made; nothing under another video driver.
void watch(SDL_Window* window);
// The program has just destroyed the window. The errors that destroying a lost window causes are
// taken in here, before the program goes on.
void closed(SDL_Window* window);
// Whether the window was found lost.
[[nodiscard]] bool lost(SDL_Window* window);
// The error that told of the window's loss, in words (which error, on which window, answering
// which request); empty for a window not lost.
[[nodiscard]] std::string lostTo(SDL_Window* window);
// The SDL id of a window found lost whose close has not been asked for yet, 0 when there is none;
// each is answered once.
[[nodiscard]] uint32_t nextToClose();

}  // namespace native::window::lost_windows
