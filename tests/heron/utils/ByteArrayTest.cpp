#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "heron/errors/EOFError.h"
#include "heron/errors/RangeError.h"
#include "heron/utils/ByteArray.h"
#include "runtime/ClassInfo.h"
#include "runtime/Limits.h"

namespace {

using heron::utils::ByteArray;
using heron::utils::_ByteArray::ByteArray_Impl_;
using runtime::make;
using runtime::Ref;

constexpr auto kPastTheLimit = static_cast<int32_t>(runtime::limits::MaxBytes + 1);

std::vector<uint8_t> bytesOf(const ByteArray& a) {
    return {a.b->data.begin(), a.b->data.begin() + a.length};
}

Ref<ByteArray> arrayOf(std::vector<uint8_t> bytes, int32_t endian) {
    auto a = make<ByteArray>();
    a->__endian = endian;
    for (uint8_t v : bytes) a->writeByte(v);
    a->position = 0;
    return a;
}

TEST(ByteArray, ConstructionAndGrowthSequence) {
    auto a = make<ByteArray>();
    EXPECT_EQ(a->length, 0);
    EXPECT_EQ(a->__allocated, 0);
    EXPECT_EQ(a->position, 0);
    EXPECT_EQ(a->__endian, runtime::Value(1));  // little-endian host
    EXPECT_EQ(a->objectEncoding, 10);

    std::vector<int32_t> grownAt, capacities;
    for (int32_t i = 0; i < 140; ++i) {
        const int32_t before = a->__allocated;
        a->writeByte(i);
        if (a->__allocated != before) {
            grownAt.push_back(i + 1);
            capacities.push_back(a->__allocated);
        }
    }
    EXPECT_EQ(grownAt, (std::vector<int32_t>{1, 4, 8, 14, 23, 37, 58, 89, 136}));
    EXPECT_EQ(capacities, (std::vector<int32_t>{3, 7, 13, 22, 36, 57, 88, 135, 205}));
    for (int32_t i = 0; i < 140; ++i) ASSERT_EQ(a->b->data[static_cast<size_t>(i)], i);

    auto four = make<ByteArray>(4);
    EXPECT_EQ(bytesOf(*four), (std::vector<uint8_t>{0, 0, 0, 0}));
    EXPECT_EQ(four->__allocated, 4);
    auto intFirst = make<ByteArray>();
    intFirst->writeInt(1);
    EXPECT_EQ(intFirst->__allocated, 7);
    EXPECT_THROW(make<ByteArray>(-1), heron::errors::RangeError);
    EXPECT_THROW(make<ByteArray>(kPastTheLimit), heron::errors::RangeError);
}

// Writes in each byte order, and the reads that bring the values back.
TEST(ByteArray, WritesAndReadsInBothOrders) {
    struct Case {
        const char* name;
        std::function<void(ByteArray&)> write;
        std::vector<uint8_t> big, little;
        std::function<int64_t(ByteArray&)> read;
        int64_t expected;
    };
    const Case cases[] = {
        {"int", [](ByteArray& a) { a.writeInt(0x01020304); }, {1, 2, 3, 4}, {4, 3, 2, 1},
         [](ByteArray& a) { return a.readInt(); }, 0x01020304},
        {"negative int", [](ByteArray& a) { a.writeInt(-2); }, {0xFF, 0xFF, 0xFF, 0xFE}, {0xFE, 0xFF, 0xFF, 0xFF},
         [](ByteArray& a) { return a.readInt(); }, -2},
        {"unsigned int", [](ByteArray& a) { a.writeUnsignedInt(0xFFFFFFFEu); }, {0xFF, 0xFF, 0xFF, 0xFE},
         {0xFE, 0xFF, 0xFF, 0xFF}, [](ByteArray& a) { return a.readUnsignedInt(); }, 0xFFFFFFFEll},
        {"short keeps the low 16 bits", [](ByteArray& a) { a.writeShort(0x18001); }, {0x80, 0x01}, {0x01, 0x80},
         [](ByteArray& a) { return a.readUnsignedShort(); }, 0x8001},
        {"byte", [](ByteArray& a) { a.writeByte(0x1FF); }, {0xFF}, {0xFF}, [](ByteArray& a) { return a.readByte(); }, -1},
        {"unsigned byte", [](ByteArray& a) { a.writeByte(-1); }, {0xFF}, {0xFF},
         [](ByteArray& a) { return a.readUnsignedByte(); }, 255},
        {"float", [](ByteArray& a) { a.writeFloat(1.5); }, {0x3F, 0xC0, 0, 0}, {0, 0, 0xC0, 0x3F},
         [](ByteArray& a) { return static_cast<int64_t>(a.readFloat() * 2); }, 3},
    };
    for (const auto& c : cases) {
        for (int32_t endian : {0, 1}) {
            SCOPED_TRACE(std::string(c.name) + (endian ? " little" : " big"));
            auto a = make<ByteArray>();
            a->__endian = endian;
            c.write(*a);
            EXPECT_EQ(bytesOf(*a), endian ? c.little : c.big);
            EXPECT_EQ(a->position, a->length);
            a->position = 0;
            EXPECT_EQ(c.read(*a), c.expected);
            EXPECT_EQ(a->position, a->length);
        }
    }
    // Any endian code but the number 1 is big-endian.
    for (runtime::Value code : {runtime::Value(), runtime::Value(0), runtime::Value(2), runtime::Value("1")}) {
        auto a = make<ByteArray>();
        a->__endian = code;
        a->writeInt(0x01020304);
        EXPECT_EQ(bytesOf(*a), (std::vector<uint8_t>{1, 2, 3, 4}));
    }
}

TEST(ByteArray, TextReads) {
    auto big = arrayOf({0x00, 0x03, 'a', 'b', 'c'}, 0);
    EXPECT_EQ(big->readUTF(), "abc");
    auto little = arrayOf({0x03, 0x00, 'a', 'b', 'c'}, 1);
    EXPECT_EQ(little->readUTF(), "abc");
    little->position = 2;
    EXPECT_EQ(little->readUTFBytes(0), "");
    EXPECT_EQ(little->position, 2);
    EXPECT_EQ(little->readUTFBytes(2), "ab");
    auto utf = arrayOf({0xC3, 0xA9, 0xFF}, 1);
    EXPECT_EQ(utf->readUTFBytes(3), "\xC3\xA9\xEF\xBF\xBD");
}

// What a read past the end consumes before it raises.
TEST(ByteArray, ReadsPastTheEnd) {
    struct Case {
        const char* name;
        int32_t endian;
        std::function<void(ByteArray&)> read;
        int32_t positionAfter;  // the array holds 3 bytes; reads start at 0
    };
    const Case cases[] = {
        {"readInt consumes what is there", 1, [](ByteArray& a) { (void)a.readInt(); }, 3},
        {"readUnsignedInt", 0, [](ByteArray& a) { (void)a.readUnsignedInt(); }, 3},
        {"little-endian readFloat tests first", 1, [](ByteArray& a) { (void)a.readFloat(); }, 0},
        {"big-endian readFloat reads bytes", 0, [](ByteArray& a) { (void)a.readFloat(); }, 3},
        {"readUTFBytes tests first", 1, [](ByteArray& a) { (void)a.readUTFBytes(4); }, 0},
        {"readUTF reads its length first", 0, [](ByteArray& a) { (void)a.readUTF(); }, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto a = arrayOf({0, 9, 9}, c.endian);
        try {
            c.read(*a);
            ADD_FAILURE() << "no error";
        } catch (const heron::errors::EOFError& e) {
            EXPECT_EQ(e.message(), "End of file was encountered");
            EXPECT_EQ(e.errorID, 2030);
            EXPECT_EQ(e.name, "EOFError");
        }
        EXPECT_EQ(a->position, c.positionAfter);
    }
    auto empty = make<ByteArray>();
    EXPECT_THROW((void)empty->readUnsignedByte(), heron::errors::EOFError);
    empty->position = 10;
    EXPECT_THROW((void)empty->readByte(), heron::errors::EOFError);
}

TEST(ByteArray, LengthKeepsCapacityAndStorage) {
    auto a = arrayOf({1, 2, 3, 4, 5, 6, 7}, 1);
    const int32_t capacity = a->__allocated;
    a->position = 6;
    EXPECT_EQ(ByteArray_Impl_::set_length(*a, 0), 0);
    EXPECT_EQ(a->position, 0);
    EXPECT_EQ(a->__allocated, capacity);
    EXPECT_THROW((void)a->readByte(), heron::errors::EOFError);
    a->set_length(5);  // the earlier bytes show again
    EXPECT_EQ(bytesOf(*a), (std::vector<uint8_t>{1, 2, 3, 4, 5}));
    a->set_length(capacity + 5);  // new storage is zero-filled past the old capacity
    EXPECT_EQ(a->b->data[static_cast<size_t>(capacity + 4)], 0);
    EXPECT_EQ(ByteArray_Impl_::get_length(nullptr), 0);
    EXPECT_EQ(ByteArray_Impl_::get_length(a.get()), capacity + 5);
}

// Negative lengths and positions, and growth past the byte limit, raise RangeError and change
// nothing (they would otherwise read or write outside the storage, or take gigabytes).
TEST(ByteArray, NegativeAndOversizedExtentsAreRangeErrors) {
    const struct {
        const char* name;
        std::function<void(ByteArray&)> act;
    } cases[] = {
        {"set_length(-1)", [](ByteArray& a) { a.set_length(-1); }},
        {"__resize(-1)", [](ByteArray& a) { a.__resize(-1); }},
        {"read at -1", [](ByteArray& a) { a.position = -1; (void)a.readUnsignedByte(); }},
        {"float at -1", [](ByteArray& a) { a.position = -1; (void)a.readFloat(); }},
        {"text at -1", [](ByteArray& a) { a.position = -1; (void)a.readUTFBytes(1); }},
        {"negative text count", [](ByteArray& a) { (void)a.readUTFBytes(-1); }},
        {"write at -2", [](ByteArray& a) { a.position = -2; a.writeInt(1); }},
        {"set_length past the byte limit", [](ByteArray& a) { a.set_length(kPastTheLimit); }},
        {"__resize past the byte limit", [](ByteArray& a) { a.__resize(kPastTheLimit); }},
        {"write at the byte limit", [](ByteArray& a) { a.position = kPastTheLimit - 1; a.writeByte(1); }},
        // After the lengths just past the limit: a miss there ends the test before these are asked.
        {"write past 2^31", [](ByteArray& a) { a.position = INT32_MAX - 1; a.writeInt(1); }},
        {"__resize to the largest length", [](ByteArray& a) { a.__resize(INT32_MAX); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto a = arrayOf({1, 2, 3}, 1);
        const int32_t capacity = a->__allocated;
        ASSERT_THROW(c.act(*a), heron::errors::RangeError);
        EXPECT_EQ(a->length, 3);
        EXPECT_EQ(a->__allocated, capacity);
        EXPECT_EQ(bytesOf(*a), (std::vector<uint8_t>{1, 2, 3}));
    }
}

TEST(ByteArray, AdoptionSharesStorageUntilGrowth) {
    EXPECT_EQ(ByteArray_Impl_::fromBytes(nullptr), nullptr);
    auto array = make<ByteArray>(2);
    EXPECT_EQ(ByteArray_Impl_::fromBytes(array), array);
    EXPECT_NE(ByteArray::fromBytes(array), array);

    auto source = wren::utils::Bytes::alloc(4);
    auto wrapped = ByteArray_Impl_::fromWrenBytes(source);
    EXPECT_EQ(wrapped->length, 4);
    EXPECT_EQ(wrapped->__allocated, 4);
    wrapped->writeByte(7);
    EXPECT_EQ(source->get(0), 7);
    source->set(1, 8);
    EXPECT_EQ(wrapped->readUnsignedByte(), 8);
    wrapped->position = 4;
    wrapped->writeByte(9);  // grows: the source no longer sees writes
    wrapped->position = 0;
    wrapped->writeByte(1);
    EXPECT_EQ(source->get(0), 7);
}

TEST(ByteArray, ReachedByName) {
    const runtime::ClassInfo* info = runtime::ClassInfo::forName("heron.utils.ByteArrayData");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->base()->name(), "wren.utils.Bytes");
    auto a = info->create(std::vector<runtime::Value>{runtime::Value(2)});
    runtime::Value v(a);
    EXPECT_EQ(v.field("__allocated"), runtime::Value(2));
    v.field("writeInt").call(std::vector<runtime::Value>{runtime::Value(5)});
    EXPECT_EQ(v.field("position"), runtime::Value(4));
    const runtime::ClassInfo* handle = runtime::ClassInfo::forName("heron.utils._ByteArray.ByteArray_Impl_");
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->getStatic("get_length").call(std::vector<runtime::Value>{v}), runtime::Value(4));
    EXPECT_EQ(handle->getStatic("toBytes").call(std::vector<runtime::Value>{v}).asObject(), a);
}

}  // namespace
