// Sounds and channels over the real audio path (OpenAL with the null driver): the mixer's limit,
// the pending channel of a load, transforms, "soundComplete" from an update and the sample-data
// stream's uploads.
#include <filesystem>
#include <fstream>
#include <vector>

#include "AllocationCount.h"
#include "MediaFixture.h"
#include "TempDir.h"
#include "heron/errors/Error.h"
#include "heron/errors/ErrorMessages.h"
#include "heron/events/Event.h"
#include "heron/media/SoundTransform.h"
#include "heron/net/URLRequest.h"
#include "runtime/ClassInfo.h"
#include "runtime/Weak.h"
#include "wren/math/Vector4.h"
#include "wren/media/AudioSource.h"

using heron::media::Sound;
using heron::media::SoundChannel;
using heron::media::SoundMixer;
using heron::media::SoundTransform;
using media_test::MediaTest;
using runtime::Ref;

namespace sound_test {

std::vector<std::string>* uploadLog = nullptr;
std::vector<int32_t>* uploadSizes = nullptr;
void (*realBufferData)(const runtime::Value&, int32_t, const runtime::Value&, int32_t, int32_t) = nullptr;

void recordBufferData(const runtime::Value& buffer, int32_t format, const runtime::Value& data, int32_t size, int32_t rate) {
    if (uploadSizes) uploadSizes->push_back(size);
    if (uploadLog) {
        // What the upload hands OpenAL: the first bytes as the view sees them.
        const auto* block = runtime::native::byteBlockOf(data);
        uploadLog->push_back(block && block->blockLength() >= static_cast<size_t>(size) ? "ok" : "short view");
    }
    realBufferData(buffer, format, data, size, rate);
}

}  // namespace sound_test

TEST_F(MediaTest, TheThirtyThirdPlayIsRefusedUntilAChannelStops) {
    auto sound = toneSound(22050);
    std::vector<Ref<SoundChannel>> channels;
    for (int i = 0; i < 32; ++i) channels.push_back(sound->play());
    for (auto& channel : channels) ASSERT_TRUE(channel && channel->__isValid);
    EXPECT_EQ(sound->play(), nullptr);
    EXPECT_EQ(SoundMixer::__soundChannels.size(), 32u);

    channels[5]->stop();
    EXPECT_EQ(SoundMixer::__soundChannels.size(), 31u);
    EXPECT_EQ(channels[5]->get_position(), 0) << "a stopped channel has no position";
    channels[5]->stop();  // again: nothing changes
    EXPECT_EQ(SoundMixer::__soundChannels.size(), 31u);
    EXPECT_NE(sound->play(), nullptr);
}

TEST_F(MediaTest, LengthCountsWholeMilliseconds) {
    struct Case {
        int bytes;
        int32_t expected;
    } cases[] = {{176400, 1000}, {176399, 999}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        auto buffer = runtime::make<wren::media::AudioBuffer>();
        buffer->channels = 2;
        buffer->bitsPerSample = 16;
        buffer->sampleRate = 44100;
        buffer->data = wren::utils::ArrayBufferView::_new(c.bytes, wren::utils::ArrayBufferView::UInt8);
        EXPECT_EQ(Sound::fromAudioBuffer(buffer)->get_length(), c.expected);
    }
    EXPECT_EQ(Sound::fromAudioBuffer(nullptr)->get_length(), 0);
    EXPECT_NE(Sound::fromAudioBuffer(nullptr)->get_id3(), Sound::fromAudioBuffer(nullptr)->get_id3());
}

TEST_F(MediaTest, PlayCombinesTheMixerTransformAndLeavesTheCallersAlone) {
    auto sound = toneSound(22050);
    struct Case {
        double mixerPan, pan, startTime;
        double x, z;
        int32_t offset;
    } cases[] = {{0.5, 0.8, 1500.9, 1, -0.0, 1500}, {0, -0.6, -0.5, -0.6, -0.8, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pan);
        SoundMixer::__soundTransform->pan = c.mixerPan;
        auto transform = runtime::make<SoundTransform>(0.5, c.pan);
        transform->leftToLeft = 0.3;
        auto channel = sound->play(c.startTime, 0, transform);
        SoundMixer::__soundTransform->pan = 0;
        ASSERT_TRUE(channel);
        auto position = channel->__audioSource->get_position();
        EXPECT_NEAR(position->x, c.x, 1e-6);
        EXPECT_NEAR(position->z, c.z, 1e-6);
        EXPECT_EQ(channel->__audioSource->offset, c.offset);
        EXPECT_EQ(channel->get_soundTransform()->leftToLeft, 0) << "the channel keeps a clone";
        EXPECT_EQ(transform->leftToLeft, 0.3);
        EXPECT_NE(channel->__soundTransform, transform);
        channel->stop();
    }
}

TEST_F(MediaTest, ChannelTransformIsACopyUntilWrittenBack) {
    auto channel = toneSound(22050)->play();
    auto copy = channel->get_soundTransform();
    copy->volume = 0.25;
    EXPECT_EQ(channel->get_soundTransform()->volume, 1) << "not applied until written back";
    EXPECT_EQ(channel->set_soundTransform(nullptr), nullptr);
    EXPECT_EQ(channel->set_soundTransform(copy), copy);
    EXPECT_EQ(channel->get_soundTransform()->volume, 0.25);
    EXPECT_NE(channel->__soundTransform, copy) << "the argument itself is not kept";
}

TEST_F(MediaTest, SoundCompleteComesFromAnUpdateAfterTheChannelLeftTheMixer) {
    auto sound = toneSound(1102);  // 50 ms
    auto channel = sound->play();
    ASSERT_TRUE(channel);
    int completes = 0;
    size_t registeredAtEvent = 99;
    channel->addEventListener("soundComplete", [&](heron::events::Event&) {
        ++completes;
        registeredAtEvent = SoundMixer::__soundChannels.size();
    });
    EXPECT_EQ(completes, 0) << "never from inside play";
    ASSERT_TRUE(updateUntil([&] { return completes > 0; }));
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(registeredAtEvent, 0u);
    EXPECT_FALSE(channel->__isValid);
    EXPECT_EQ(channel->get_position(), 0);
}

TEST_F(MediaTest, APendingChannelStartsAfterCompleteAndAReplacedOrFailedOneLeavesTheMixer) {
    testsupport::TempDir dir;
    const std::string path = dir.path() + "/tone.wav";
    {
        const auto wave = testsupport::makeWave(2, 16, 22050, 22050);
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(wave.data()), static_cast<std::streamsize>(wave.size()));
    }
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "failing load" : "good load");
        auto sound = runtime::make<Sound>(runtime::make<heron::net::URLRequest>(fails ? path + ".missing" : path));
        std::vector<std::string> log;
        sound->addEventListener("complete", [&](heron::events::Event&) {
            log.push_back(std::string("complete, pending valid ") + (sound->__pendingSoundChannel->__isValid ? "yes" : "no"));
        });
        sound->addEventListener("ioError", [&](heron::events::Event&) { log.push_back("ioError"); });
        auto first = sound->play(250);
        auto second = sound->play(250);
        ASSERT_TRUE(first && second);
        EXPECT_FALSE(first->__isValid);
        EXPECT_EQ(SoundMixer::__soundChannels.size(), 1u) << "the replaced channel left the mixer";
        ASSERT_TRUE(updateUntil([&] { return !sound->__urlLoading; }));
        if (fails) {
            EXPECT_EQ(log, std::vector<std::string>{"ioError"});
            EXPECT_FALSE(second->__isValid);
            EXPECT_TRUE(SoundMixer::__soundChannels.empty()) << "a channel the load cannot start gives its slot back";
        } else {
            EXPECT_EQ(log, std::vector<std::string>{"complete, pending valid no"});
            EXPECT_TRUE(second->__isValid);
            EXPECT_FALSE(first->__isValid);
            EXPECT_GE(second->get_position(), 250);
            EXPECT_EQ(SoundMixer::__soundChannels.size(), 1u);
            second->stop();
        }
        EXPECT_EQ(sound->__pendingSoundChannel, nullptr);
    }
}

TEST_F(MediaTest, SampleDataBuffersCarryEachAnswersFramesAndRefillFromUpdates) {
    std::vector<int32_t> sizes;
    std::vector<std::string> views;
    sound_test::uploadSizes = &sizes;
    sound_test::uploadLog = &views;
    replaceSlot("wren_al_buffer_data", &sound_test::recordBufferData, &sound_test::realBufferData);

    auto sound = runtime::make<Sound>();
    ASSERT_TRUE(sound->__alAudioContext);
    media_test::ToneListener tone;
    tone.answers = 6;
    tone.firstFrames = {4096, 2048, 8192};
    sound->addEventListener("sampleData", tone.listener());
    auto channel = sound->play();
    ASSERT_TRUE(channel);
    EXPECT_EQ(sizes, (std::vector<int32_t>{16384, 8192, 32768})) << "each answer's own frames of 16-bit stereo";
    EXPECT_EQ(views, (std::vector<std::string>{"ok", "ok", "ok"}));

    int completes = 0;
    channel->addEventListener("soundComplete", [&](heron::events::Event&) { ++completes; });
    ASSERT_TRUE(updateUntil([&] { return completes > 0; }));
    EXPECT_GE(sizes.size(), 6u);
    EXPECT_TRUE(SoundMixer::__soundChannels.empty());
    EXPECT_TRUE(channel->__alSource.isNull());
    sound_test::uploadSizes = nullptr;
    sound_test::uploadLog = nullptr;
}

TEST_F(MediaTest, SampleDataStreamsThatCannotStartEndWithoutKeepingASlot) {
    {
        SCOPED_TRACE("no answer: soundComplete at a later update");
        auto sound = runtime::make<Sound>();
        auto channel = sound->play();
        int completes = 0;
        channel->addEventListener("soundComplete", [&](heron::events::Event&) { ++completes; });
        EXPECT_TRUE(channel->__alSource.isNull());
        EXPECT_EQ(completes, 0);
        update();
        EXPECT_EQ(completes, 1);
        EXPECT_TRUE(SoundMixer::__soundChannels.empty());
    }
    {
        SCOPED_TRACE("1,000 frames: the error leaves play, the channel leaves the mixer");
        auto sound = runtime::make<Sound>();
        media_test::ToneListener tone;
        tone.frames = 1000;
        sound->addEventListener("sampleData", tone.listener());
        try {
            (void)sound->play();
            ADD_FAILURE() << "no error";
        } catch (const heron::errors::Error& e) {
            EXPECT_EQ(e.message(), heron::errors::messages::sampleBufferSize.text);
        }
        EXPECT_TRUE(SoundMixer::__soundChannels.empty());
    }
}

// A playback over an ended channel, its transform and its ended audio source (as between turns
// of the game) makes nothing new, down to the audio library's source; what the caller still
// holds is never taken again, and the new playback behaves as a new one.
TEST_F(MediaTest, AWarmPlayOfAnEndedSoundAllocatesNothingAndNeverTakesAHeldChannel) {
    auto sound = toneSound(2205);
    auto transform = runtime::make<SoundTransform>(0.5, -0.25);
    transform->leftToRight = 0.7;
    int ended = 0;
    const heron::events::EventListener heard = [&ended](heron::events::Event&) { ++ended; };
    const auto playToItsEnd = [&] {
        Ref<SoundChannel> channel = sound->play(100, 0, transform);
        channel->addEventListener("soundComplete", heard);
        update();
        channel->removeEventListener("soundComplete", heard);
        return channel;
    };
    const Ref<SoundChannel> held = playToItsEnd();
    for (int i = 0; i < 3; ++i) (void)playToItsEnd();
    ASSERT_EQ(ended, 4);
    ASSERT_TRUE(testsupport::allocationCountWorks());

    testsupport::AllocationCount count;
    Ref<SoundChannel> channel = sound->play(100, 0, transform);
    channel->addEventListener("soundComplete", heard);
    EXPECT_EQ(count.stop(), 0);

    EXPECT_NE(channel, held) << "a channel its caller still holds is never played again";
    EXPECT_FALSE(held->__isValid);
    EXPECT_EQ(held->get_position(), 0);
    ASSERT_TRUE(channel->__isValid);
    EXPECT_EQ(SoundMixer::__soundChannels.size(), 1u);
    EXPECT_GE(channel->get_position(), 100);
    const auto kept = channel->get_soundTransform();
    EXPECT_EQ(kept->volume, 0.5);
    EXPECT_EQ(kept->pan, -0.25);
    EXPECT_EQ(channel->__soundTransform->leftToRight, 0) << "the channel's transform is a clone's";
    EXPECT_NE(channel->__soundTransform, transform);
    EXPECT_EQ(channel->__audioSource->get_position()->x, -0.25);
    update();
    EXPECT_EQ(ended, 5) << "the reused playback completes as a new one";
    EXPECT_FALSE(channel->__isValid);
    EXPECT_TRUE(SoundMixer::__soundChannels.empty());
}

// A channel whose source was written away by name cannot take its completion listener off the
// source it played: that source's completion, once the channel is gone, reaches it no more.
TEST_F(MediaTest, ASourcesCompletionAfterItsChannelIsGoneReachesNoChannel) {
    auto sound = toneSound(22050);
    Ref<SoundChannel> channel = sound->play();
    ASSERT_TRUE(channel);
    const Ref<wren::media::AudioSource> source = channel->__audioSource;
    runtime::Value(channel).setField("__audioSource", runtime::Value());
    SoundMixer::__unregisterSoundChannel(channel.get());
    const runtime::Weak<SoundChannel> gone(channel);
    channel = nullptr;
    ASSERT_TRUE(gone.expired());
    source->onComplete->dispatch();
    source->stop();
}
