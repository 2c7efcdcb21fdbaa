// SDL start-up shared by the native entries: video, events, timers, game controllers, joysticks.
#pragma once

namespace native::app {

// Starts SDL's subsystems once; throws with SDL's message when they cannot start.
void ensureSdl();

}  // namespace native::app
