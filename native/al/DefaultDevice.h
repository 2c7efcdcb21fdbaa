// The default audio device and its first context, opened ahead of time. Making a context sizes
// and clears the mixer's voice storage, which takes tens of milliseconds; an application starts it
// in the background so that it overlaps the video driver's loading, and the first request for the
// default device and a context without attributes takes what was made instead of waiting again.
#pragma once

#include <AL/alc.h>

namespace native::al {

// Starts opening the default device and making a context on it, on a thread of its own; only the
// first call does anything.
void openDefaultDeviceAhead();

// The device opened ahead (waiting for it when it is still opening), handed over once; null when
// none was opened ahead, it failed to open, or it was taken already.
[[nodiscard]] ALCdevice* takeDeviceOpenedAhead();

// The context made ahead on `device`, handed over once; null when there is none for that device.
[[nodiscard]] ALCcontext* takeContextMadeAhead(ALCdevice* device);

}  // namespace native::al
