#include <AL/al.h>
#include <AL/alc.h>
#include <AL/efx.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "Eventually.h"
#include "WaveOutputChild.h"
#include "MediaTestSupport.h"
#include "native/al/AlHandles.h"
#include "native/al/DefaultDevice.h"
#include "native/audio/AudioDecoder.h"


using namespace media_test;
using runtime::Value;

namespace {

// The device, context and current-context set-up the audio manager does at start-up.
struct AudioDevice {
    AudioDevice() {
        device = entry<"so">("wren_alc_open_device")("");
        if (device.isNull()) return;
        context = entry<"ooo">("wren_alc_create_context")(device, Value());
        entry<"ob">("wren_alc_make_context_current")(context);
    }
    ~AudioDevice() {
        entry<"ob">("wren_alc_make_context_current")(Value());
        entry<"ov">("wren_alc_destroy_context")(context);
        entry<"ob">("wren_alc_close_device")(device);
    }
    Value device;
    Value context;
};

Value toneBuffer(int rate, int frames) {
    auto wave = makeWave(1, 16, rate, frames);
    auto pcm = bytes(std::vector<uint8_t>(wave.begin() + 44, wave.end()));
    Value buffer = entry<"o">("wren_al_gen_buffer")();
    entry<"oioiiv">("wren_al_buffer_data")(buffer, AL_FORMAT_MONO16, Value(pcm), static_cast<int32_t>(pcm->data.size()), rate);
    return buffer;
}

int32_t sourceState(const Value& source) { return entry<"oio">("wren_al_get_sourcei")(source, AL_SOURCE_STATE).toInt32(); }

// Polls what a device does in its own time; the bound only keeps a broken device from hanging the run.
template <class F>
bool eventually(F done) {
    return testsupport::eventually(done, [] {}, std::chrono::seconds(10), std::chrono::milliseconds(10));
}

constexpr int kToneRate = 22050;
constexpr double kToneHz = 440.0;

}  // namespace

TEST(AlDevice, ContextsDevicesAndBufferHandlesComeBackAsTheSameObjects) {
    AudioDevice audio;
    ASSERT_FALSE(audio.device.isNull());
    ASSERT_FALSE(audio.context.isNull());
    EXPECT_TRUE(entry<"o">("wren_alc_get_current_context")() == audio.context);
    EXPECT_TRUE(entry<"oo">("wren_alc_get_contexts_device")(audio.context) == audio.device);

    Value source = entry<"o">("wren_al_gen_source")();
    Value buffers = entry<"io">("wren_al_gen_buffers")(2);
    ASSERT_TRUE(buffers.isArray());
    auto pcm = bytes(std::vector<uint8_t>(400, 0));
    for (const Value& b : buffers.asArray()->items)
        entry<"oioiiv">("wren_al_buffer_data")(b, AL_FORMAT_MONO16, Value(pcm), 400, kToneRate);
    entry<"oiov">("wren_al_source_queue_buffers")(source, 2, buffers);
    entry<"ov">("wren_al_source_play")(source);
    ASSERT_TRUE(eventually([&] { return entry<"oio">("wren_al_get_sourcei")(source, AL_BUFFERS_PROCESSED).toInt32() == 2; }));
    Value unqueued = entry<"oio">("wren_al_source_unqueue_buffers")(source, 2);
    ASSERT_TRUE(unqueued.isArray());
    ASSERT_EQ(unqueued.asArray()->items.size(), 2u);
    EXPECT_TRUE(unqueued.asArray()->items[0] == buffers.asArray()->items[0]);
    EXPECT_TRUE(unqueued.asArray()->items[1] == buffers.asArray()->items[1]);
    // Nothing is left to take off the queue.
    EXPECT_TRUE(entry<"oio">("wren_al_source_unqueue_buffers")(source, 1).isNull());

    // A buffer attached by handle reads back as the same handle; null detaches it.
    Value single = toneBuffer(kToneRate, 100);
    entry<"oiov">("wren_al_sourcei")(source, AL_BUFFER, single);
    EXPECT_TRUE(entry<"oio">("wren_al_get_sourcei")(source, AL_BUFFER) == single);
    entry<"oiov">("wren_al_sourcei")(source, AL_BUFFER, Value());
    EXPECT_TRUE(entry<"oio">("wren_al_get_sourcei")(source, AL_BUFFER).isNull());

    entry<"oifv">("wren_al_sourcef")(source, AL_GAIN, 0.25f);
    EXPECT_FLOAT_EQ(entry<"oif">("wren_al_get_sourcef")(source, AL_GAIN), 0.25f);
    entry<"oifffv">("wren_al_source3f")(source, AL_POSITION, 0.5f, 0.0f, -0.75f);
    Value position = entry<"oio">("wren_al_get_source3f")(source, AL_POSITION);
    ASSERT_TRUE(position.isArray());
    EXPECT_DOUBLE_EQ(position.asArray()->items[0].toFloat(), 0.5);
    EXPECT_DOUBLE_EQ(position.asArray()->items[2].toFloat(), -0.75);

    entry<"ov">("wren_al_delete_source")(source);
    entry<"iov">("wren_al_delete_buffers")(2, buffers);
    entry<"ov">("wren_al_delete_buffer")(single);
}

// A deleted source's name comes back for the next source made, as a handle that starts as a new
// source: the deleted handle, still held, stays deleted, and a buffer it left attached can still
// be deleted.
TEST(AlDevice, ADeletedSourceComesBackOnlyAsAHandleThatStartsNew) {
    AudioDevice audio;
    ASSERT_FALSE(audio.context.isNull());
    auto bufferOf = [](const Value& source) { return entry<"oio">("wren_al_get_sourcei")(source, AL_BUFFER); };
    Value tone = toneBuffer(kToneRate, 100);
    Value source = entry<"o">("wren_al_gen_source")();
    entry<"oiov">("wren_al_sourcei")(source, AL_BUFFER, tone);
    entry<"oiov">("wren_al_sourcei")(source, AL_BUFFER, Value());
    EXPECT_TRUE(bufferOf(source).isNull()) << "a detach reads as done";
    entry<"oiov">("wren_al_sourcei")(source, AL_BUFFER, tone);
    EXPECT_TRUE(bufferOf(source) == tone);
    entry<"oifv">("wren_al_sourcef")(source, AL_GAIN, 0.25f);
    entry<"oifffv">("wren_al_source3f")(source, AL_POSITION, 0.5f, 0.0f, -0.75f);
    entry<"ov">("wren_al_source_play")(source);
    entry<"oiov">("wren_al_sourcei")(source, AL_BUFFER, Value());
    entry<"ov">("wren_al_delete_source")(source);
    const ALuint name = source.as<native::al::AlSource>()->id;

    Value again = entry<"o">("wren_al_gen_source")();
    ASSERT_FALSE(again.isNull());
    EXPECT_NE(again.asObject().get(), source.asObject().get()) << "the held handle is never made live again";
    EXPECT_EQ(again.as<native::al::AlSource>()->id, name);
    EXPECT_TRUE(bufferOf(source).isNull()) << "the deleted handle reaches nothing";
    EXPECT_EQ(sourceState(again), AL_INITIAL);
    EXPECT_TRUE(bufferOf(again).isNull());
    EXPECT_FLOAT_EQ(entry<"oif">("wren_al_get_sourcef")(again, AL_GAIN), 1.0f);
    Value position = entry<"oio">("wren_al_get_source3f")(again, AL_POSITION);
    ASSERT_TRUE(position.isArray());
    for (const Value& v : position.asArray()->items) EXPECT_EQ(v.toFloat(), 0.0);

    // Attached again, detached and deleted: the buffer is still attached to the waiting name.
    entry<"oiov">("wren_al_sourcei")(again, AL_BUFFER, tone);
    entry<"oiov">("wren_al_sourcei")(again, AL_BUFFER, Value());
    entry<"ov">("wren_al_delete_source")(again);
    const ALuint toneName = tone.as<native::al::AlBuffer>()->id;
    entry<"ov">("wren_al_delete_buffer")(tone);
    EXPECT_FALSE(alIsBuffer(toneName)) << "a buffer left attached to a waiting source is deleted all the same";
}

// Source names are per context: a second context on the device hands out the same name again.
// Whichever context is current, a source is used, deleted, dropped or kept for reuse in its own
// context, and the other context's source of the same name goes on untouched.
TEST(AlContexts, ASourceIsUsedAndDeletedUnderTheContextThatMadeIt) {
    AudioDevice audio;
    ASSERT_FALSE(audio.context.isNull());
    auto current = entry<"ob">("wren_alc_make_context_current");
    auto bufferOf = [](const Value& source) { return entry<"oio">("wren_al_get_sourcei")(source, AL_BUFFER); };
    struct Case {
        const char* name;
        void (*drop)(Value& source);
        bool waits;  // the name waits for the next source its context makes
    };
    const Case cases[] = {
        {"deleted", [](Value& s) { entry<"ov">("wren_al_delete_source")(s); }, true},
        {"dropped", [](Value& s) { s = Value(); }, false},
        {"deleted after a property a reset does not cover",
         [](Value& s) {
             entry<"oifv">("wren_al_sourcef")(s, AL_AIR_ABSORPTION_FACTOR, 2.0f);
             entry<"ov">("wren_al_delete_source")(s);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Value other = entry<"ooo">("wren_alc_create_context")(audio.device, Value());
        ASSERT_FALSE(other.isNull());
        Value tone = toneBuffer(kToneRate, kToneRate);
        current(audio.context);
        Value mine = entry<"o">("wren_al_gen_source")();
        entry<"oiov">("wren_al_sourcei")(mine, AL_BUFFER, tone);
        const ALuint name = mine.as<native::al::AlSource>()->id;
        current(other);
        Value theirs = entry<"o">("wren_al_gen_source")();
        entry<"oiov">("wren_al_sourcei")(theirs, AL_BUFFER, tone);
        ASSERT_EQ(theirs.as<native::al::AlSource>()->id, name) << "the contexts share no names to begin with";

        // With the other context current, the first context's source plays, and only it.
        entry<"ov">("wren_al_source_play")(mine);
        EXPECT_EQ(sourceState(mine), AL_PLAYING);
        EXPECT_EQ(sourceState(theirs), AL_INITIAL);
        entry<"ov">("wren_al_source_stop")(mine);

        c.drop(mine);
        EXPECT_TRUE(alIsSource(name)) << "the other context's source is still there";
        EXPECT_TRUE(bufferOf(theirs) == tone);
        alGetError();
        entry<"ov">("wren_al_source_play")(theirs);
        EXPECT_EQ(alGetError(), AL_NO_ERROR);
        EXPECT_EQ(sourceState(theirs), AL_PLAYING);
        entry<"ov">("wren_al_source_stop")(theirs);
        Value next = entry<"o">("wren_al_gen_source")();
        EXPECT_NE(next.as<native::al::AlSource>()->id, name) << "a name of the first context waits only there";

        current(audio.context);
        if (c.waits) {
            Value again = entry<"o">("wren_al_gen_source")();
            EXPECT_EQ(again.as<native::al::AlSource>()->id, name);
        } else {
            EXPECT_FALSE(alIsSource(name)) << "deleted in its own context";
        }
        current(Value());
        entry<"ov">("wren_alc_destroy_context")(other);
        current(audio.context);
    }
}

// A context destroyed first took its sources along: their handles reach nothing, and deleting or
// dropping them leaves the other context's source of the same name alone.
TEST(AlContexts, ASourceWhoseContextWentReachesNothing) {
    AudioDevice audio;
    ASSERT_FALSE(audio.context.isNull());
    auto current = entry<"ob">("wren_alc_make_context_current");
    for (bool deleteFirst : {true, false}) {
        SCOPED_TRACE(deleteFirst ? "deleted" : "dropped");
        Value first = entry<"ooo">("wren_alc_create_context")(audio.device, Value());
        Value tone = toneBuffer(kToneRate, kToneRate);
        current(first);
        Value gone = entry<"o">("wren_al_gen_source")();
        entry<"oiov">("wren_al_sourcei")(gone, AL_BUFFER, tone);
        entry<"oiov">("wren_al_sourcei")(gone, AL_BUFFER, Value());  // a recorded detach
        const ALuint name = gone.as<native::al::AlSource>()->id;
        current(audio.context);
        Value kept = entry<"o">("wren_al_gen_source")();
        entry<"oiov">("wren_al_sourcei")(kept, AL_BUFFER, tone);
        ASSERT_EQ(kept.as<native::al::AlSource>()->id, name);
        entry<"ov">("wren_alc_destroy_context")(first);

        entry<"ov">("wren_al_source_play")(gone);
        EXPECT_TRUE(entry<"oio">("wren_al_get_sourcei")(gone, AL_SOURCE_STATE).isNull());
        EXPECT_EQ(sourceState(kept), AL_INITIAL);
        if (deleteFirst) entry<"ov">("wren_al_delete_source")(gone);
        gone = Value();
        EXPECT_TRUE(alIsSource(name));
        entry<"ov">("wren_al_source_play")(kept);
        EXPECT_EQ(sourceState(kept), AL_PLAYING);
        entry<"ov">("wren_al_delete_source")(kept);
        entry<"ov">("wren_al_delete_buffer")(tone);
    }
}

// Buffer names are per device. A buffer is filled and deleted under a context of its own device
// whichever is current, after the sources there that only recorded their detach let go of it;
// a source never takes another device's buffer, and a closed device's buffers reach nothing.
TEST(AlContexts, ABufferIsFilledAndDeletedOnItsOwnDevice) {
    AudioDevice audio;
    AudioDevice second;
    ASSERT_FALSE(audio.context.isNull());
    ASSERT_FALSE(second.context.isNull());
    auto current = entry<"ob">("wren_alc_make_context_current");
    auto upload = entry<"oioiiv">("wren_al_buffer_data");
    auto sizeOf = [](ALuint buffer) {
        ALint size = -1;
        alGetBufferi(buffer, AL_SIZE, &size);
        return size;
    };
    auto pcm = bytes(std::vector<uint8_t>(800, 0));

    current(audio.context);
    Value mine = entry<"o">("wren_al_gen_buffer")();
    Value source = entry<"o">("wren_al_gen_source")();
    entry<"oiov">("wren_al_sourcei")(source, AL_BUFFER, mine);
    entry<"oiov">("wren_al_sourcei")(source, AL_BUFFER, Value());  // a recorded detach
    Value refusing = entry<"o">("wren_al_gen_source")();
    const ALuint name = mine.as<native::al::AlBuffer>()->id;
    current(second.context);
    Value theirs = entry<"o">("wren_al_gen_buffer")();
    ASSERT_EQ(theirs.as<native::al::AlBuffer>()->id, name) << "the devices share no names to begin with";
    upload(theirs, AL_FORMAT_MONO16, Value(pcm), 400, kToneRate);

    upload(mine, AL_FORMAT_MONO16, Value(pcm), 800, kToneRate);
    EXPECT_EQ(sizeOf(name), 400) << "the other device's buffer is untouched";
    current(audio.context);
    EXPECT_EQ(sizeOf(name), 800);
    entry<"oiov">("wren_al_sourcei")(source, AL_BUFFER, mine);
    entry<"oiov">("wren_al_sourcei")(source, AL_BUFFER, Value());  // recorded again
    current(second.context);
    entry<"oiov">("wren_al_sourcei")(refusing, AL_BUFFER, theirs);
    entry<"ov">("wren_al_delete_buffer")(mine);
    EXPECT_EQ(sizeOf(name), 400);
    current(audio.context);
    EXPECT_FALSE(alIsBuffer(name)) << "deleted on its own device, once the source let go of it";
    EXPECT_TRUE(entry<"oio">("wren_al_get_sourcei")(refusing, AL_BUFFER).isNull()) << "no buffer of another device";
    entry<"ov">("wren_al_delete_source")(source);
    entry<"ov">("wren_al_delete_source")(refusing);

    // Closed: the device freed its buffers, and the handle reaches nothing on a device made since.
    current(second.context);
    Value left = entry<"o">("wren_al_gen_buffer")();
    current(Value());
    entry<"ov">("wren_alc_destroy_context")(second.context);
    ASSERT_TRUE(entry<"ob">("wren_alc_close_device")(second.device));
    EXPECT_FALSE(left.as<native::al::AlBuffer>()->live);
    second.device = Value();
    second.context = Value();
    current(audio.context);
}

TEST(AlDevice, ContextAttributesArePairsEndedByAZeroKey) {
    Value device = entry<"so">("wren_alc_open_device")("");
    ASSERT_FALSE(device.isNull());
    // A key without its value reads as that key with 0, the library's default.
    for (const Value& attributes : {Value::array({Value(ALC_FREQUENCY), Value(22050)}), Value::array({Value(ALC_FREQUENCY)})}) {
        Value context = entry<"ooo">("wren_alc_create_context")(device, attributes);
        EXPECT_FALSE(context.isNull());
        entry<"ov">("wren_alc_destroy_context")(context);
    }
    EXPECT_TRUE(entry<"ob">("wren_alc_close_device")(device));
}

TEST(AlDevice, BufferDataCopiesTheGivenBytesAndRefusesSizesBeyondThem) {
    AudioDevice audio;
    ASSERT_FALSE(audio.context.isNull());
    auto upload = entry<"oioiiv">("wren_al_buffer_data");
    auto sizeOf = [](const Value& buffer) {
        ALint size = -1;
        alGetBufferi(buffer.as<native::al::AlBuffer>()->id, AL_SIZE, &size);
        return size;
    };
    auto pcm = bytes(std::vector<uint8_t>(800, 0));
    Value buffer = entry<"o">("wren_al_gen_buffer")();
    upload(buffer, AL_FORMAT_MONO16, Value(pcm), 800, kToneRate);
    EXPECT_EQ(sizeOf(buffer), 800);
    upload(buffer, AL_FORMAT_MONO16, Value(pcm), 400, kToneRate);
    EXPECT_EQ(sizeOf(buffer), 400);

    Value refused = entry<"o">("wren_al_gen_buffer")();
    for (int32_t size : {802, -2}) upload(refused, AL_FORMAT_MONO16, Value(pcm), size, kToneRate);
    upload(refused, AL_FORMAT_MONO16, Value(), 0, kToneRate);
    EXPECT_EQ(sizeOf(refused), 0);
}

TEST(AlDevice, PausedDeviceHoldsPlaybackUntilResumed) {
    AudioDevice audio;
    ASSERT_FALSE(audio.device.isNull());
    auto offset = entry<"oio">("wren_al_get_sourcei");
    Value source = entry<"o">("wren_al_gen_source")();
    Value buffer = toneBuffer(kToneRate, kToneRate * 5);
    entry<"oiov">("wren_al_sourcei")(source, AL_BUFFER, buffer);
    entry<"ov">("wren_al_source_play")(source);
    ASSERT_TRUE(eventually([&] { return offset(source, AL_SAMPLE_OFFSET).toInt32() > 0; }));

    // What the window's deactivation does, then its activation.
    entry<"ov">("wren_alc_suspend_context")(audio.context);
    entry<"ov">("wren_alc_pause_device")(audio.device);
    const int32_t held = offset(source, AL_SAMPLE_OFFSET).toInt32();
    {
        // A second device that keeps playing shows when the paused one would have mixed a fifth
        // of a second: only then is the held offset worth checking.
        AudioDevice witness;
        ASSERT_FALSE(witness.device.isNull());
        Value other = entry<"o">("wren_al_gen_source")();
        Value tone = toneBuffer(kToneRate, kToneRate * 5);
        entry<"oiov">("wren_al_sourcei")(other, AL_BUFFER, tone);
        entry<"ov">("wren_al_source_play")(other);
        EXPECT_TRUE(eventually([&] { return offset(other, AL_SAMPLE_OFFSET).toInt32() >= kToneRate / 5; }));
        entry<"ov">("wren_al_delete_source")(other);
        entry<"ov">("wren_al_delete_buffer")(tone);
    }
    entry<"ob">("wren_alc_make_context_current")(audio.context);
    EXPECT_EQ(offset(source, AL_SAMPLE_OFFSET).toInt32(), held) << "the device mixed while paused";
    EXPECT_EQ(sourceState(source), AL_PLAYING);

    entry<"ov">("wren_alc_resume_device")(audio.device);
    entry<"ov">("wren_alc_process_context")(audio.context);
    EXPECT_TRUE(eventually([&] { return offset(source, AL_SAMPLE_OFFSET).toInt32() > held; }));
    entry<"ov">("wren_alc_resume_device")(Value());  // a null device is ignored
    entry<"ov">("wren_al_source_stop")(source);
    EXPECT_EQ(sourceState(source), AL_STOPPED);
    entry<"ov">("wren_al_delete_source")(source);
}

// Runs in a child process started by the test below: OpenAL reads its configuration once per
// process, so the wave-file backend gets a process of its own.
TEST(AlWaveOutput, ChildPlaysTone) {
    if (!std::getenv("QUOBBLER_WAVE_CHILD")) GTEST_SKIP() << "runs only as the child of PlayedToneReachesTheWaveFile";
    AudioDevice audio;
    ASSERT_FALSE(audio.device.isNull());
    Value source = entry<"o">("wren_al_gen_source")();
    Value buffer = toneBuffer(kToneRate, kToneRate / 2);
    entry<"oiov">("wren_al_sourcei")(source, AL_BUFFER, buffer);
    entry<"ov">("wren_al_source_play")(source);
    ASSERT_TRUE(eventually([&] { return sourceState(source) == AL_STOPPED; }));
    entry<"ov">("wren_al_delete_source")(source);
    entry<"ov">("wren_al_delete_buffer")(buffer);
}

TEST(AlWaveOutput, PlayedToneReachesTheWaveFile) {
    if (std::getenv("QUOBBLER_WAVE_CHILD")) GTEST_SKIP();
    const auto output = testsupport::recordChildOutput("QUOBBLER_WAVE_CHILD", "1", "AlWaveOutput.ChildPlaysTone");
    ASSERT_TRUE(output.childSucceeded) << "child status " << output.status;
    const auto& decoded = output.decoded;
    ASSERT_TRUE(decoded.ok()) << decoded.error;
    ASSERT_EQ(decoded.bitsPerSample, 16);
    std::span<const int16_t> samples(reinterpret_cast<const int16_t*>(decoded.data.data()), decoded.data.size() / 2);
    int peak = 0;
    for (int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_GT(peak, 2000) << "the file holds silence";
    // The loudest part is the tone that was played, not some other sound.
    const double tone = tonePower(samples, decoded.channels, decoded.sampleRate, kToneHz);
    const double other = tonePower(samples, decoded.channels, decoded.sampleRate, 1000.0);
    EXPECT_GT(tone, 50 * other);
}

// A process forked from one that plays sound (a save written by a child, say) ends through the
// same exit road, which destroys the audio context and closes the device. The device's mixer
// thread lives only in the parent: the child leaves the OpenAL objects alone, even after it opens
// a device of its own, and the parent's sound goes on.
TEST(AlFork, AForkedChildLeavesThePlayingDeviceToItsParent) {
    AudioDevice audio;
    if (audio.device.isNull()) GTEST_SKIP() << "no audio device";
    Value source = entry<"o">("wren_al_gen_source")();
    Value buffer = toneBuffer(22050, 2205);
    entry<"oiov">("wren_al_sourcei")(source, AL_BUFFER, buffer);
    entry<"oiov">("wren_al_sourcei")(source, AL_LOOPING, Value(AL_TRUE));
    entry<"ov">("wren_al_source_play")(source);

    const pid_t child = ::fork();
    if (child == 0) {
        // A device the child opens for itself does not make the parent's its own.
        Value own = entry<"so">("wren_alc_open_device")("");
        if (own.isNull()) ::_exit(4);
        entry<"ob">("wren_alc_make_context_current")(Value());
        entry<"ov">("wren_alc_destroy_context")(audio.context);
        const bool closed = entry<"ob">("wren_alc_close_device")(audio.device);
        ::_exit(closed ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child died of signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);

    EXPECT_EQ(sourceState(source), AL_PLAYING) << "the parent's sound goes on";
    entry<"ov">("wren_al_source_stop")(source);
}

// The default device an application opens ahead is handed to the first request for the default
// device; a context asked for with attributes of its own replaces the one made ahead, which then
// must not keep the device from closing. A second request opens a device of its own.
TEST(AlDevice, TheDeviceOpenedAheadIsTakenOnceAndClosesAfterAContextWithAttributes) {
    native::al::openDefaultDeviceAhead();
    Value device = entry<"so">("wren_alc_open_device")("");
    ASSERT_FALSE(device.isNull());
    Value context = entry<"ooo">("wren_alc_create_context")(device, Value::array({Value(ALC_FREQUENCY), Value(22050)}));
    ASSERT_FALSE(context.isNull());
    Value other = entry<"so">("wren_alc_open_device")("");
    ASSERT_FALSE(other.isNull());
    EXPECT_NE(other.as<native::al::AlcDevice>()->device, device.as<native::al::AlcDevice>()->device);
    Value otherContext = entry<"ooo">("wren_alc_create_context")(other, Value());
    EXPECT_FALSE(otherContext.isNull());
    entry<"ov">("wren_alc_destroy_context")(otherContext);
    EXPECT_TRUE(entry<"ob">("wren_alc_close_device")(other));
    entry<"ov">("wren_alc_destroy_context")(context);
    EXPECT_TRUE(entry<"ob">("wren_alc_close_device")(device));
}
