// The OpenAL objects handed out as "o" handles by the OpenAL and ALC entries. A handle releases
// its OpenAL object when the program drops it without deleting it first; contexts and buffers
// are looked up again by their OpenAL identity so that the same handle object comes back
// (current context, unqueued buffers).
#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace native::al {

// True in a process forked from the one that opened an audio device: the device's mixer thread
// lives only in the parent, so the child must leave every OpenAL object alone (destroying a
// context joins that thread).
[[nodiscard]] bool forkedSinceAudioOpened();

class AlcDevice : public runtime::Object {
public:
    explicit AlcDevice(ALCdevice* device);
    ~AlcDevice() override;
    // Null once closed.
    ALCdevice* device = nullptr;
};

class AlcContext : public runtime::Object {
public:
    AlcContext(ALCcontext* context, runtime::Ref<AlcDevice> device);
    ~AlcContext() override;
    // The handle of a live context, or null.
    [[nodiscard]] static AlcContext* find(ALCcontext* context);
    void destroy();

    ALCcontext* context = nullptr;  // null once destroyed
    runtime::Ref<AlcDevice> device;
};

class AlSource : public runtime::Object {
public:
    explicit AlSource(ALuint id) : id(id) {}
    ~AlSource() override;
    void destroy();
    ALuint id = 0;
    bool live = true;
};

class AlBuffer : public runtime::Object {
public:
    AlBuffer(ALCdevice* device, ALuint id);
    ~AlBuffer() override;
    // The handle of a live buffer of the current context's device, or null.
    [[nodiscard]] static AlBuffer* find(ALuint id);
    void destroy();
    ALCdevice* owner = nullptr;  // buffer names are shared by every context of one device
    ALuint id = 0;
    bool live = true;
};

}  // namespace native::al
