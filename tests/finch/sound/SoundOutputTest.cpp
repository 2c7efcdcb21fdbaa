// What framework sounds put out, heard through OpenAL's wave-file driver in a child process (the
// audio library reads its configuration once per process): a looping sound with an end time
// repeats its start, a sound panned by its distance to a target is louder on that side, and the
// volume keys' beep reaches the output.
#include <chrono>
#include <cstdlib>
#include <thread>

#include "SoundTestFixture.h"
#include "WaveOutputChild.h"
#include "finch/FinObject.h"
#include "finch/sound/FinSound.h"
#include "wren/_internal/backend/native/NativeApplication.h"

using finch::sound::FinSound;
using runtime::make;

namespace sound_output_test {

constexpr const char* kChild = "QUOBBLER_FINSOUND_CHILD";
constexpr int kRate = 22050;

// 600 ms of 440 Hz, then 400 ms of 1,000 Hz. OpenAL places only mono sounds, so only they pan. The
// loop below ends its sound at 200 ms: the main thread's update that notices it may come late on
// a busy machine, and the mixer then catches up in one go, so 400 ms lie between the end time and
// the second tone.
runtime::Ref<heron::media::Sound> twoTones(int channels = 2) {
    auto first = testsupport::makeWave(channels, 16, kRate, kRate * 6 / 10, 1, 440.0);
    const auto second = testsupport::makeWave(channels, 16, kRate, kRate * 4 / 10, 1, 1000.0);
    first.insert(first.end(), second.begin() + 44, second.end());
    const auto dataSize = static_cast<uint32_t>(first.size() - 44);
    for (int b = 0; b < 4; ++b) {
        first[4 + b] = static_cast<uint8_t>((dataSize + 36) >> (8 * b));
        first[40 + b] = static_cast<uint8_t>(dataSize >> (8 * b));
    }
    return heron::media::Sound::fromAudioBuffer(wren::media::AudioBuffer::fromBytes(testsupport::bytesOf(first)));
}

// Runs application updates and the sound's own update for `ms` of real time.
void playFor(wren::app::Application& app, FinSound& sound, int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        app.__backend->updateTimer();
        app.onUpdate->dispatch(5);
        if (sound.exists && sound.active) sound.update(0.005);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// The samples of one channel of the recorded stereo output.
std::vector<int16_t> channelOf(const testsupport::WaveOutput& out, int channel) {
    std::vector<int16_t> samples;
    const auto* all = reinterpret_cast<const int16_t*>(out.decoded.data.data());
    const size_t count = out.decoded.data.size() / 2;
    for (size_t i = static_cast<size_t>(channel); i < count; i += static_cast<size_t>(out.decoded.channels)) samples.push_back(all[i]);
    return samples;
}

double energy(const std::vector<int16_t>& samples) {
    double sum = 0;
    for (int16_t s : samples) sum += static_cast<double>(s) * s;
    return samples.empty() ? 0 : sum / static_cast<double>(samples.size());
}

struct SoundOutput : sound_test::SoundTest {
    static bool inChild(const char* which) {
        const char* v = std::getenv(kChild);
        return v && std::string(v) == which;
    }
    void finish() {
        for (auto& channel : std::vector(heron::media::SoundMixer::__soundChannels)) channel->stop();
        app->__backend->exit();  // closes the device, which finishes the file
    }
};

}  // namespace sound_output_test

using sound_output_test::SoundOutput;

TEST_F(SoundOutput, LoopChild) {
    if (!inChild("loop")) GTEST_SKIP() << "runs only as the child of the loop test";
    auto s = make<FinSound>();
    s->loadEmbedded(runtime::Value(sound_output_test::twoTones()), true);
    s->play(false, 0, 200.0);
    sound_output_test::playFor(*app, *s, 1000);
    EXPECT_TRUE(s->_channel) << "still looping";
    s->destroy();
    finish();
}

TEST_F(SoundOutput, ALoopingSoundWithAnEndTimeRepeatsItsStart) {
    if (std::getenv(sound_output_test::kChild)) GTEST_SKIP();
    const auto out = testsupport::recordChildOutput(sound_output_test::kChild, "loop", "SoundOutput.LoopChild");
    ASSERT_TRUE(out.ok()) << "child status " << out.status << " " << out.decoded.error;
    const auto left = out.firstChannel();
    const int rate = out.decoded.sampleRate;
    size_t loud = 0;
    for (int16_t s : left) loud += std::abs(static_cast<int>(s)) > 4000 ? 1 : 0;
    // A sine at half scale lies above a quarter of full scale about two thirds of the time.
    EXPECT_GT(static_cast<double>(loud) / rate, 0.5) << "the start was heard again and again for most of the second";
    const double start = testsupport::tonePower(left, 1, rate, 440.0);
    const double rest = testsupport::tonePower(left, 1, rate, 1000.0);
    EXPECT_GT(start, 20 * rest) << "what lies past the end time was never played";
}

TEST_F(SoundOutput, PanChild) {
    if (!inChild("pan")) GTEST_SKIP() << "runs only as the child of the pan test";
    auto s = make<FinSound>();
    s->loadEmbedded(runtime::Value(sound_output_test::twoTones(1)));
    s->_target = make<finch::FinObject>(0, 0);
    s->_radius = 100;
    s->_proximityPan = true;
    s->x = 25;
    s->play();
    s->update(0);
    EXPECT_DOUBLE_EQ(s->_transform->pan, 0.25);
    sound_output_test::playFor(*app, *s, 500);
    s->destroy();
    finish();
}

TEST_F(SoundOutput, ASoundPannedByItsTargetIsLouderOnItsSide) {
    if (std::getenv(sound_output_test::kChild)) GTEST_SKIP();
    const auto out = testsupport::recordChildOutput(sound_output_test::kChild, "pan", "SoundOutput.PanChild");
    ASSERT_TRUE(out.ok()) << "child status " << out.status << " " << out.decoded.error;
    ASSERT_EQ(out.decoded.channels, 2);
    const double left = sound_output_test::energy(sound_output_test::channelOf(out, 0));
    const double right = sound_output_test::energy(sound_output_test::channelOf(out, 1));
    EXPECT_GT(left, 0);
    EXPECT_GT(right, 1.3 * left) << "the sound lies right of its listener";
}
