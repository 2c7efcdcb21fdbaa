#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "AudioFixture.h"
#include "SoundFixtures.h"
#include "wren/media/vorbis/VorbisFile.h"
#include "runtime/ClassInfo.h"

using audio_test::AudioTest;
using audio_test::bytesOf;
using runtime::Ref;
using runtime::Value;
using wren::media::AudioBuffer;
using wren::media::vorbis::VorbisFile;

namespace audio_buffer_test {

class AudioFiles : public AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        dir = std::filesystem::temp_directory_path() / ("quobbler_audio_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        std::filesystem::remove_all(dir);
        AudioTest::TearDown();
    }
    std::string write(const std::string& name, const std::vector<uint8_t>& data) {
        const auto path = (dir / name).string();
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
        return path;
    }
    std::filesystem::path dir;
};

// A WAVE file with one field of its format chunk replaced.
std::vector<uint8_t> waveWith(size_t at, uint32_t value, int width) {
    auto w = testsupport::makeWave(1, 16, 8000, 100);
    for (int i = 0; i < width; ++i) w[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
    return w;
}

struct VorbisAnswers {
    static inline std::vector<int32_t> readArgs;
    static inline Value readAnswer;
    static inline int32_t totalStream = 0;
    static inline Value pair;
    static Value read(const Value&, const Value&, int32_t, int32_t length, bool bigEndian, int32_t word, bool isSigned) {
        readArgs = {length, bigEndian ? 1 : 0, word, isSigned ? 1 : 0};
        return readAnswer;
    }
    static Value total(const Value&, int32_t stream) {
        totalStream = stream;
        return pair;
    }
};

Value halves(int32_t low, int32_t high) {
    Value v = Value::object();
    v.setField("low", low);
    v.setField("high", high);
    return v;
}

}  // namespace audio_buffer_test

using audio_buffer_test::AudioFiles;
using audio_buffer_test::VorbisAnswers;

TEST_F(AudioTest, BuffersDecodeFromWaveAndVorbisBytes) {
    auto wave = AudioBuffer::fromBytes(bytesOf(testsupport::makeWave(2, 8, 22050, 1000)));
    ASSERT_TRUE(wave);
    EXPECT_EQ(wave->channels, 2);
    EXPECT_EQ(wave->bitsPerSample, 8);
    EXPECT_EQ(wave->sampleRate, 22050);
    EXPECT_EQ(wave->data->length, 2000);
    EXPECT_TRUE(wave->__srcBuffer.isNull());

    auto ogg = AudioBuffer::fromBytes(bytesOf(testsupport::makeVorbis(1, 22050, 22050)));
    ASSERT_TRUE(ogg);
    EXPECT_EQ(ogg->bitsPerSample, 16);
    EXPECT_EQ(ogg->data->length, 22050 * 2);

    EXPECT_FALSE(AudioBuffer::fromBytes(nullptr));
    EXPECT_FALSE(AudioBuffer::fromFile(std::nullopt));
    EXPECT_FALSE(AudioBuffer::fromFiles({}));

    const auto* info = runtime::ClassInfo::forName("wren.media.AudioBuffer");
    auto made = info->create();
    Value v(made);
    EXPECT_EQ(v.field("channels").toInt32(), 0);
    EXPECT_TRUE(v.field("data").isNull());
    v.setField("__srcVorbisFile", Value(runtime::make<AudioBuffer>()));
    EXPECT_TRUE(v.field("__srcVorbisFile").isNull());
}

TEST_F(AudioFiles, BrokenSoundFilesGiveNullAndFailTheirLoads) {
    using audio_buffer_test::waveWith;
    auto ogg = testsupport::makeVorbis(1, 8000, 4000);
    struct Broken {
        const char* first;
        std::vector<uint8_t> second;
        const char* reason;  // the decoder's, which a failed load carries
    };
    const std::vector<Broken> broken = {
        {"empty", {}, ""},
        {"not a sound", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}, "not a RIFF WAVE or Ogg Vorbis sound"},
        {"riff header only", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, "WAVE file has no format chunk (truncated?)"},
        {"compressed encoding", waveWith(20, 3, 2), "unsupported WAVE encoding 3 (only PCM)"},
        {"three channels", waveWith(22, 3, 2), "unsupported WAVE channel count 3 (only 1 or 2)"},
        {"24-bit samples", waveWith(34, 24, 2), "unsupported WAVE sample size 24 bits (only 8 or 16)"},
        {"rate zero", waveWith(24, 0, 4), "invalid WAVE sample rate"},
        {"data size past the file", waveWith(40, 0x7FFFFFF0, 4), "truncated WAVE data chunk"},
        {"format chunk size past the file", waveWith(16, 0x7FFFFFF0, 4), "truncated WAVE format chunk"},
        {"truncated vorbis", std::vector<uint8_t>(ogg.begin(), ogg.begin() + 60), "not an Ogg Vorbis stream"},
    };
    std::vector<Ref<wren::app::Future>> loads;
    for (const auto& [what, data, reason] : broken) {
        SCOPED_TRACE(what);
        EXPECT_FALSE(AudioBuffer::fromBytes(bytesOf(data)));
        const std::string path = write(std::string(what) + ".snd", data);
        EXPECT_FALSE(AudioBuffer::fromFile(path));
        loads.push_back(AudioBuffer::loadFromFile(path));
    }
    for (size_t i = 0; i < loads.size(); ++i) {
        SCOPED_TRACE(broken[i].first);
        ASSERT_TRUE(settle(loads[i]));
        ASSERT_TRUE(loads[i]->isError);
        // An empty file cannot be loaded at all; the others load and then do not decode.
        const std::string path = (dir / (std::string(broken[i].first) + ".snd")).string();
        if (broken[i].second.empty()) EXPECT_EQ(loads[i]->error.toString(), "Cannot load file: " + path);
        else EXPECT_EQ(loads[i]->error.toString(), path + ": " + broken[i].reason);
    }
}

TEST_F(AudioFiles, SoundsLoadByPathAndFromAListOfPaths) {
    const std::string good = write("tone.wav", testsupport::makeWave(1, 16, 8000, 800));
    const std::string missing = (dir / "missing.wav").string();

    auto loaded = AudioBuffer::loadFromFile(good + "?v=3");
    ASSERT_TRUE(settle(loaded));
    ASSERT_TRUE(loaded->isComplete) << loaded->error.toString();
    EXPECT_EQ(loaded->value.as<AudioBuffer>()->data->length, 1600);

    auto failed = AudioBuffer::loadFromFile(missing + "?v=3");
    ASSERT_TRUE(settle(failed));
    EXPECT_EQ(failed->error.toString(), "Cannot load file: " + missing);

    EXPECT_TRUE(AudioBuffer::fromFiles({missing, good}));
    auto fromList = AudioBuffer::loadFromFiles({missing, good});
    ASSERT_TRUE(settle(fromList));
    EXPECT_TRUE(fromList->value.as<AudioBuffer>());
    auto none = AudioBuffer::loadFromFiles({missing});
    ASSERT_TRUE(settle(none));
    EXPECT_TRUE(none->isComplete);
    EXPECT_TRUE(none->value.isNull());

    // The local road reports its progress once, the whole file, before completing.
    std::vector<std::pair<int32_t, int32_t>> progress;
    auto bytes = wren::utils::Bytes::loadFromFile(good);
    bytes->onProgress([&](int32_t loaded, int32_t total) { progress.emplace_back(loaded, total); });
    ASSERT_TRUE(settle(bytes));
    EXPECT_EQ(progress, (std::vector<std::pair<int32_t, int32_t>>{{1644, 1644}}));
    auto nullPath = wren::utils::Bytes::loadFromFile(std::nullopt);
    EXPECT_EQ(nullPath->error.toString(), "The URI must not be null");
}

TEST_F(AudioTest, VorbisFileReadsDefaultsAndJoinsHalves) {
    replaceSlot("wren_vorbis_file_read", &VorbisAnswers::read);
    replaceSlot("wren_vorbis_file_pcm_total", &VorbisAnswers::total);
    VorbisFile file(Value(1));

    VorbisAnswers::readAnswer = Value::object();
    VorbisAnswers::readAnswer.setField("bitstream", 3);
    VorbisAnswers::readAnswer.setField("returnValue", 4096);
    EXPECT_EQ(file.read(Value(), 0), 4096);
    EXPECT_EQ(VorbisAnswers::readArgs, (std::vector<int32_t>{4096, 0, 2, 1}));
    EXPECT_EQ(file.bitstream, 3);
    VorbisAnswers::readAnswer = Value();
    EXPECT_EQ(file.read(Value(), 0), 0);
    EXPECT_EQ(file.bitstream, 3);

    VorbisAnswers::pair = audio_buffer_test::halves(-1, 0);
    EXPECT_EQ(file.pcmTotal(), 4294967295LL);
    EXPECT_EQ(VorbisAnswers::totalStream, -1);
    VorbisAnswers::pair = audio_buffer_test::halves(5, 1);
    EXPECT_EQ(file.pcmTotal(2), 4294967301LL);
    EXPECT_EQ(VorbisAnswers::totalStream, 2);
    VorbisAnswers::pair = Value();
    EXPECT_EQ(file.pcmTotal(), 0);
}
