// An application whose construction opened the audio device, as at start-up, with an empty
// channel registry and timeout table, and helpers to run application updates.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "EntrySlots.h"
#include "Eventually.h"
#include "SoundFixtures.h"
#include "WrenBytes.h"
#include "heron/Lib.h"
#include "heron/events/SampleDataEvent.h"
#include "heron/media/Sound.h"
#include "heron/media/SoundChannel.h"
#include "heron/media/SoundMixer.h"
#include "heron/media/SoundTransform.h"
#include "heron/net/URLRequest.h"
#include "runtime/Ref.h"
#include "wren/_internal/backend/native/NativeApplication.h"
#include "wren/_internal/backend/native/NativeCFFI.h"
#include "wren/app/Application.h"
#include "wren/media/AudioBuffer.h"
#include "wren/media/AudioManager.h"
#include "wren/system/Timer.h"

namespace media_test {

using wren::_internal::backend::native::NativeCFFI;

class MediaTest : public ::testing::Test {
protected:
    void SetUp() override {
        NativeCFFI::__init();
        wren::media::AudioManager::shutdown();
        app = runtime::make<wren::app::Application>();
        savedChannels = std::move(heron::media::SoundMixer::__soundChannels);
        heron::media::SoundMixer::__soundChannels.clear();
    }
    void TearDown() override {
        for (auto& channel : std::vector(heron::media::SoundMixer::__soundChannels)) channel->stop();
        heron::media::SoundMixer::__soundChannels = std::move(savedChannels);
        slots.restore();
        heron::Lib::__timers.clear();
        app = nullptr;
        wren::media::AudioManager::shutdown();
    }

    template <class F>
    void replaceSlot(const char* name, F fn, F* real = nullptr) {
        slots.replace(name, fn, real);
    }

    // One application update: due timers (all of them, whatever the clock says), then onUpdate.
    void update(bool allTimersDue = true) {
        if (allTimersDue) {
            for (auto& t : wren::system::Timer::runningTimers)
                if (t) t->nextFireTime = -1e300;
        }
        app->__backend->updateTimer();
        app->onUpdate->dispatch(16);
    }

    // Runs real-time updates until `done` holds (a bound only keeps a fault from hanging).
    template <class F>
    bool updateUntil(F done) {
        return testsupport::eventually(done, [this] { update(false); }, std::chrono::seconds(10),
                                       std::chrono::milliseconds(5));
    }

    static runtime::Ref<heron::media::Sound> toneSound(int frames, int rate = 22050) {
        auto buffer = wren::media::AudioBuffer::fromBytes(testsupport::bytesOf(testsupport::makeWave(2, 16, rate, frames)));
        return heron::media::Sound::fromAudioBuffer(buffer);
    }

    runtime::Ref<wren::app::Application> app;
    std::vector<runtime::Ref<heron::media::SoundChannel>> savedChannels;
    testsupport::EntrySlots slots;
};

// A listener that answers every request with `frames` frames of a 440 Hz tone at 44,100 Hz,
// for as many requests as `answers` allows (negative: without end).
struct ToneListener {
    int32_t frames = 4096;
    // Frames of the first answers, in order; later answers take `frames`.
    std::vector<int32_t> firstFrames;
    int answers = -1;
    int asked = 0;
    double phase = 0;
    [[nodiscard]] heron::events::EventListener listener() {
        return [this](heron::events::Event& event) { (*this)(event); };
    }
    void operator()(heron::events::Event& event) {
        ++asked;
        if (answers == 0) return;
        if (answers > 0) --answers;
        auto& data = *static_cast<heron::events::SampleDataEvent&>(event).data;
        const size_t answer = static_cast<size_t>(asked - 1);
        const int32_t count = answer < firstFrames.size() ? firstFrames[answer] : frames;
        for (int32_t i = 0; i < count; ++i) {
            const double v = 0.5 * std::sin(phase);
            phase += 2 * 3.14159265358979 * 440.0 / 44100.0;
            data.writeFloat(v);
            data.writeFloat(v);
        }
    }
};

}  // namespace media_test
