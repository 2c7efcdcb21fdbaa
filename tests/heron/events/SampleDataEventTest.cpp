#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "heron/errors/Error.h"
#include "heron/events/SampleDataEvent.h"

using heron::events::SampleDataEvent;
using heron::utils::ByteArray;

namespace {

int16_t shortAt(const ByteArray& bytes, size_t i) {
    int16_t v;
    std::memcpy(&v, bytes.b->data.data() + 2 * i, 2);  // little-endian host, little-endian stream
    return v;
}

TEST(SampleData, NewEventIsEmptyLittleEndian) {
    SampleDataEvent event("sampleData");
    EXPECT_EQ(event.data->get_length(), 0);
    EXPECT_EQ(event.data->__endian, ByteArray::LITTLE_ENDIAN_ORDER);
    EXPECT_EQ(event.position, 0);
    EXPECT_EQ(event.getBufferSize(), 0);
}

TEST(SampleData, BufferSizeBounds) {
    struct Case {
        uint32_t bytes;
        int32_t frames;  // -1: throws
    };
    for (auto c : {Case{16384, 2048}, Case{65536, 8192}, Case{16376, -1}, Case{65544, -1}, Case{7, 0}, Case{8, -1}}) {
        SampleDataEvent event("sampleData");
        event.data->set_length(c.bytes);
        if (c.frames >= 0) {
            EXPECT_EQ(event.getBufferSize(), c.frames) << c.bytes;
            continue;
        }
        try {
            (void)event.getBufferSize();
            ADD_FAILURE() << c.bytes << " bytes did not throw";
        } catch (const heron::errors::Error& e) {
            EXPECT_EQ(e.errorID, 0);
            EXPECT_EQ(e.toString(),
                      "To be consistent with quarnel the listener function registered to SampleDataEvent has to "
                      "provide between 2048 and 8192 samples.");
        }
    }
}

TEST(SampleData, ConvertsFramesToClampedShorts) {
    SampleDataEvent event("sampleData");
    for (float f : {1.0f, -1.0f, 0.99999f, -0.5f, 2.0f, -3.0f}) event.data->writeFloat(f);
    ByteArray output;
    output.set_length(100);
    output.position = 50;
    event.getSamples(output);
    // Full scale clamps to 32767 instead of wrapping to -32768.
    const int16_t expected[] = {32767, -32768, 32767, -16384, 32767, -32768};
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(shortAt(output, i), expected[i]) << i;
    EXPECT_EQ(output.position, 12);
    EXPECT_EQ(event.leftChannel, 32767);
    EXPECT_EQ(event.rightChannel, -32768);
    EXPECT_EQ(event.data->position, 0);
    EXPECT_EQ(event.data->get_length(), 24);
}

TEST(SampleData, PartialFrameIsDroppedNotReadPastTheEnd) {
    SampleDataEvent event("sampleData");
    event.data->writeFloat(0.5f);
    event.data->writeFloat(0.5f);
    event.data->writeFloat(0.25f);
    ByteArray output;
    EXPECT_NO_THROW(event.getSamples(output));
    EXPECT_EQ(output.get_length(), 4) << "one whole frame";
    EXPECT_EQ(shortAt(output, 0), 16384);
    EXPECT_EQ(event.data->position, 0);
}

}  // namespace
