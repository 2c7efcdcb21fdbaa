#include "native/al/AlHandles.h"
#include "native/al/DefaultDevice.h"

#include <unistd.h>

#include <map>
#include <unordered_map>
#include <utility>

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

AlcContext::AlcContext(ALCcontext* context, runtime::Ref<AlcDevice> device) : context(context), device(std::move(device)) {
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
    // A context cannot be destroyed while it is current.
    if (!forkedSinceAudioOpened()) {
        if (alcGetCurrentContext() == context) alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
    }
    al_handles_detail::contexts().erase(context);
    context = nullptr;
}

AlSource::~AlSource() { destroy(); }

void AlSource::destroy() {
    if (!live) return;
    live = false;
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
    if (alcGetCurrentContext() && !forkedSinceAudioOpened() && al_handles_detail::currentDevice() == owner)
        alDeleteBuffers(1, &id);
}

}  // namespace native::al
