// The OpenAL objects handed out as "o" handles by the OpenAL and ALC entries. A handle releases
// its OpenAL object when the program drops it without deleting it first; contexts and buffers
// are looked up again by their OpenAL identity so that the same handle object comes back
// (current context, unqueued buffers).
#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#include <cstdint>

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
    // Never the same for two contexts, even at one address: sources are matched to it.
    uint64_t serial = 0;
};

// A source of the current context. A deleted source that only took the properties it can be
// given back is not deleted: its name waits, stopped and reset, for the next `make`, which
// saves OpenAL a new source (and its allocations) for every sound played. Its buffer stays
// attached while it waits, as the program's detach was only recorded: attaching the same
// buffer again then costs nothing, and every other use detaches it first.
class AlSource : public runtime::Object {
public:
    AlSource(ALuint id, uint64_t context) : id(id), context(context) {}
    ~AlSource() override;
    // A waiting name of the current context, or a new one; null, with OpenAL's error in
    // `error`, when OpenAL made none.
    [[nodiscard]] static runtime::Ref<AlSource> make(ALenum* error = nullptr);
    // The serial of the current context's handle, 0 without one.
    [[nodiscard]] static uint64_t currentContext();
    // Deletes the source, or lets its name wait for the next `make`.
    void destroy();
    // Attaches `buffer` (0: detaches), as AL_BUFFER does.
    void attach(ALuint buffer);
    // Carries out a detach that was only recorded; every use of the source but `attach` and
    // `destroy` calls it first.
    void settle();
    // Records that a property was set; one the reset does not cover keeps the name from waiting.
    void touched(ALenum param);

    ALuint id = 0;
    bool live = true;
    uint64_t context = 0;
    // The buffer attached through `attach`, 0 for none or a queue.
    ALuint attached = 0;
    bool detachRecorded = false;
    bool reusable = true;

private:
    void park();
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
