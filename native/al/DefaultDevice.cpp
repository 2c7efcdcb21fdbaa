#include "native/al/DefaultDevice.h"

#include <cstdlib>
#include <mutex>
#include <thread>

namespace native::al {
namespace {
namespace default_device_detail {

// What the opening thread made and what has not been handed over yet. The thread writes the
// handles before it ends; they are read only after it is joined.
struct Ahead {
    std::once_flag started;
    std::thread opener;
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool deviceTaken = false;

    void settle() {
        if (opener.joinable()) opener.join();
    }

    // Whatever was never handed over goes back at exit, as a program that drops its handles would.
    void release() {
        settle();
        if (context) alcDestroyContext(context);
        context = nullptr;
        if (device && !deviceTaken) alcCloseDevice(device);
        deviceTaken = true;
    }
};

// Never destroyed: device handles released during static destruction still ask it for their context.
Ahead& ahead() {
    static auto* state = new Ahead();
    return *state;
}

}  // namespace default_device_detail
}  // namespace

void openDefaultDeviceAhead() {
    auto& state = default_device_detail::ahead();
    std::call_once(state.started, [&state] {
        state.opener = std::thread([&state] {
            state.device = alcOpenDevice(nullptr);
            if (!state.device) return;
            const ALCint none[] = {0, 0};
            state.context = alcCreateContext(state.device, none);
        });
        std::atexit([] { default_device_detail::ahead().release(); });
    });
}

ALCdevice* takeDeviceOpenedAhead() {
    auto& state = default_device_detail::ahead();
    state.settle();
    if (!state.device || state.deviceTaken) return nullptr;
    state.deviceTaken = true;
    return state.device;
}

ALCcontext* takeContextMadeAhead(ALCdevice* device) {
    auto& state = default_device_detail::ahead();
    state.settle();
    if (!state.context || !device || alcGetContextsDevice(state.context) != device) return nullptr;
    ALCcontext* context = state.context;
    state.context = nullptr;
    return context;
}

}  // namespace native::al
