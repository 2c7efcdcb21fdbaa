#include "MediaTestSupport.h"
#include "native/vorbis/VorbisStream.h"

using namespace media_test;
using runtime::Value;


TEST(VorbisStream, EntriesReadSeekAndMeasureAnOpenStream) {
    constexpr int kRate = 16000;
    constexpr int kFrames = 16000;
    auto stream = native::vorbis::VorbisStream::openBytes(makeVorbis(2, kRate, kFrames));
    ASSERT_TRUE(stream);
    const Value handle(stream);

    auto pcmTotal = entry<"oio">("wren_vorbis_file_pcm_total");
    auto pcmTell = entry<"oo">("wren_vorbis_file_pcm_tell");
    auto read = entry<"ooiibibo">("wren_vorbis_file_read");
    auto timeSeek = entry<"odi">("wren_vorbis_file_time_seek");
    auto timeTell = entry<"od">("wren_vorbis_file_time_tell");

    Value total = pcmTotal(handle, -1);
    EXPECT_EQ(total.field("low").toInt32(), kFrames);
    EXPECT_EQ(total.field("high").toInt32(), 0);
    EXPECT_TRUE(pcmTotal(handle, 7).isNull());  // no such logical stream

    // Reads land at the given position and leave the bytes around them alone.
    auto target = bytes(std::vector<uint8_t>(4096 + 8, 0xAB));
    Value result = read(handle, Value(target), 8, 4096, false, 2, true);
    const int32_t got = result.field("returnValue").toInt32();
    ASSERT_GT(got, 0);
    EXPECT_EQ(result.field("bitstream").toInt32(), 0);
    EXPECT_EQ(target->data[7], 0xAB);
    EXPECT_EQ(pcmTell(handle).field("low").toInt32(), got / 4);

    // A window outside the bytes is refused, not written.
    for (auto [position, length] : {std::pair{4000, 200}, std::pair{-1, 10}, std::pair{0, 5000}}) {
        auto small = bytes(std::vector<uint8_t>(4104, 0));
        EXPECT_LT(read(handle, Value(small), position, length, false, 2, true).field("returnValue").toInt32(), 0);
    }

    EXPECT_EQ(timeSeek(handle, 0.5), 0);
    EXPECT_NEAR(timeTell(handle), 0.5, 1e-3);
    EXPECT_EQ(pcmTell(handle).field("low").toInt32(), kRate / 2);

    // Reading on to the end gives every remaining frame, then 0.
    int64_t rest = 0;
    for (;;) {
        const int32_t n = read(handle, Value(target), 0, 4096, false, 2, true).field("returnValue").toInt32();
        ASSERT_GE(n, 0);
        if (n == 0) break;
        rest += n;
    }
    EXPECT_EQ(rest, (kFrames - kRate / 2) * 4);

    // Something that is not a stream.
    EXPECT_TRUE(pcmTell(Value(target)).isNull());
    EXPECT_TRUE(read(Value(), Value(target), 0, 16, false, 2, true).isNull());
    EXPECT_LT(timeSeek(Value(), 1.0), 0);
}

TEST(VorbisStream, EmptyOrForeignBytesAreRefusedWithAReason) {
    const std::vector<std::vector<uint8_t>> inputs = {{}, {'O', 'g', 'g', 'S'}, makeWave(1, 16, 8000, 10)};
    for (const auto& input : inputs) {
        SCOPED_TRACE(input.size());
        std::string error;
        EXPECT_FALSE(native::vorbis::VorbisStream::openBytes(input, &error));
        EXPECT_NE(error.find("Ogg Vorbis"), std::string::npos) << error;
    }
}

// A stream whose last page comes twice and whose other audio pages are gone: libvorbisfile
// opens it, fails to seek in it, and then, asked for the time, read a rate from before its
// first link (a crash found by fuzzing).
TEST(VorbisStream, StreamsWithContradictoryPositionsAreSafeToSeekAndTell) {
    auto stream = native::vorbis::VorbisStream::openBytes(makeUnseekableVorbis());
    if (!stream) return;  // refusing it is as good
    const Value handle(stream);
    auto read = entry<"ooiibibo">("wren_vorbis_file_read");
    auto timeSeek = entry<"odi">("wren_vorbis_file_time_seek");
    auto timeTell = entry<"od">("wren_vorbis_file_time_tell");
    auto target = bytes(std::vector<uint8_t>(4096, 0));
    (void)read(handle, Value(target), 0, 4096, false, 2, true);
    (void)timeSeek(handle, 0.0);
    // A position, or the invalid-argument code when the seek left none; never one read from
    // outside the stream's links.
    const double at = timeTell(handle);
    EXPECT_TRUE(at == OV_EINVAL || (at >= 0 && at <= 1200.0 / 8000)) << at;
}

// After a failed seek a read is refused, not decoded from wherever the decoder was left (after a
// bad-link failure that divided by a rate of 0); a seek that succeeds reads again.
TEST(VorbisStream, AFailedSeekReadsNothingUntilASeekSucceeds) {
    auto read = entry<"ooiibibo">("wren_vorbis_file_read");
    auto timeSeek = entry<"odi">("wren_vorbis_file_time_seek");
    auto target = bytes(std::vector<uint8_t>(4096, 0));
    const auto readOnce = [&](const Value& handle) {
        return read(handle, Value(target), 0, 4096, false, 2, true).field("returnValue").toInt32();
    };

    auto broken = native::vorbis::VorbisStream::openBytes(makeUnseekableVorbis());
    ASSERT_TRUE(broken);
    const Value brokenHandle(broken);
    (void)readOnce(brokenHandle);
    ASSERT_NE(timeSeek(brokenHandle, 0.2), 0);  // past what its pages declare
    EXPECT_LT(readOnce(brokenHandle), 0);
    EXPECT_LT(readOnce(brokenHandle), 0);

    auto good = native::vorbis::VorbisStream::openBytes(makeVorbis(1, 8000, 8000));
    ASSERT_TRUE(good);
    const Value handle(good);
    EXPECT_GT(readOnce(handle), 0);
    for (double seconds : {-1.0, 5.0}) {
        SCOPED_TRACE(seconds);
        ASSERT_NE(timeSeek(handle, seconds), 0);
        EXPECT_LT(readOnce(handle), 0);
    }
    ASSERT_EQ(timeSeek(handle, 0.5), 0);
    EXPECT_GT(readOnce(handle), 0);
}
