#include "native/al/AlHandles.h"
#include "native/al/DefaultDevice.h"

#include <AL/alext.h>
#include <unistd.h>

#include <algorithm>
#include <limits>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

namespace native::al {
namespace {
namespace al_handles_detail {

// Never destroyed: handles held by the program's statics may be released after static destruction began.
std::unordered_map<ALCcontext*, AlcContext*>& contexts() {
    static auto* map = new std::unordered_map<ALCcontext*, AlcContext*>();
    return *map;
}

std::unordered_map<uint64_t, AlcContext*>& serials() {
    static auto* map = new std::unordered_map<uint64_t, AlcContext*>();
    return *map;
}

std::map<std::pair<ALCdevice*, ALuint>, AlBuffer*>& buffers() {
    static auto* map = new std::map<std::pair<ALCdevice*, ALuint>, AlBuffer*>();
    return *map;
}

// Sources whose detach was only recorded, waiting or not, of every context: a buffer is detached
// from them before it is deleted, as OpenAL refuses to delete a buffer in use.
std::vector<AlSource*>& recordedDetaches() {
    static auto* list = [] {
        auto* made = new std::vector<AlSource*>();
        made->reserve(64);
        return made;
    }();
    return *list;
}

// Waiting names a context keeps: as many as the display layer lets play at once, twice over.
constexpr size_t kWaitingLimit = 64;

uint64_t nextContextSerial() {
    static uint64_t serial = 0;
    return ++serial;
}

void forgetRecordedDetach(AlSource* source) {
    auto& list = recordedDetaches();
    std::erase(list, source);
}

pid_t& audioProcess() {
    static pid_t pid = 0;
    return pid;
}

ALCdevice* currentDevice() {
    ALCcontext* current = alcGetCurrentContext();
    return current ? alcGetContextsDevice(current) : nullptr;
}

// The current context when it is on `device`, else a live one on it, else null.
ALCcontext* contextOn(ALCdevice* device) {
    if (ALCcontext* current = alcGetCurrentContext(); current && alcGetContextsDevice(current) == device) return current;
    AlcContext* other = AlcContext::onDevice(device);
    return other ? other->context : nullptr;
}

// The calls of ALC_EXT_thread_local_context, which OpenAL-soft has; null without it.
struct ThreadContextCalls {
    PFNALCSETTHREADCONTEXTPROC set = nullptr;
    PFNALCGETTHREADCONTEXTPROC get = nullptr;
};

const ThreadContextCalls& threadContextCalls() {
    static const ThreadContextCalls calls = [] {
        ThreadContextCalls found;
        if (!alcIsExtensionPresent(nullptr, "ALC_EXT_thread_local_context")) return found;
        found.set = reinterpret_cast<PFNALCSETTHREADCONTEXTPROC>(alcGetProcAddress(nullptr, "alcSetThreadContext"));
        found.get = reinterpret_cast<PFNALCGETTHREADCONTEXTPROC>(alcGetProcAddress(nullptr, "alcGetThreadContext"));
        if (!found.set || !found.get) found = {};
        return found;
    }();
    return calls;
}

}  // namespace al_handles_detail
}  // namespace

bool forkedSinceAudioOpened() {
    const pid_t opener = al_handles_detail::audioProcess();
    return opener != 0 && opener != ::getpid();
}

InContext::InContext(ALCcontext* context) {
    if (!context || alcGetCurrentContext() == context) return;
    const auto& calls = al_handles_detail::threadContextCalls();
    threadLocal_ = calls.set != nullptr;
    if (threadLocal_) {
        previous_ = calls.get();
        switched_ = calls.set(context) == ALC_TRUE;
    } else {
        previous_ = alcGetCurrentContext();
        switched_ = alcMakeContextCurrent(context) == ALC_TRUE;
    }
}

InContext::~InContext() {
    if (!switched_) return;
    if (threadLocal_)
        al_handles_detail::threadContextCalls().set(previous_);
    else
        alcMakeContextCurrent(previous_);
}

AlcDevice::AlcDevice(ALCdevice* device) : device(device) {
    // A child that opens a device of its own still leaves alone what it inherited: that belongs
    // to the parent's mixer, and destroying it would wait for a thread the child does not have.
    if (!forkedSinceAudioOpened()) al_handles_detail::audioProcess() = ::getpid();
}

AlcDevice::~AlcDevice() {
    if (!device || forkedSinceAudioOpened()) return;
    if (ALCcontext* unused = takeContextMadeAhead(device)) alcDestroyContext(unused);
    if (alcCloseDevice(device)) AlBuffer::deviceClosed(device);
}

AlcContext::AlcContext(ALCcontext* context, runtime::Ref<AlcDevice> device)
    : context(context), device(std::move(device)), serial(al_handles_detail::nextContextSerial()) {
    al_handles_detail::contexts()[context] = this;
    al_handles_detail::serials()[serial] = this;
    waiting.reserve(al_handles_detail::kWaitingLimit);
}

AlcContext::~AlcContext() { destroy(); }

AlcContext* AlcContext::find(ALCcontext* context) {
    if (!context) return nullptr;
    auto& map = al_handles_detail::contexts();
    auto it = map.find(context);
    return it == map.end() ? nullptr : it->second;
}

AlcContext* AlcContext::withSerial(uint64_t serial) {
    auto& map = al_handles_detail::serials();
    auto it = map.find(serial);
    return it == map.end() ? nullptr : it->second;
}

AlcContext* AlcContext::onDevice(ALCdevice* device) {
    if (!device) return nullptr;
    for (const auto& [context, handle] : al_handles_detail::contexts())
        if (alcGetContextsDevice(context) == device) return handle;
    return nullptr;
}

void AlcContext::destroy() {
    if (!context) return;
    // The context takes its sources with it: the waiting names, and those the program still
    // holds, whose handles then reach nothing (they find no context of theirs).
    for (const runtime::Ref<AlSource>& source : waiting) {
        source->id = 0;
        source->detachRecorded = false;
    }
    std::erase_if(al_handles_detail::recordedDetaches(), [this](AlSource* source) {
        if (source->context != serial) return false;
        source->detachRecorded = false;
        source->attached = 0;
        return true;
    });
    waiting.clear();
    // A context cannot be destroyed while it is current.
    if (!forkedSinceAudioOpened()) {
        if (alcGetCurrentContext() == context) alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
    }
    al_handles_detail::contexts().erase(context);
    al_handles_detail::serials().erase(serial);
    context = nullptr;
}

AlSource::~AlSource() {
    if (detachRecorded) al_handles_detail::forgetRecordedDetach(this);
    if (!live) return;
    live = false;
    if (forkedSinceAudioOpened()) return;
    if (AlcContext* made = owner()) {
        InContext in(made->context);
        alDeleteSources(1, &id);
    }
}

AlcContext* AlSource::owner() const { return AlcContext::withSerial(context); }

runtime::Ref<AlSource> AlSource::make(ALenum* error) {
    AlcContext* current = AlcContext::find(alcGetCurrentContext());
    if (!current) {
        if (error) *error = AL_INVALID_OPERATION;
        return nullptr;
    }
    const uint64_t context = current->serial;
    auto& waiting = current->waiting;
    if (!waiting.empty()) {
        runtime::Ref<AlSource> source = std::move(waiting.back());
        waiting.pop_back();
        if (source->heldOnlyOnce()) {
            source->live = true;
            return source;
        }
        // The program still holds the deleted handle: the name goes to a new one, so that the
        // old handle stays deleted.
        auto fresh = runtime::make<AlSource>(source->id, context);
        fresh->attached = source->attached;
        if (source->detachRecorded) {
            std::replace(al_handles_detail::recordedDetaches().begin(), al_handles_detail::recordedDetaches().end(),
                         source.get(), fresh.get());
            fresh->detachRecorded = true;
        }
        source->id = 0;
        source->attached = 0;
        source->detachRecorded = false;
        return fresh;
    }
    ALuint id = 0;
    alGetError();
    alGenSources(1, &id);
    if (const ALenum code = alGetError(); code != AL_NO_ERROR) {
        if (error) *error = code;
        return nullptr;
    }
    return runtime::make<AlSource>(id, context);
}

void AlSource::settle() {
    if (!detachRecorded) return;
    detachRecorded = false;
    al_handles_detail::forgetRecordedDetach(this);
    if (id && !forkedSinceAudioOpened()) {
        if (AlcContext* made = owner()) {
            InContext in(made->context);
            alSourcei(id, AL_BUFFER, 0);
        }
    }
    attached = 0;
}

void AlSource::attach(ALuint buffer) {
    if (buffer != 0 && buffer == attached) {
        // Still attached: only the recorded detach is undone.
        if (detachRecorded) {
            detachRecorded = false;
            al_handles_detail::forgetRecordedDetach(this);
        }
        return;
    }
    AlcContext* made = owner();
    if (!made) return;
    InContext in(made->context);
    ALint state = AL_INITIAL;
    alGetSourcei(id, AL_SOURCE_STATE, &state);
    if (buffer == 0 && attached != 0 && state != AL_PLAYING && state != AL_PAUSED) {
        // OpenAL would free its record of the buffer, and make one again for the next attach.
        if (!detachRecorded) al_handles_detail::recordedDetaches().push_back(this);
        detachRecorded = true;
        return;
    }
    settle();
    alGetError();
    alSourcei(id, AL_BUFFER, static_cast<ALint>(buffer));
    if (alGetError() == AL_NO_ERROR) attached = buffer;
}

void AlSource::touched(ALenum param) {
    switch (param) {
        case AL_PITCH: case AL_GAIN: case AL_MIN_GAIN: case AL_MAX_GAIN: case AL_MAX_DISTANCE:
        case AL_ROLLOFF_FACTOR: case AL_CONE_OUTER_GAIN: case AL_CONE_INNER_ANGLE: case AL_CONE_OUTER_ANGLE:
        case AL_REFERENCE_DISTANCE: case AL_POSITION: case AL_VELOCITY: case AL_DIRECTION:
        case AL_SOURCE_RELATIVE: case AL_LOOPING: case AL_BUFFER: case AL_SEC_OFFSET: case AL_SAMPLE_OFFSET:
        case AL_BYTE_OFFSET:
            return;
        default:
            reusable = false;
    }
}

void AlSource::park(AlcContext* made) {
    alSourceStop(id);
    if (attached == 0) {
        // A queue, or nothing: cleared now.
        settle();
        alSourcei(id, AL_BUFFER, 0);
    } else if (!detachRecorded) {
        al_handles_detail::recordedDetaches().push_back(this);
        detachRecorded = true;
    }
    // What a new source has.
    alSourcef(id, AL_PITCH, 1);
    alSourcef(id, AL_GAIN, 1);
    alSourcef(id, AL_MIN_GAIN, 0);
    alSourcef(id, AL_MAX_GAIN, 1);
    alSourcef(id, AL_MAX_DISTANCE, std::numeric_limits<float>::max());
    alSourcef(id, AL_ROLLOFF_FACTOR, 1);
    alSourcef(id, AL_CONE_OUTER_GAIN, 0);
    alSourcef(id, AL_CONE_INNER_ANGLE, 360);
    alSourcef(id, AL_CONE_OUTER_ANGLE, 360);
    alSourcef(id, AL_REFERENCE_DISTANCE, 1);
    alSource3f(id, AL_POSITION, 0, 0, 0);
    alSource3f(id, AL_VELOCITY, 0, 0, 0);
    alSource3f(id, AL_DIRECTION, 0, 0, 0);
    alSourcei(id, AL_SOURCE_RELATIVE, AL_FALSE);
    alSourcei(id, AL_LOOPING, AL_FALSE);
    alSourceRewind(id);
    live = false;
    made->waiting.push_back(runtime::Ref<AlSource>(this));
}

void AlSource::destroy() {
    if (!live) return;
    AlcContext* made = forkedSinceAudioOpened() ? nullptr : owner();
    if (made) {
        InContext in(made->context);
        if (reusable && id != 0 && made->waiting.size() < al_handles_detail::kWaitingLimit) {
            park(made);
            return;
        }
        live = false;
        if (detachRecorded) {
            detachRecorded = false;
            al_handles_detail::forgetRecordedDetach(this);
        }
        alDeleteSources(1, &id);
        return;
    }
    // A forked child leaves OpenAL alone; a destroyed context took the source with it.
    live = false;
    if (detachRecorded) {
        detachRecorded = false;
        al_handles_detail::forgetRecordedDetach(this);
    }
}

AlBuffer::AlBuffer(ALCdevice* device, ALuint id) : owner(device), id(id) { al_handles_detail::buffers()[{device, id}] = this; }

AlBuffer::~AlBuffer() { destroy(); }

AlBuffer* AlBuffer::find(ALuint id) {
    auto& map = al_handles_detail::buffers();
    auto it = map.find({al_handles_detail::currentDevice(), id});
    return it == map.end() ? nullptr : it->second;
}

void AlBuffer::deviceClosed(ALCdevice* device) {
    auto& map = al_handles_detail::buffers();
    for (auto it = map.lower_bound({device, 0}); it != map.end() && it->first.first == device;) {
        it->second->live = false;
        it = map.erase(it);
    }
}

ALCcontext* AlBuffer::home() const { return al_handles_detail::contextOn(owner); }

void AlBuffer::destroy() {
    if (!live) return;
    live = false;
    al_handles_detail::buffers().erase({owner, id});
    if (forkedSinceAudioOpened()) return;
    ALCcontext* on = home();
    if (!on) return;
    InContext in(on);
    settleDetaches();
    alDeleteBuffers(1, &id);
}

void AlBuffer::settleDetaches() {
    auto& recorded = al_handles_detail::recordedDetaches();
    for (size_t i = recorded.size(); i-- > 0;) {
        if (i >= recorded.size() || recorded[i]->attached != id) continue;
        AlcContext* made = recorded[i]->owner();
        if (made && alcGetContextsDevice(made->context) == owner) recorded[i]->settle();
    }
}

}  // namespace native::al
