// Decoding throughput of whole sounds (WAVE and Ogg Vorbis) through the audio buffer's loader,
// and one refill of a streaming source's ring from its Vorbis file.
#include <benchmark/benchmark.h>

#include <cstring>

#include "AllocCounter.h"
#include "SoundFixtures.h"
#include "native/vorbis/VorbisStream.h"
#include "wren/_internal/backend/native/NativeAudioSource.h"
#include "wren/_internal/backend/native/NativeCFFI.h"
#include "wren/media/AudioBuffer.h"
#include "wren/media/AudioManager.h"
#include "wren/media/AudioSource.h"

namespace {

using runtime::Value;
using wren::media::AudioBuffer;

runtime::Ref<wren::utils::Bytes> bytesOf(const std::vector<uint8_t>& data) {
    auto bytes = wren::utils::Bytes::alloc(static_cast<int32_t>(data.size()));
    std::memcpy(bytes->getData(), data.data(), data.size());
    return bytes;
}

// Ten seconds of stereo 16-bit sound at 44,100 Hz.
constexpr int kFrames = 441000;

void BM_DecodeWave(benchmark::State& state) {
    wren::_internal::backend::native::NativeCFFI::__init();
    auto bytes = bytesOf(testsupport::makeWave(2, 16, 44100, kFrames));
    if (!AudioBuffer::fromBytes(bytes)) state.SkipWithError("the sound does not decode");
    for (auto _ : state) benchmark::DoNotOptimize(AudioBuffer::fromBytes(bytes));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kFrames * 4);
}
BENCHMARK(BM_DecodeWave)->Unit(benchmark::kMillisecond);

void BM_DecodeVorbis(benchmark::State& state) {
    wren::_internal::backend::native::NativeCFFI::__init();
    auto bytes = bytesOf(testsupport::makeVorbis(2, 44100, kFrames));
    if (!AudioBuffer::fromBytes(bytes)) state.SkipWithError("the sound does not decode");
    for (auto _ : state) benchmark::DoNotOptimize(AudioBuffer::fromBytes(bytes));
    // Counted in decoded PCM bytes, like the WAVE figure.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kFrames * 4);
}
BENCHMARK(BM_DecodeVorbis)->Unit(benchmark::kMillisecond);

// A full ring (three chunks of 48,000 bytes) decoded from the file and uploaded to OpenAL, as a
// seek or the start of playback does; the timer's refill does the same for the chunks played.
void BM_StreamRefill(benchmark::State& state) {
    wren::_internal::backend::native::NativeCFFI::__init();
    wren::media::AudioManager::init();
    auto stream = native::vorbis::VorbisStream::openBytes(testsupport::makeVorbis(2, 44100, kFrames));
    auto buffer = runtime::make<AudioBuffer>();
    buffer->channels = 2;
    buffer->bitsPerSample = 16;
    buffer->sampleRate = 44100;
    buffer->__srcVorbisFile = runtime::make<wren::media::vorbis::VorbisFile>(Value(stream));
    auto source = runtime::make<wren::media::AudioSource>(buffer);
    auto& engine = *source->__backend;
    bench::AllocScope allocs;
    for (auto _ : state) {
        // Back to the start, unqueue what the last pass queued, and fill the ring again.
        engine.setCurrentTime(0);
    }
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocs.count()), benchmark::Counter::kAvgIterations);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 3 * 48000);
    source = nullptr;
    wren::media::AudioManager::shutdown();
}
BENCHMARK(BM_StreamRefill)->Unit(benchmark::kMicrosecond);

}  // namespace
