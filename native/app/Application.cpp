#include "runtime/NativeCodes.h"
#include "native/app/Application.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "native/al/DefaultDevice.h"
#include "native/app/Sdl.h"
#include "native/events/EventManagers.h"
#include "native/events/SdlEvents.h"
#include "native/window/LostWindows.h"
#include "native/window/NativeWindow.h"
#include "runtime/NativeEntry.h"
#include "runtime/Ref.h"

namespace native::app {

// The program opens the default audio device next; that runs while SDL loads the GL driver. It
// starts only once SDL's own subsystems are up, so that the two never set up shared system
// services (the display connection, the message bus) at the same time.
Application::Application() {
    const bool started = ensureSdlSubsystems();
    al::openDefaultDeviceAhead();
    if (started) loadGlDriver();
}

void Application::frame(uint64_t nowMs) {
    using events::EventKind;
    ++framesBegun_;
    auto delta = static_cast<int32_t>(lastUpdate_ ? nowMs - lastUpdate_ : 0);
    lastUpdate_ = nowMs;
    events::deliver(EventKind::Application, {{"type", runtime::native::code(runtime::native::ApplicationEventType::Update)}, {"deltaTime", delta}});
    if (!running_) return;
    events::deliver(EventKind::Render, {{"type", runtime::native::code(runtime::native::RenderEventType::Render)}});
}

void Application::closeLostWindows() {
    // A window another program destroyed closes as its close button would close it.
    while (const uint32_t id = window::lost_windows::nextToClose()) {
        SDL_Event close{};
        close.type = SDL_WINDOWEVENT;
        close.window.windowID = id;
        close.window.event = SDL_WINDOWEVENT_CLOSE;
        events::dispatchSdlEvent(close);
    }
}

int32_t Application::exec() {
    running_ = true;
    lastUpdate_ = SDL_GetTicks64();
    double nextFrame = static_cast<double>(lastUpdate_);
    SDL_Event event;
    while (running_) {
        while (running_ && SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT) {
                // The program ends itself when its last window closes; SDL's quit (a signal, or
                // the last window gone) only ends the loop when no window is left.
                if (window::openWindowCount() == 0) running_ = false;
                continue;
            }
            events::dispatchSdlEvent(event);
        }
        closeLostWindows();
        if (!running_) break;
        auto now = static_cast<double>(SDL_GetTicks64());
        // A rate that is not a positive number (0, NaN) sets no pace: a frame every pass.
        const bool paced = frameRate_ > 0;
        if (!paced || now >= nextFrame) {
            frame(static_cast<uint64_t>(now));
            double interval = paced ? 1000.0 / frameRate_ : 0;
            nextFrame += interval;
            if (nextFrame < now) nextFrame = now + interval;
        } else {
            // A rate raised since the last frame takes effect now, not after the old interval.
            nextFrame = std::min(nextFrame, now + 1000.0 / frameRate_);
            // Waits in bounded steps, so that a very low rate never overflows SDL's timeout.
            auto wait = static_cast<int>(std::min(std::ceil(nextFrame - now), 1000.0));
            if (SDL_WaitEventTimeout(&event, wait) && running_) {
                if (event.type == SDL_QUIT) {
                    if (window::openWindowCount() == 0) running_ = false;
                } else {
                    events::dispatchSdlEvent(event);
                }
            }
        }
    }
    return 0;
}

namespace {
namespace application_entries_detail {

Application* applicationOf(const runtime::Value& handle) { return dynamic_cast<Application*>(handle.asObject().get()); }

runtime::Value applicationCreate() { return runtime::Value(runtime::make<Application>()); }

int32_t applicationExec(const runtime::Value& handle) {
    auto* app = applicationOf(handle);
    return app ? app->exec() : -1;
}

int32_t applicationQuit(const runtime::Value& handle) {
    if (auto* app = applicationOf(handle)) app->quit();
    return 0;
}

void applicationSetFrameRate(const runtime::Value& handle, double fps) {
    if (auto* app = applicationOf(handle)) app->setFrameRate(fps);
}

NATIVE_ENTRY(wren_application_create, applicationCreate);
NATIVE_ENTRY(wren_application_exec, applicationExec);
NATIVE_ENTRY(wren_application_quit, applicationQuit);
NATIVE_ENTRY(wren_application_set_frame_rate, applicationSetFrameRate);

}  // namespace application_entries_detail
}  // namespace

}  // namespace native::app
