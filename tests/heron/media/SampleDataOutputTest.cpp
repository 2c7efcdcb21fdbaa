// A sound played from "sampleData" listeners reaches OpenAL's output: the wave-file driver writes
// the mix to a file that the test measures. OpenAL reads its configuration once per process, so
// the sound plays in a child process.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "MediaFixture.h"
#include "heron/events/Event.h"
#include "native/audio/AudioDecoder.h"

extern char** environ;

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
    for (int i = 0; i < 2000 && !done; ++i) {
        app->__backend->updateTimer();
        app->onUpdate->dispatch(5);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(done);
    channel = nullptr;
    sound = nullptr;
    app->__backend->exit();  // closes the device, which finishes the file
}

std::vector<int16_t> playAndRecord(int32_t& rate) {
    const auto dir = std::filesystem::temp_directory_path() / ("quobbler_sampledata_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto conf = dir / "alsoft.conf";
    const auto out = dir / "out.wav";
    std::ofstream(conf) << "[general]\ndrivers = wave\nsample-type = int16\nchannels = stereo\nfrequency = 44100\n"
                        << "[wave]\nfile = " << out.string() << "\n";
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string kv(*e);
        if (kv.rfind("ALSOFT_", 0) != 0) env.push_back(kv);
    }
    env.push_back("ALSOFT_CONF=" + conf.string());
    env.push_back("ALSOFT_DRIVERS=wave");
    env.push_back("QUOBBLER_SAMPLEDATA_CHILD=1");
    std::vector<char*> envp;
    for (auto& kv : env) envp.push_back(kv.data());
    envp.push_back(nullptr);
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=SampleDataOutput.Child";
    char* argv[] = {self.data(), filter.data(), nullptr};
    pid_t child = 0;
    EXPECT_EQ(posix_spawn(&child, self.c_str(), nullptr, nullptr, argv, envp.data()), 0);
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    std::ifstream in(out, std::ios::binary);
    std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove_all(dir);
    std::vector<int16_t> left;
    const auto decoded = native::audio::decodeWave(file);
    EXPECT_TRUE(decoded.ok()) << decoded.error;
    if (!decoded.ok()) return left;
    rate = decoded.sampleRate;
    const auto* samples = reinterpret_cast<const int16_t*>(decoded.data.data());
    for (size_t i = 0; i + 1 < decoded.data.size() / 2; i += static_cast<size_t>(decoded.channels)) left.push_back(samples[i]);
    return left;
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
