// Sounds played through audio sources reach OpenAL's output: the wave-file driver writes the mix
// to a file that the test measures. OpenAL reads its configuration once per process, so each
// sound plays in a child process of its own.

#include <cstdlib>

#include "WaveOutputChild.h"
#include "AudioFixture.h"
#include "SoundFixtures.h"
#include "native/audio/AudioDecoder.h"
#include "native/vorbis/VorbisStream.h"
#include "wren/_internal/backend/native/NativeAudioSource.h"
#include "wren/media/AudioSource.h"


using audio_test::bytesOf;
using runtime::Value;
using wren::media::AudioBuffer;
using wren::_internal::backend::native::NativeAudioSource;
using wren::media::AudioSource;

namespace audio_output_test {

constexpr int kPlayMs = 1000;

// Plays one second of a 440 Hz tone, whole (wav) or streamed (ogg), until the source completes.
void playInChild(const std::string& kind) {
    wren::_internal::backend::native::NativeCFFI::__init();
    wren::media::AudioManager::shutdown();
    auto app = runtime::make<wren::app::Application>();
    runtime::Ref<AudioBuffer> buffer;
    if (kind == "wav") {
        buffer = AudioBuffer::fromBytes(bytesOf(testsupport::makeWave(1, 16, 22050, 22050 * kPlayMs / 1000)));
    } else {
        // The three buffers a stream starts with hold the whole second: what reaches the output
        // then waits on no refill, which a child starved of processor time (a busy machine, at low
        // priority) made late enough for the completion to cut the tail. The refill's own tests
        // are the audio source's.
        NativeAudioSource::STREAM_BUFFER_SIZE = 60000;  // a third of a second and a little more, in whole frames
        auto stream = native::vorbis::VorbisStream::openBytes(testsupport::makeVorbis(2, 44100, 44100 * kPlayMs / 1000));
        ASSERT_TRUE(stream);
        buffer = runtime::make<AudioBuffer>();
        buffer->channels = 2;
        buffer->bitsPerSample = 16;
        buffer->sampleRate = 44100;
        buffer->__srcVorbisFile = runtime::make<wren::media::vorbis::VorbisFile>(Value(stream));
    }
    ASSERT_TRUE(buffer);
    auto source = runtime::make<AudioSource>(buffer);
    bool done = false;
    source->onComplete->add([&] { done = true; });
    source->play();
    ASSERT_TRUE(audio_test::eventually([&] {
        app->__backend->updateTimer();
        return done;
    }));
    source = nullptr;
    app->__backend->exit();  // closes the device, which finishes the file
}

struct Output {
    int32_t rate = 0;
    std::vector<int16_t> left;  // first channel
};

Output playAndRecord(const std::string& kind) {
    const auto output = testsupport::recordChildOutput("QUOBBLER_AUDIO_CHILD", kind, "AudioOutput.Child");
    EXPECT_TRUE(output.childSucceeded) << "child status " << output.status;
    EXPECT_TRUE(output.decoded.ok()) << output.decoded.error;
    Output result;
    result.rate = output.decoded.sampleRate;
    result.left = output.firstChannel();
    return result;
}

// Milliseconds from the first to the last sample louder than a quarter of the tone's peak.
double soundingMs(const Output& out) {
    size_t first = out.left.size(), last = 0;
    for (size_t i = 0; i < out.left.size(); ++i) {
        if (std::abs(static_cast<int>(out.left[i])) > 4000) {
            first = std::min(first, i);
            last = i;
        }
    }
    return first > last ? 0.0 : (last - first) * 1000.0 / out.rate;
}

}  // namespace audio_output_test

TEST(AudioOutput, Child) {
    const char* kind = std::getenv("QUOBBLER_AUDIO_CHILD");
    if (!kind) GTEST_SKIP() << "runs only as the child of the output tests";
    audio_output_test::playInChild(kind);
}

TEST(AudioOutput, PlayedAndStreamedSoundsReachTheOutputAtTheirLength) {
    if (std::getenv("QUOBBLER_AUDIO_CHILD")) GTEST_SKIP();
    for (const char* kind : {"wav", "ogg"}) {
        SCOPED_TRACE(kind);
        const auto out = audio_output_test::playAndRecord(kind);
        ASSERT_GT(out.rate, 0);
        const double ms = audio_output_test::soundingMs(out);
        EXPECT_NEAR(ms, audio_output_test::kPlayMs, 30) << "the whole sound and no more";
        const double tone = testsupport::tonePower(out.left, 1, out.rate, 440.0);
        const double other = testsupport::tonePower(out.left, 1, out.rate, 1000.0);
        EXPECT_GT(tone, 50 * other);
    }
}
