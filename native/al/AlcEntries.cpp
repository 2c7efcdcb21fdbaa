// The ALC block: devices and contexts on OpenAL-soft, with device pause and resume.
#include <AL/alext.h>

#include <string>
#include <vector>

#include "native/al/AlHandles.h"
#include "native/al/DefaultDevice.h"
#include "runtime/NativeEntry.h"

namespace native::al {
namespace {
namespace alc_entries {

using runtime::Value;

// ALC keeps its last error per device (or, for a device that failed to open, globally).
std::string alcReason(ALCdevice* device) {
    const ALCenum code = alcGetError(device);
    const ALCchar* text = code != ALC_NO_ERROR ? alcGetString(device, code) : nullptr;
    return text ? std::string(text) : std::string("no reason given by OpenAL");
}

AlcDevice* deviceOf(const Value& v) {
    auto* d = dynamic_cast<AlcDevice*>(v.asObject().get());
    return d && d->device ? d : nullptr;
}

AlcContext* contextOf(const Value& v) {
    auto* c = dynamic_cast<AlcContext*>(v.asObject().get());
    return c && c->context ? c : nullptr;
}

// Pause and resume come from the ALC_SOFT_pause_device extension; a device without it cannot pause.
template <class Fn>
Fn deviceExtension(ALCdevice* device, const char* name) {
    if (!alcIsExtensionPresent(device, "ALC_SOFT_pause_device")) return nullptr;
    return reinterpret_cast<Fn>(alcGetProcAddress(device, name));
}

bool closeDevice(const Value& v) {
    auto* d = deviceOf(v);
    if (!d) {
        runtime::native::setFailure("not an open audio device");
        return false;
    }
    ALCcontext* unused = takeContextMadeAhead(d->device);
    if (unused) alcDestroyContext(unused);
    if (!forkedSinceAudioOpened() && !alcCloseDevice(d->device)) {
        runtime::native::setFailure("the audio device still has contexts open on it");
        return false;
    }
    AlBuffer::deviceClosed(d->device);
    d->device = nullptr;
    return true;
}

Value createContext(const Value& device, const Value& attributes) {
    auto* d = deviceOf(device);
    if (!d) return runtime::native::failed("OpenAL could not make a context: no open audio device");
    std::vector<ALCint> list;
    if (auto* array = attributes.asArray()) {
        for (const Value& item : array->items) list.push_back(item.toInt32());
    }
    // OpenAL reads the list in (key, value) pairs up to a zero key: a list of odd length must not
    // send it past the end.
    list.insert(list.end(), {0, 0});
    ALCcontext* context = takeContextMadeAhead(d->device);
    if (context && list.size() > 2) {
        alcDestroyContext(context);
        context = nullptr;
    }
    if (!context) context = alcCreateContext(d->device, list.data());
    if (!context) return runtime::native::failed("OpenAL could not make a context: " + alcReason(d->device));
    return Value(runtime::make<AlcContext>(context, runtime::Ref<AlcDevice>(d)));
}

void destroyContext(const Value& v) {
    if (auto* c = contextOf(v)) c->destroy();
}

Value getContextsDevice(const Value& v) {
    auto* c = contextOf(v);
    return c ? Value(c->device) : Value();
}

Value getCurrentContext() {
    AlcContext* c = AlcContext::find(alcGetCurrentContext());
    return c ? Value(c) : Value();
}

bool makeContextCurrent(const Value& v) {
    if (v.isNull()) return alcMakeContextCurrent(nullptr) == ALC_TRUE;
    auto* c = contextOf(v);
    return c && alcMakeContextCurrent(c->context) == ALC_TRUE;
}

Value openDevice(const std::string& name) {
    ALCdevice* device = name.empty() ? takeDeviceOpenedAhead() : nullptr;
    if (!device) device = alcOpenDevice(name.empty() ? nullptr : name.c_str());
    if (!device) {
        return runtime::native::failed("OpenAL could not open the audio device" +
                                       (name.empty() ? std::string() : " \"" + name + "\"") + ": " + alcReason(nullptr));
    }
    return Value(runtime::make<AlcDevice>(device));
}

void pauseDevice(const Value& v) {
    auto* d = deviceOf(v);
    if (!d) return;
    if (auto pause = deviceExtension<LPALCDEVICEPAUSESOFT>(d->device, "alcDevicePauseSOFT")) pause(d->device);
}

void resumeDevice(const Value& v) {
    auto* d = deviceOf(v);
    if (!d) return;
    if (auto resume = deviceExtension<LPALCDEVICERESUMESOFT>(d->device, "alcDeviceResumeSOFT")) resume(d->device);
}

void processContext(const Value& v) {
    if (auto* c = contextOf(v)) alcProcessContext(c->context);
}

void suspendContext(const Value& v) {
    if (auto* c = contextOf(v)) alcSuspendContext(c->context);
}

}  // namespace alc_entries
}  // namespace

NATIVE_ENTRY(wren_alc_close_device, alc_entries::closeDevice);
NATIVE_ENTRY(wren_alc_create_context, alc_entries::createContext);
NATIVE_ENTRY(wren_alc_destroy_context, alc_entries::destroyContext);
NATIVE_ENTRY(wren_alc_get_contexts_device, alc_entries::getContextsDevice);
NATIVE_ENTRY(wren_alc_get_current_context, alc_entries::getCurrentContext);
NATIVE_ENTRY(wren_alc_make_context_current, alc_entries::makeContextCurrent);
NATIVE_ENTRY(wren_alc_open_device, alc_entries::openDevice);
NATIVE_ENTRY(wren_alc_pause_device, alc_entries::pauseDevice);
NATIVE_ENTRY(wren_alc_process_context, alc_entries::processContext);
NATIVE_ENTRY(wren_alc_resume_device, alc_entries::resumeDevice);
NATIVE_ENTRY(wren_alc_suspend_context, alc_entries::suspendContext);

}  // namespace native::al
