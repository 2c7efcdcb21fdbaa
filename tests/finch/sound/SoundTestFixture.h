// Framework sounds over the real audio path (OpenAL, null driver under ctest): an application
// whose construction opened the audio device, a fresh sound front end as FinG.sound, the mixer's
// channel registry emptied, and generated tones.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "SoundFixtures.h"
#include "WrenBytes.h"
#include "finch/FinG.h"
#include "finch/system/frontEnds/SoundFrontEnd.h"
#include "heron/media/Sound.h"
#include "heron/media/SoundChannel.h"
#include "heron/media/SoundMixer.h"
#include "heron/media/SoundTransform.h"
#include "runtime/Ref.h"
#include "wren/_internal/backend/native/NativeCFFI.h"
#include "wren/app/Application.h"
#include "wren/media/AudioBuffer.h"
#include "wren/media/AudioManager.h"

namespace sound_test {

class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        wren::_internal::backend::native::NativeCFFI::__init();
        wren::media::AudioManager::shutdown();
        app = runtime::make<wren::app::Application>();
        savedChannels = std::move(heron::media::SoundMixer::__soundChannels);
        heron::media::SoundMixer::__soundChannels.clear();
        savedFront = finch::FinG::sound;
        finch::FinG::sound = runtime::make<finch::system::frontEnds::SoundFrontEnd>();
    }
    void TearDown() override {
        finch::FinG::sound = savedFront;
        for (auto& channel : std::vector(heron::media::SoundMixer::__soundChannels)) channel->stop();
        heron::media::SoundMixer::__soundChannels = std::move(savedChannels);
        app = nullptr;
        wren::media::AudioManager::shutdown();
    }

    // A stereo 440 Hz tone of `frames` frames at 22,050 Hz.
    static runtime::Ref<heron::media::Sound> tone(int frames = 22050, int rate = 22050) {
        auto buffer = wren::media::AudioBuffer::fromBytes(testsupport::bytesOf(testsupport::makeWave(2, 16, rate, frames)));
        return heron::media::Sound::fromAudioBuffer(buffer);
    }
    // The volume the channel was last handed (the channel keeps its own copy).
    static double channelVolume(const heron::media::SoundChannel* channel) {
        return channel ? channel->get_soundTransform()->volume : -1;
    }

    runtime::Ref<wren::app::Application> app;
    std::vector<runtime::Ref<heron::media::SoundChannel>> savedChannels;
    runtime::Ref<finch::system::frontEnds::SoundFrontEnd> savedFront;
};

}  // namespace sound_test
