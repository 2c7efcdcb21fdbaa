// The program's one audio output: opens the default device with a current OpenAL context at
// start-up, suspends and resumes it as the window loses and regains activation, and closes it at
// exit. The native application calls it; sounds read the global `context`.
#pragma once

#include "runtime/ClassDecl.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"
#include "wren/media/AudioContext.h"

namespace wren::media {

class AudioManager : public runtime::Object {
    RUNTIME_CLASS(AudioManager);

    AudioManager() = delete;

    // Once: a later call changes nothing. Without a context, opens the default device.
    static void init(const runtime::Ref<AudioContext>& context = nullptr);
    static void resume();
    static void shutdown();
    static void suspend();

    // Null before init and after shutdown.
    static runtime::Ref<AudioContext> context;

private:
    // The OpenAL context that init opened: a native handle closes its object when the program
    // lets go of it, so the manager holds it until shutdown.
    static runtime::Value openedContext_;
};

}  // namespace wren::media
