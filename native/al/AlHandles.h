// The OpenAL objects handed out as "o" handles by the OpenAL and ALC entries. A handle releases
// its OpenAL object when the program drops it without deleting it first; contexts and buffers
// are looked up again by their OpenAL identity so that the same handle object comes back
// (current context, unqueued buffers).
//
// Source names are per context and buffer names per device: two contexts both hand out source 1.
// A source is therefore used and deleted under the context that made it, and a buffer under a
// context of its device, whichever context is current; a source whose context was destroyed went
// with it and reaches nothing.
#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#include <cstdint>
#include <vector>

#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace native::al {

// True in a process forked from the one that opened an audio device: the device's mixer thread
// lives only in the parent, so the child must leave every OpenAL object alone (destroying a
// context joins that thread). It stays true when the child opens a device of its own.
[[nodiscard]] bool forkedSinceAudioOpened();

// Makes `context` this thread's current context for the scope when another one is, and puts the
// one that was back; the process's current context is left as it is.
class InContext {
public:
    explicit InContext(ALCcontext* context);
    ~InContext();
    InContext(const InContext&) = delete;
    InContext& operator=(const InContext&) = delete;

private:
    ALCcontext* previous_ = nullptr;
    bool switched_ = false;
    bool threadLocal_ = false;
};

class AlSource;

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
    // The live context with this serial, or null once it was destroyed.
    [[nodiscard]] static AlcContext* withSerial(uint64_t serial);
    // A live context on `device`, or null.
    [[nodiscard]] static AlcContext* onDevice(ALCdevice* device);
    // Destroys the context, and with it every source it made.
    void destroy();

    ALCcontext* context = nullptr;  // null once destroyed
    runtime::Ref<AlcDevice> device;
    // Never the same for two contexts, even at one address: sources are matched to it.
    uint64_t serial = 0;
    // This context's deleted sources whose names wait for its next `AlSource::make`.
    std::vector<runtime::Ref<AlSource>> waiting;
};

// A source of one context. A deleted source that only took the properties it can be given back
// is not deleted: its name waits, stopped and reset, in its context's `waiting` for the next
// `make` there, which saves OpenAL a new source (and its allocations) for every sound played.
// Its buffer stays attached while it waits, as the program's detach was only recorded: attaching
// the same buffer again then costs nothing, and every other use detaches it first.
class AlSource : public runtime::Object {
public:
    AlSource(ALuint id, uint64_t context) : id(id), context(context) {}
    ~AlSource() override;
    // A waiting name of the current context, or a new one; null, with OpenAL's error in
    // `error`, when OpenAL made none.
    [[nodiscard]] static runtime::Ref<AlSource> make(ALenum* error = nullptr);
    // The context that made the source while it lives, else null: the source went with it.
    [[nodiscard]] AlcContext* owner() const;
    // Deletes the source, or lets its name wait for the next `make` in its context. Runs under
    // the source's context, which the caller need not make current.
    void destroy();
    // Attaches `buffer` (0: detaches), as AL_BUFFER does; under the source's context.
    void attach(ALuint buffer);
    // Carries out a detach that was only recorded; every use of the source but `attach` and
    // `destroy` calls it first. Runs under the source's context.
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
    void park(AlcContext* owner);
};

class AlBuffer : public runtime::Object {
public:
    AlBuffer(ALCdevice* device, ALuint id);
    ~AlBuffer() override;
    // The handle of a live buffer of the current context's device, or null.
    [[nodiscard]] static AlBuffer* find(ALuint id);
    // A context to use the buffer under: the current one when it is on the buffer's device, else
    // a live one that is; null when none is left.
    [[nodiscard]] ALCcontext* home() const;
    // Sources of its device whose detach from it was only recorded carry it out, each under its
    // own context: OpenAL refuses to fill or delete a buffer in use.
    void settleDetaches();
    // Deletes the buffer under a context of its device; with none left, closing the device
    // frees it.
    void destroy();
    // The device closed and freed its buffers: their handles reach nothing from now on, even
    // when a new device comes at the same address.
    static void deviceClosed(ALCdevice* device);
    ALCdevice* owner = nullptr;  // buffer names are shared by every context of one device
    ALuint id = 0;
    bool live = true;
};

}  // namespace native::al
