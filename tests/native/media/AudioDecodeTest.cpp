#include <cstdio>
#include <filesystem>
#include <fstream>

#include "MediaTestSupport.h"
#include "native/audio/AudioDecoder.h"

using namespace media_test;
using runtime::Value;

namespace {

// A fresh program audio buffer as the loader gets it: every field empty, `data` zero-length bytes.
Value freshAudioBuffer() {
    Value buffer = Value::object();
    buffer.setField("bitsPerSample", Value(0));
    buffer.setField("channels", Value(0));
    buffer.setField("data", Value(bytes()));
    buffer.setField("sampleRate", Value(0));
    return buffer;
}

const std::vector<uint8_t>& samplesOf(const Value& buffer) { return buffer.field("data").as<TestBytes>()->data; }
size_t byteLength(const Value& buffer) { return samplesOf(buffer).size(); }

// The stream with its last page claiming `granule` frames, its checksum made right again.
std::vector<uint8_t> withLastGranule(const std::vector<uint8_t>& stream, int64_t granule) {
    auto pages = oggPages(stream);
    auto& last = pages.back();
    for (int i = 0; i < 8; ++i) last[6 + i] = static_cast<uint8_t>(static_cast<uint64_t>(granule) >> (8 * i));
    ogg_page page;
    page.header = last.data();
    page.header_len = 27 + last[26];
    page.body = last.data() + page.header_len;
    page.body_len = static_cast<long>(last.size()) - page.header_len;
    ogg_page_checksum_set(&page);
    std::vector<uint8_t> out;
    for (const auto& p : pages) out.insert(out.end(), p.begin(), p.end());
    return out;
}

struct WaveCase {
    int channels;
    int bits;
    int rate;
    int frames;
};

}  // namespace

TEST(AudioDecode, WaveLayoutsDecodeToTheirFramesThroughTheLoadEntries) {
    auto loadBytes = entry<"ooo">("wren_audio_load_bytes");
    const WaveCase cases[] = {{1, 8, 8000, 800}, {1, 16, 22050, 2205}, {2, 8, 11025, 1103}, {2, 16, 44100, 4410}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.channels << " channels, " << c.bits << " bits");
        const auto wave = makeWave(c.channels, c.bits, c.rate, c.frames);
        Value buffer = freshAudioBuffer();
        Value answer = loadBytes(Value(bytes(wave)), buffer);
        ASSERT_TRUE(answer == buffer);
        EXPECT_EQ(buffer.field("bitsPerSample").toInt32(), c.bits);
        EXPECT_EQ(buffer.field("channels").toInt32(), c.channels);
        EXPECT_EQ(buffer.field("sampleRate").toInt32(), c.rate);
        EXPECT_EQ(byteLength(buffer), static_cast<size_t>(c.frames * c.channels * c.bits / 8));
        // The samples are the file's own, byte for byte (the data chunk starts at 44).
        const auto& samples = samplesOf(buffer);
        EXPECT_TRUE(std::equal(samples.begin(), samples.end(), wave.begin() + 44));
    }
}

TEST(AudioDecode, FileEntryReadsTheSameSoundAndAnswersNullForMissingFiles) {
    auto loadFile = entry<"ooo">("wren_audio_load_file");
    const auto path = std::filesystem::temp_directory_path() / ("quobbler_audio_" + std::to_string(::getpid()) + ".wav");
    {
        const auto wave = makeWave(2, 16, 22050, 500);
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(wave.data()), static_cast<std::streamsize>(wave.size()));
    }
    Value buffer = freshAudioBuffer();
    EXPECT_TRUE(loadFile(Value(path.string()), buffer) == buffer);
    EXPECT_EQ(byteLength(buffer), 500u * 4u);
    std::filesystem::remove(path);
    EXPECT_TRUE(loadFile(Value(path.string()), freshAudioBuffer()).isNull());
}

TEST(AudioDecode, VorbisDecodesToSixteenBitFramesOfTheEncodedLength) {
    struct VorbisCase {
        int channels;
        int rate;
        int frames;
    };
    auto loadBytes = entry<"ooo">("wren_audio_load_bytes");
    for (const VorbisCase c : {VorbisCase{1, 22050, 22050}, VorbisCase{2, 44100, 30000}}) {
        SCOPED_TRACE(c.channels);
        Value buffer = freshAudioBuffer();
        ASSERT_TRUE(loadBytes(Value(bytes(makeVorbis(c.channels, c.rate, c.frames))), buffer) == buffer);
        EXPECT_EQ(buffer.field("bitsPerSample").toInt32(), 16);
        EXPECT_EQ(buffer.field("channels").toInt32(), c.channels);
        EXPECT_EQ(buffer.field("sampleRate").toInt32(), c.rate);
        ASSERT_EQ(byteLength(buffer), static_cast<size_t>(c.frames * c.channels * 2));
        // The decoded sound is the encoded tone, not noise or silence.
        const auto& pcm = samplesOf(buffer);
        std::span<const int16_t> samples(reinterpret_cast<const int16_t*>(pcm.data()), pcm.size() / 2);
        EXPECT_GT(tonePower(samples, c.channels, c.rate, 440.0), 100 * tonePower(samples, c.channels, c.rate, 1500.0));
    }
}

TEST(AudioDecode, BrokenAndUnsupportedDataFailWithAReason) {
    const auto wave = makeWave(1, 16, 8000, 100);
    const auto vorbis = makeVorbis(1, 8000, 4000);
    const auto vorbisPages = oggPages(vorbis);
    size_t headersEnd = 0;  // the header pages are those of granule position 0
    for (size_t i = 0; oggGranule(vorbisPages[i]) == 0; ++i) headersEnd += vorbisPages[i].size();
    const size_t audioMiddle = headersEnd + (vorbis.size() - headersEnd) / 2;
    // Long enough for several audio pages: the last one's granule position is the length.
    const auto longVorbis = makeVorbis(1, 8000, 80000);
    ASSERT_GT(oggPages(longVorbis).size(), 3u);
    struct BadCase {
        const char* name;
        std::vector<uint8_t> data;
        const char* reason;
    };
    const BadCase cases[] = {
        {"not RIFF", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}, "not a RIFF WAVE or Ogg Vorbis"},
        {"empty", {}, "not a RIFF WAVE or Ogg Vorbis"},
        {"RIFF but not WAVE", {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'V', 'I', ' '}, "not a RIFF WAVE"},
        {"cut in the header", std::vector<uint8_t>(wave.begin(), wave.begin() + 30), "truncated WAVE format chunk"},
        {"cut before the data", std::vector<uint8_t>(wave.begin(), wave.begin() + 36), "no data chunk"},
        {"cut in the data", std::vector<uint8_t>(wave.begin(), wave.end() - 10), "truncated WAVE data chunk"},
        {"24-bit", makeWave(1, 24, 8000, 10), "sample size 24"},
        {"3 channels", makeWave(3, 16, 8000, 10), "channel count 3"},
        {"float samples", makeWave(1, 16, 8000, 10, 3), "encoding 3"},
        {"cut Vorbis headers", std::vector<uint8_t>(vorbis.begin(), vorbis.begin() + 60), "Ogg Vorbis"},
        {"Vorbis cut in its audio", std::vector<uint8_t>(vorbis.begin(), vorbis.begin() + audioMiddle), "truncated"},
        {"Vorbis cut after its headers", std::vector<uint8_t>(vorbis.begin(), vorbis.begin() + headersEnd), "truncated"},
        {"Vorbis claiming more frames than it has", withLastGranule(longVorbis, 50'000'000), "ends before its declared length"},
        // Once taken at its word, this length reserved exabytes and ended the program.
        {"Vorbis claiming 2^62 frames", withLastGranule(longVorbis, int64_t{1} << 62), "more audio than a sound can hold"},
    };
    auto loadBytes = entry<"ooo">("wren_audio_load_bytes");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto decoded = native::audio::decodeSound(c.data);
        EXPECT_FALSE(decoded.ok());
        EXPECT_NE(decoded.error.find(c.reason), std::string::npos) << decoded.error;
        EXPECT_TRUE(loadBytes(Value(bytes(c.data)), freshAudioBuffer()).isNull());
    }
    // No bytes at all, or a buffer with nowhere to put the samples.
    EXPECT_TRUE(loadBytes(Value(), freshAudioBuffer()).isNull());
    EXPECT_TRUE(loadBytes(Value(bytes(wave)), Value::object()).isNull());
}
