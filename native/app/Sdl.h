// SDL start-up shared by the native entries: video, events, timers, game controllers, joysticks.
#pragma once

namespace native::app {

// Starts SDL's subsystems once; throws with SDL's message when they cannot start.
void ensureSdl();

// The two halves of ensureSdl, for a caller with work to start in between. The first starts the
// subsystems when they are not running and says whether it did; the second, the slow half, loads
// the GL driver, which only freshly started subsystems need.
[[nodiscard]] bool ensureSdlSubsystems();
void loadGlDriver();

}  // namespace native::app
