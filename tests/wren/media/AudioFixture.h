// An application whose construction opened the audio device, as at start-up, with helpers to
// stand in for native entries, to run the due timers of an update and to make sound buffers.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "Eventually.h"
#include "EntrySlots.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"
#include "wren/_internal/backend/native/NativeApplication.h"
#include "wren/_internal/backend/native/NativeCFFI.h"
#include "wren/app/Application.h"
#include "wren/app/Future.h"
#include "wren/media/AudioBuffer.h"
#include "wren/media/AudioManager.h"
#include "wren/system/Timer.h"
#include "wren/utils/Bytes.h"
#include "WrenBytes.h"

namespace audio_test {

using wren::_internal::backend::native::NativeCFFI;

using testsupport::bytesOf;

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        NativeCFFI::__init();
        // Whatever an earlier test left open goes, so that this application opens its own device.
        wren::media::AudioManager::shutdown();
        app = runtime::make<wren::app::Application>();
    }
    void TearDown() override {
        slots.restore();
        app = nullptr;
        wren::media::AudioManager::shutdown();
    }

    // Puts `fn` in the slot `name` for this test; `real` receives what the slot held.
    template <class F>
    void replaceSlot(const char* name, F fn, F* real = nullptr) {
        slots.replace(name, fn, real);
    }

    // One update's timer pass with every running timer due, whatever the clock says.
    void fireTimers() {
        for (auto& t : wren::system::Timer::runningTimers)
            if (t) t->nextFireTime = -1e300;
        app->__backend->updateTimer();
    }

    // Runs application updates until the future settles (a bound only keeps a fault from hanging).
    bool settle(const runtime::Ref<wren::app::Future>& future) {
        return testsupport::eventually([&] { return future->isComplete || future->isError; },
                                       [&] { app->onUpdate->dispatch(16); }, std::chrono::seconds(10),
                                       std::chrono::milliseconds(2));
    }

    runtime::Ref<wren::app::Application> app;
    testsupport::EntrySlots slots;
};

using testsupport::eventually;

}  // namespace audio_test
