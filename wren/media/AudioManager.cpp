#include "wren/media/AudioManager.h"

#include "runtime/ClassInfo.h"
#include "runtime/NativeEntry.h"
#include "wren/utils/Log.h"

namespace wren::media {

using runtime::Value;

runtime::Ref<AudioContext> AudioManager::context;
runtime::Value AudioManager::openedContext_;

RUNTIME_REGISTER_CLASS(AudioManager, "wren.media.AudioManager", runtime::Object) {
    using runtime::Args;
    c.staticField("context", &AudioManager::context)
        .staticMethod("init", 1, [](Args a) {
            AudioManager::init(runtime::argOr<runtime::Ref<AudioContext>>(a, 0, nullptr));
            return Value();
        })
        .staticMethod("resume", 0, [](Args) {
            AudioManager::resume();
            return Value();
        })
        .staticMethod("shutdown", 0, [](Args) {
            AudioManager::shutdown();
            return Value();
        })
        .staticMethod("suspend", 0, [](Args) {
            AudioManager::suspend();
            return Value();
        });
}

namespace {
namespace audio_manager_detail {

// The OpenAL call object of the global context, or null when there is none to act on.
OpenALAudioContext* openalOf(const runtime::Ref<AudioContext>& context) {
    if (!context || context->type != "openal") return nullptr;
    return context->openal.get();
}

}  // namespace audio_manager_detail
}  // namespace

void AudioManager::init(const runtime::Ref<AudioContext>& given) {
    if (context) return;
    runtime::Ref<AudioContext> chosen = given;
    if (!chosen) {
        chosen = runtime::make<AudioContext>();
        context = chosen;
        if (chosen->type == "openal" && chosen->openal) {
            runtime::Ref<OpenALAudioContext> openal = chosen->openal;
            // Without a device every later call meets null handles and does nothing; the game
            // runs silent, and the log says why.
            runtime::native::clearFailure();
            const Value device = openal->openDevice(std::nullopt);
            const Value created = openal->createContext(device, std::nullopt);
            if (created.isNull()) {
                utils::Log::warn("No sound: " + runtime::native::failureReason(),
                                 utils::PosInfos("wren.media.AudioManager", "init"));
            }
            openal->makeContextCurrent(created);
            openal->processContext(created);
            openedContext_ = created;
        }
    }
    context = chosen;
}

void AudioManager::suspend() {
    runtime::Ref<OpenALAudioContext> openal(audio_manager_detail::openalOf(context));
    if (!openal) return;
    const Value current = openal->getCurrentContext();
    if (current.isNull()) return;
    openal->suspendContext(current);
    const Value device = openal->getContextsDevice(current);
    if (!device.isNull()) openal->pauseDevice(device);
}

void AudioManager::resume() {
    runtime::Ref<OpenALAudioContext> openal(audio_manager_detail::openalOf(context));
    if (!openal) return;
    const Value current = openal->getCurrentContext();
    if (current.isNull()) return;
    openal->resumeDevice(openal->getContextsDevice(current));
    openal->processContext(current);
}

void AudioManager::shutdown() {
    runtime::Ref<OpenALAudioContext> openal(audio_manager_detail::openalOf(context));
    if (openal) {
        const Value current = openal->getCurrentContext();
        if (!current.isNull()) {
            const Value device = openal->getContextsDevice(current);
            openal->makeContextCurrent(Value());
            openal->destroyContext(current);
            if (!device.isNull()) openal->closeDevice(device);
        }
    }
    openedContext_ = Value();
    context = nullptr;
}

}  // namespace wren::media
