// A sound played from "sampleData" listeners reaches OpenAL's output: the wave-file driver writes
// the mix to a file that the test measures. OpenAL reads its configuration once per process, so
// the sound plays in a child process.

#include <cstdlib>

#include "WaveOutputChild.h"
#include "MediaFixture.h"
#include "heron/events/Event.h"
#include "native/audio/AudioDecoder.h"


namespace sample_output_test {

constexpr int kAnswers = 10;  // of 4,096 frames: about 929 ms

void playInChild() {
    media_test::NativeCFFI::__init();
    wren::media::AudioManager::shutdown();
    auto app = runtime::make<wren::app::Application>();
    auto sound = runtime::make<heron::media::Sound>();
    media_test::ToneListener tone;
    tone.answers = kAnswers;
    sound->addEventListener("sampleData", tone.listener());
    auto channel = sound->play();
    ASSERT_TRUE(channel);
    bool done = false;
    channel->addEventListener("soundComplete", [&](heron::events::Event&) { done = true; });
    testsupport::eventually([&] { return done; },
                            [&] {
                                app->__backend->updateTimer();
                                app->onUpdate->dispatch(5);
                            },
                            std::chrono::seconds(10), std::chrono::milliseconds(5));
    ASSERT_TRUE(done);
    channel = nullptr;
    sound = nullptr;
    app->__backend->exit();  // closes the device, which finishes the file
}

std::vector<int16_t> playAndRecord(int32_t& rate) {
    const auto output = testsupport::recordChildOutput("QUOBBLER_SAMPLEDATA_CHILD", "1", "SampleDataOutput.Child");
    EXPECT_TRUE(output.childSucceeded) << "child status " << output.status;
    EXPECT_TRUE(output.decoded.ok()) << output.decoded.error;
    rate = output.decoded.sampleRate;
    return output.firstChannel();
}

}  // namespace sample_output_test

TEST(SampleDataOutput, Child) {
    if (!std::getenv("QUOBBLER_SAMPLEDATA_CHILD")) GTEST_SKIP() << "runs only as the child of the output test";
    sample_output_test::playInChild();
}

TEST(SampleDataOutput, GeneratedSamplesReachTheOutput) {
    if (std::getenv("QUOBBLER_SAMPLEDATA_CHILD")) GTEST_SKIP();
    int32_t rate = 0;
    const auto left = sample_output_test::playAndRecord(rate);
    ASSERT_GT(rate, 0);
    size_t loud = 0;
    for (int16_t s : left) loud += std::abs(static_cast<int>(s)) > 4000 ? 1 : 0;
    // Half the samples of a sine at half scale lie above a quarter of full scale (~0.12).
    EXPECT_GT(static_cast<double>(loud) / rate * 1000.0, 0.3 * 929) << "most of the generated tone was heard";
    const double tone = testsupport::tonePower(left, 1, rate, 440.0);
    const double other = testsupport::tonePower(left, 1, rate, 1000.0);
    EXPECT_GT(tone, 50 * other);
}
