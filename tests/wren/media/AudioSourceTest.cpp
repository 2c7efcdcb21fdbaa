#include <AL/al.h>

#include "AudioFixture.h"
#include "SoundFixtures.h"
#include "native/vorbis/VorbisStream.h"
#include "wren/_internal/backend/native/NativeAudioSource.h"
#include "wren/media/AudioSource.h"
#include "wren/media/openal/AL.h"

using audio_test::AudioTest;
using audio_test::NativeCFFI;
using audio_test::bytesOf;
using runtime::Ref;
using runtime::Value;
using wren::media::AudioBuffer;
using wren::media::AudioSource;

namespace audio_source_test {

// Stand-ins that watch the OpenAL calls and answer byte offsets of the test's choosing.
struct Watch {
    static inline std::vector<std::pair<int32_t, Value>> sourcei;
    static inline int plays = 0;
    static inline int stops = 0;
    static inline int32_t byteOffset = 0;
    static inline runtime::native::FunctionType<"oiov"> realSourcei = nullptr;
    static inline runtime::native::FunctionType<"oio"> realGetSourcei = nullptr;
    static inline runtime::native::FunctionType<"ov"> realPlay = nullptr;
    static inline runtime::native::FunctionType<"ov"> realStop = nullptr;

    static void recordSourcei(const Value& s, int32_t param, const Value& v) {
        sourcei.emplace_back(param, v);
        realSourcei(s, param, v);
    }
    static Value answerByteOffset(const Value& s, int32_t param) {
        return param == AL_BYTE_OFFSET ? Value(byteOffset) : realGetSourcei(s, param);
    }
    static void countPlay(const Value& s) {
        ++plays;
        realPlay(s);
    }
    static void countStop(const Value& s) {
        ++stops;
        realStop(s);
    }
    static int32_t lastByteOffsetWrite() {
        for (auto it = sourcei.rbegin(); it != sourcei.rend(); ++it)
            if (it->first == AL_BYTE_OFFSET) return it->second.toInt32();
        return -1;
    }
};

class AudioSourceTest : public AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        Watch::sourcei.clear();
        Watch::plays = Watch::stops = 0;
        Watch::byteOffset = 0;
        replaceSlot("wren_al_sourcei", &Watch::recordSourcei, &Watch::realSourcei);
        replaceSlot("wren_al_get_sourcei", &Watch::answerByteOffset, &Watch::realGetSourcei);
        replaceSlot("wren_al_source_play", &Watch::countPlay, &Watch::realPlay);
        replaceSlot("wren_al_source_stop", &Watch::countStop, &Watch::realStop);
    }

    // One second of mono 16-bit sound at 44,100 Hz: 88,200 bytes.
    static Ref<AudioBuffer> oneSecond() {
        auto buffer = AudioBuffer::fromBytes(bytesOf(testsupport::makeWave(1, 16, 44100, 44100)));
        EXPECT_TRUE(buffer);
        return buffer;
    }
    static Ref<AudioBuffer> layout(int32_t channels, int32_t bits, int32_t rate) {
        auto buffer = runtime::make<AudioBuffer>();
        buffer->channels = channels;
        buffer->bitsPerSample = bits;
        buffer->sampleRate = rate;
        buffer->data = runtime::make<wren::utils::UInt8Array>(96);
        return buffer;
    }
    static double timerInterval(AudioSource& s) { return s.__backend->timer ? s.__backend->timer->interval : -1; }
};

}  // namespace audio_source_test

using audio_source_test::AudioSourceTest;
using audio_source_test::Watch;

TEST_F(AudioSourceTest, TimesAndOffsetsFollowTheWorkedExamples) {
    auto whole = runtime::make<AudioSource>(oneSecond());
    EXPECT_EQ(whole->__backend->samples, 44100);
    EXPECT_EQ(whole->__backend->getLength(), 1000);

    auto src = runtime::make<AudioSource>(oneSecond(), 250);
    EXPECT_EQ(src->__backend->getLength(), 750);
    src->set_currentTime(100);
    EXPECT_EQ(Watch::lastByteOffsetWrite(), 30869);  // trunc(0.35 / 1.0 × 88,200): the product is 30,869.999…
    Watch::byteOffset = 30869;
    EXPECT_EQ(src->get_currentTime(), 99);

    src->set_currentTime(-500);
    EXPECT_EQ(Watch::lastByteOffsetWrite(), 0);
    src->set_currentTime(5000);
    EXPECT_EQ(Watch::lastByteOffsetWrite(), 88200);

    Watch::byteOffset = 0;
    src->play();
    EXPECT_EQ(timerInterval(*src), 750);
    src->stop();
    src->set_pitch(2);
    src->play();
    EXPECT_EQ(timerInterval(*src), 375);
    src->stop();
    src->set_pitch(1);
    src->play();
    Watch::byteOffset = 30900;  // current time 100
    src->set_pitch(1.5);
    EXPECT_EQ(timerInterval(*src), 433);  // trunc(650 / 1.5)
}

// Offsets, times, lengths and pitches written anywhere by name: each time the source tells and
// each completion it arms is the wide sum or quotient, at its nearest end of the int when it
// does not fit, never a wrapped one that is negative or ends a pass never.
TEST_F(AudioSourceTest, TimesPastTheIntsRangeAreItsNearestEnd) {
    // The sound starts more than the int's range after the offset: its times are all the largest
    // int, so the pass has no time left to run.
    auto before = runtime::make<AudioSource>(oneSecond(), INT32_MIN);
    EXPECT_EQ(before->__backend->getLength(), INT32_MAX);
    EXPECT_EQ(before->get_currentTime(), INT32_MAX);
    before->play();
    EXPECT_EQ(timerInterval(*before), 0);
    EXPECT_TRUE(before->__backend->completed);
    EXPECT_EQ(before->get_currentTime(), INT32_MAX);

    auto late = runtime::make<AudioSource>(oneSecond(), 250);
    late->set_currentTime(INT32_MAX);
    EXPECT_EQ(Watch::lastByteOffsetWrite(), 88200) << "past the end, not before the start";

    struct Case {
        const char* what;
        void (*change)(AudioSource&);
        double interval;
    };
    const Case cases[] = {
        {"a length far below the time", [](AudioSource& s) { s.set_length(INT32_MIN); }, 0},
        {"a pitch so low the rest takes longer than the int", [](AudioSource& s) { s.set_pitch(1e-300); }, INT32_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto src = runtime::make<AudioSource>(oneSecond());
        src->play();
        Watch::byteOffset = 8820;  // 100 ms in
        c.change(*src);
        EXPECT_EQ(timerInterval(*src), c.interval);
        Watch::byteOffset = 0;
    }
}

TEST_F(AudioSourceTest, SampleLayoutsGiveTheirFormats) {
    struct Case {
        int32_t channels, bits, format;
    };
    for (const Case& c : {Case{1, 8, 0x1100}, Case{1, 16, 0x1101}, Case{2, 8, 0x1102}, Case{2, 16, 0x1103}, Case{2, 24, 0}}) {
        SCOPED_TRACE(testing::Message() << c.channels << " channels, " << c.bits << " bits");
        auto src = runtime::make<AudioSource>(layout(c.channels, c.bits, 8000));
        EXPECT_EQ(src->__backend->format, c.format);
    }
}

TEST_F(AudioSourceTest, TwoLoopsPlayThreeTimesAndCompleteOnce) {
    auto src = runtime::make<AudioSource>(oneSecond(), 0, std::nullopt, 2);
    int completions = 0;
    src->onComplete->add([&] { ++completions; });
    src->play();
    for (int i = 0; i < 6; ++i) fireTimers();
    EXPECT_EQ(Watch::plays, 3);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(src->__backend->loops, 0);
    EXPECT_TRUE(src->__backend->completed);
    EXPECT_FALSE(src->__backend->playing);
}

// Each of these leaves the pass under 1 ms to run; the owner must still hear of its end, or the
// source would hold its sound channel for good.
TEST_F(AudioSourceTest, UnderOneMillisecondLeftStillEndsWithACompletion) {
    struct Case {
        const char* what;
        void (*change)(AudioSource&);
    };
    const Case cases[] = {
        {"seek past the end", [](AudioSource& s) { s.set_currentTime(5000); }},
        {"length cut to now", [](AudioSource& s) { s.set_length(0); }},
        {"pitch so high nothing is left", [](AudioSource& s) { s.set_pitch(5000); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto src = runtime::make<AudioSource>(oneSecond());
        int completions = 0;
        src->onComplete->add([&] { ++completions; });
        src->play();
        c.change(*src);
        EXPECT_EQ(completions, 0) << "never from inside the call";
        fireTimers();
        EXPECT_EQ(completions, 1);
        EXPECT_FALSE(src->__backend->playing);
        EXPECT_TRUE(src->__backend->completed);
        fireTimers();
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(AudioSourceTest, LayoutsWithoutRateOrFrameSizeAndPitchZeroAreRefused) {
    for (auto buffer : {layout(0, 16, 44100), layout(2, 0, 44100), layout(2, 16, 0)}) {
        SCOPED_TRACE(testing::Message() << buffer->channels << "/" << buffer->bitsPerSample << "/" << buffer->sampleRate);
        auto src = runtime::make<AudioSource>(buffer, 10);
        EXPECT_TRUE(src->__backend->handle.isNull());
        EXPECT_EQ(src->__backend->getLength(), -10);
        src->play();
        EXPECT_EQ(src->get_currentTime(), 0);
        EXPECT_FALSE(src->__backend->playing);
    }
    auto src = runtime::make<AudioSource>(oneSecond());
    src->play();
    const auto timer = src->__backend->timer;
    EXPECT_EQ(src->set_pitch(0), 0);
    EXPECT_EQ(src->__backend->timer, timer);
    EXPECT_EQ(src->__backend->getPitch(), 1);
}

TEST_F(AudioSourceTest, LifecycleEdges) {
    auto empty = runtime::make<AudioSource>();
    empty->play();
    EXPECT_EQ(empty->get_currentTime(), 0);
    EXPECT_TRUE(empty->__backend->handle.isNull());

    auto src = runtime::make<AudioSource>(oneSecond());
    src->stop();
    EXPECT_EQ(Watch::stops, 0) << "a stopped source sends no stop";
    EXPECT_EQ(Watch::lastByteOffsetWrite(), 0) << "but is moved back to its start";

    src->play();
    const auto timer = src->__backend->timer;
    src->play();
    EXPECT_EQ(src->__backend->timer, timer);
    EXPECT_EQ(Watch::plays, 1);

    auto first = src->get_position();
    EXPECT_EQ(src->get_position(), first);
    auto given = runtime::make<wren::math::Vector4>(0.5, 0, -0.5, 7);
    auto answer = src->set_position(given);
    EXPECT_EQ(answer, first);
    EXPECT_NE(answer, given);
    EXPECT_EQ(first->w, 7);
    EXPECT_FLOAT_EQ(src->get_position()->x, 0.5f);

    src->dispose();
    EXPECT_TRUE(src->__backend->handle.isNull());
    EXPECT_EQ(src->get_currentTime(), 0);
    src->dispose();
    EXPECT_EQ(src->__backend->getPitch(), 1);
}

TEST_F(AudioSourceTest, SourcesOverOneBufferShareOneUpload) {
    auto buffer = oneSecond();
    auto a = runtime::make<AudioSource>(buffer);
    const Value uploaded = buffer->__srcBuffer;
    auto b = runtime::make<AudioSource>(buffer);
    EXPECT_FALSE(uploaded.isNull());
    EXPECT_TRUE(buffer->__srcBuffer == uploaded);
    a->dispose();
    b->play();
    EXPECT_EQ(Watch::realGetSourcei(b->__backend->handle, AL_SOURCE_STATE).toInt32(), AL_PLAYING);
}

namespace audio_source_test {

int64_t fakeTotalFrames = 0;
Value fakePcmTotal(const Value&, int32_t) {
    Value pair = Value::object();
    pair.setField("low", static_cast<int32_t>(static_cast<uint32_t>(fakeTotalFrames)));
    pair.setField("high", static_cast<int32_t>(static_cast<uint64_t>(fakeTotalFrames) >> 32));
    return pair;
}

}  // namespace audio_source_test

TEST_F(AudioSourceTest, StreamedSourceStartsWithAnEmptyRing) {
    audio_source_test::fakeTotalFrames = 441000;
    replaceSlot("wren_vorbis_file_pcm_total", &audio_source_test::fakePcmTotal);
    auto buffer = layout(2, 16, 44100);
    buffer->__srcVorbisFile = runtime::make<wren::media::vorbis::VorbisFile>(Value(1));
    auto src = runtime::make<AudioSource>(buffer);
    auto& engine = *src->__backend;
    EXPECT_TRUE(engine.stream);
    EXPECT_EQ(engine.dataLength, 1764000);
    ASSERT_TRUE(engine.buffers.isArray());
    EXPECT_EQ(engine.buffers.asArray()->items.size(), 3u);
    EXPECT_EQ(engine.bufferTimeBlocks, (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(Watch::realGetSourcei(engine.handle, AL_BUFFERS_QUEUED).toInt32(), 0);

    // A frame count whose bytes do not fit 32 bits is refused, not wrapped.
    audio_source_test::fakeTotalFrames = 600000000;
    try {
        (void)runtime::make<AudioSource>(buffer);
        ADD_FAILURE() << "no Overflow";
    } catch (const runtime::Exception& e) {
        EXPECT_EQ(e.message(), "Overflow");
    }
}

TEST_F(AudioSourceTest, StreamedVorbisRefillsItsRingFromTheFile) {
    const auto ogg = testsupport::makeVorbis(2, 44100, 88200);
    auto stream = native::vorbis::VorbisStream::openBytes(ogg);
    ASSERT_TRUE(stream);
    auto buffer = layout(2, 16, 44100);
    buffer->__srcVorbisFile = runtime::make<wren::media::vorbis::VorbisFile>(Value(stream));
    auto src = runtime::make<AudioSource>(buffer);
    int completions = 0;
    src->onComplete->add([&] { ++completions; });
    auto& engine = *src->__backend;
    EXPECT_EQ(engine.getLength(), 2000);
    src->play();
    const Value handle = engine.handle;
    EXPECT_EQ(Watch::realGetSourcei(handle, AL_BUFFERS_QUEUED).toInt32(), 3);
    EXPECT_EQ(buffer->__srcVorbisFile->pcmTell(), 3 * 48000 / 4);
    ASSERT_TRUE(audio_test::eventually([&] { return Watch::realGetSourcei(handle, AL_BUFFERS_PROCESSED).toInt32() > 0; }));
    engine.streamTimer_onRun();
    EXPECT_EQ(Watch::realGetSourcei(handle, AL_BUFFERS_QUEUED).toInt32(), 3);
    EXPECT_GT(buffer->__srcVorbisFile->pcmTell(), 3 * 48000 / 4);
    EXPECT_GT(engine.bufferTimeBlocks->back(), 0.0);
    EXPECT_GE(src->get_currentTime(), 0);

    // A seek refills the ring from the new place.
    src->set_currentTime(500);
    EXPECT_NEAR(engine.bufferTimeBlocks->front(), 0.5, 0.01);
    EXPECT_GE(src->get_currentTime(), 490);
    src->stop();
    EXPECT_EQ(completions, 0);
}

// Half a second of stream fills two of the three buffers. Decode positions count frames and the
// stream's length counts bytes; compared as bytes, no silent chunk is queued past the end, and a
// seek takes off exactly what is queued before it queues again.
TEST_F(AudioSourceTest, ShortStreamQueuesOnlyItsData) {
    auto stream = native::vorbis::VorbisStream::openBytes(testsupport::makeVorbis(2, 44100, 22050));
    ASSERT_TRUE(stream);
    auto buffer = layout(2, 16, 44100);
    buffer->__srcVorbisFile = runtime::make<wren::media::vorbis::VorbisFile>(Value(stream));
    auto src = runtime::make<AudioSource>(buffer);
    auto& engine = *src->__backend;
    src->play();
    const Value handle = engine.handle;
    auto queued = [&] { return Watch::realGetSourcei(handle, AL_BUFFERS_QUEUED).toInt32(); };
    EXPECT_EQ(queued(), 2);
    src->set_currentTime(0);
    EXPECT_EQ(queued(), 2);
    ASSERT_TRUE(audio_test::eventually([&] { return Watch::realGetSourcei(handle, AL_BUFFERS_PROCESSED).toInt32() > 0; }));
    engine.streamTimer_onRun();
    EXPECT_EQ(queued(), 2) << "nothing is taken off or refilled once the data is all queued";
    EXPECT_EQ(buffer->__srcVorbisFile->pcmTell(), 22050);
}

// A seek the decoder refuses leaves nothing to read: the source queues nothing (reading on, from
// a stream it cannot seek in, crashed the decoder) until a seek succeeds.
TEST_F(AudioSourceTest, StreamWhoseSeekFailsQueuesNothingUntilASeekSucceeds) {
    auto broken = native::vorbis::VorbisStream::openBytes(testsupport::makeUnseekableVorbis());
    ASSERT_TRUE(broken);
    auto brokenBuffer = layout(1, 16, 8000);
    brokenBuffer->__srcVorbisFile = runtime::make<wren::media::vorbis::VorbisFile>(Value(broken));
    auto brokenSource = runtime::make<AudioSource>(brokenBuffer);
    brokenSource->play();
    brokenSource->set_currentTime(200);  // past what its pages declare: the seek fails
    brokenSource->__backend->streamTimer_onRun();
    EXPECT_EQ(Watch::realGetSourcei(brokenSource->__backend->handle, AL_BUFFERS_QUEUED).toInt32(), 0);
    brokenSource->stop();

    auto stream = native::vorbis::VorbisStream::openBytes(testsupport::makeVorbis(2, 44100, 88200));
    ASSERT_TRUE(stream);
    auto buffer = layout(2, 16, 44100);
    buffer->__srcVorbisFile = runtime::make<wren::media::vorbis::VorbisFile>(Value(stream));
    auto src = runtime::make<AudioSource>(buffer);
    auto& engine = *src->__backend;
    const Value handle = engine.handle;
    auto queued = [&] { return Watch::realGetSourcei(handle, AL_BUFFERS_QUEUED).toInt32(); };
    src->play();
    EXPECT_EQ(queued(), 3);
    src->set_currentTime(-5000);  // before the start: the decoder refuses the seek
    EXPECT_EQ(queued(), 0);
    const int64_t at = buffer->__srcVorbisFile->pcmTell();
    engine.streamTimer_onRun();
    EXPECT_EQ(queued(), 0);
    EXPECT_EQ(engine.readVorbisFileBuffer(buffer->__srcVorbisFile, 64)->length, 64);
    EXPECT_EQ(buffer->__srcVorbisFile->pcmTell(), at) << "nothing was decoded";
    src->set_currentTime(500);
    EXPECT_EQ(queued(), 3);
    EXPECT_NEAR(engine.bufferTimeBlocks->front(), 0.5, 0.01);
    src->stop();
}

TEST_F(AudioSourceTest, SuspendAndResumeKeepThePlayingPosition) {
    // OpenAL's own offsets here.
    NativeCFFI::setSlot_("wren_al_get_sourcei", reinterpret_cast<runtime::native::AnyFunction>(Watch::realGetSourcei));
    auto src = runtime::make<AudioSource>(AudioBuffer::fromBytes(bytesOf(testsupport::makeWave(1, 16, 22050, 22050 * 4))));
    src->play();
    ASSERT_TRUE(audio_test::eventually([&] { return src->get_currentTime() >= 100; }));
    wren::media::AudioManager::suspend();
    const int32_t held = src->get_currentTime();
    wren::media::AudioManager::resume();
    EXPECT_GE(src->get_currentTime(), held);
    EXPECT_LT(src->get_currentTime(), held + 500) << "resumed where it was, not elsewhere";
    EXPECT_EQ(Watch::realGetSourcei(src->__backend->handle, AL_SOURCE_STATE).toInt32(), AL_PLAYING);
    EXPECT_TRUE(audio_test::eventually([&] { return src->get_currentTime() > held; }));
}
