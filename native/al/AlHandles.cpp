#include "native/al/AlHandles.h"
#include "native/al/DefaultDevice.h"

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

std::map<std::pair<ALCdevice*, ALuint>, AlBuffer*>& buffers() {
    static auto* map = new std::map<std::pair<ALCdevice*, ALuint>, AlBuffer*>();
    return *map;
}

// Sources whose detach was only recorded, waiting or not: a buffer is detached from them before
// it is deleted, as OpenAL refuses to delete a buffer in use.
std::vector<AlSource*>& recordedDetaches() {
    static auto* list = [] {
        auto* made = new std::vector<AlSource*>();
        made->reserve(64);
        return made;
    }();
    return *list;
}

// As many as the display layer lets play at once, twice over.
constexpr size_t kWaitingLimit = 64;

std::vector<runtime::Ref<AlSource>>& waiting() {
    static auto* list = [] {
        auto* made = new std::vector<runtime::Ref<AlSource>>();
        made->reserve(kWaitingLimit);
        return made;
    }();
    return *list;
}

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

}  // namespace al_handles_detail
}  // namespace

bool forkedSinceAudioOpened() {
    const pid_t opener = al_handles_detail::audioProcess();
    return opener != 0 && opener != ::getpid();
}

AlcDevice::AlcDevice(ALCdevice* device) : device(device) { al_handles_detail::audioProcess() = ::getpid(); }

AlcDevice::~AlcDevice() {
    if (!device || forkedSinceAudioOpened()) return;
    if (ALCcontext* unused = takeContextMadeAhead(device)) alcDestroyContext(unused);
    alcCloseDevice(device);
}

AlcContext::AlcContext(ALCcontext* context, runtime::Ref<AlcDevice> device)
    : context(context), device(std::move(device)), serial(al_handles_detail::nextContextSerial()) {
    al_handles_detail::contexts()[context] = this;
}

AlcContext::~AlcContext() { destroy(); }

AlcContext* AlcContext::find(ALCcontext* context) {
    if (!context) return nullptr;
    auto& map = al_handles_detail::contexts();
    auto it = map.find(context);
    return it == map.end() ? nullptr : it->second;
}

void AlcContext::destroy() {
    if (!context) return;
    // The context takes its waiting sources with it.
    auto& waiting = al_handles_detail::waiting();
    for (size_t i = waiting.size(); i-- > 0;) {
        if (waiting[i]->context != serial) continue;
        al_handles_detail::forgetRecordedDetach(waiting[i].get());
        waiting[i]->id = 0;
        waiting[i]->detachRecorded = false;
        waiting.erase(waiting.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // A context cannot be destroyed while it is current.
    if (!forkedSinceAudioOpened()) {
        if (alcGetCurrentContext() == context) alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
    }
    al_handles_detail::contexts().erase(context);
    context = nullptr;
}

AlSource::~AlSource() {
    if (detachRecorded) al_handles_detail::forgetRecordedDetach(this);
    if (!live) return;
    live = false;
    if (alcGetCurrentContext() && !forkedSinceAudioOpened()) alDeleteSources(1, &id);
}

uint64_t AlSource::currentContext() {
    const AlcContext* current = AlcContext::find(alcGetCurrentContext());
    return current && current->context ? current->serial : 0;
}

runtime::Ref<AlSource> AlSource::make(ALenum* error) {
    const uint64_t context = currentContext();
    auto& waiting = al_handles_detail::waiting();
    for (size_t i = waiting.size(); context != 0 && i-- > 0;) {
        if (waiting[i]->context != context) continue;
        runtime::Ref<AlSource> source = std::move(waiting[i]);
        waiting.erase(waiting.begin() + static_cast<std::ptrdiff_t>(i));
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
    if (id && context == currentContext()) alSourcei(id, AL_BUFFER, 0);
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

void AlSource::park() {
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
    al_handles_detail::waiting().push_back(runtime::Ref<AlSource>(this));
}

void AlSource::destroy() {
    if (!live) return;
    if (reusable && id != 0 && !forkedSinceAudioOpened() && context != 0 && context == currentContext() &&
        al_handles_detail::waiting().size() < al_handles_detail::kWaitingLimit) {
        park();
        return;
    }
    live = false;
    if (detachRecorded) {
        detachRecorded = false;
        al_handles_detail::forgetRecordedDetach(this);
    }
    if (alcGetCurrentContext() && !forkedSinceAudioOpened()) alDeleteSources(1, &id);
}

AlBuffer::AlBuffer(ALCdevice* device, ALuint id) : owner(device), id(id) { al_handles_detail::buffers()[{device, id}] = this; }

AlBuffer::~AlBuffer() { destroy(); }

AlBuffer* AlBuffer::find(ALuint id) {
    auto& map = al_handles_detail::buffers();
    auto it = map.find({al_handles_detail::currentDevice(), id});
    return it == map.end() ? nullptr : it->second;
}

void AlBuffer::destroy() {
    if (!live) return;
    live = false;
    al_handles_detail::buffers().erase({owner, id});
    if (alcGetCurrentContext() && !forkedSinceAudioOpened() && al_handles_detail::currentDevice() == owner) {
        // Sources whose detach from it was only recorded let go of it first: OpenAL refuses to
        // delete a buffer in use.
        auto& recorded = al_handles_detail::recordedDetaches();
        for (size_t i = recorded.size(); i-- > 0;) {
            if (i < recorded.size() && recorded[i]->attached == id) recorded[i]->settle();
        }
        alDeleteBuffers(1, &id);
    }
}

}  // namespace native::al
