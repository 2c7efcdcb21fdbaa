#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "wren/utils/ArrayBufferIO.h"
#include "wren/utils/ArrayBufferView.h"
#include "runtime/ClassInfo.h"

using namespace wren::utils;
using runtime::make;
using runtime::Ref;

namespace {

template <class F>
std::string thrownText(F&& f) {
    try {
        f();
    } catch (const runtime::Exception& e) {
        return e.toString();
    }
    return "<nothing thrown>";
}

}  // namespace

TEST(TypedArray, CountConstruction) {
    struct Case {
        std::optional<int32_t> elements;
        int32_t type;
        bool hasBuffer;
        int32_t length, byteLength, bytesPerElement;
    };
    const Case cases[] = {
        {0, 8, false, 0, 0, 4},         // no count means no buffer at all
        {std::nullopt, 8, false, 0, 0, 4},
        {-5, 8, true, 0, 0, 4},         // negative: present but empty buffer
        {3, 6, true, 3, 6, 2},
        {2, 9, true, 2, 16, 8},
        {4, 0, true, 4, 4, 1},          // the plain buffer kind
        {4, 42, true, 4, 4, 1},         // unknown codes count as bytes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "elements " << c.elements.value_or(-999) << " type " << c.type);
        auto v = ArrayBufferView::_new(c.elements, c.type);
        EXPECT_EQ(static_cast<bool>(v->buffer), c.hasBuffer);
        EXPECT_EQ(v->length, c.length);
        EXPECT_EQ(v->byteLength, c.byteLength);
        EXPECT_EQ(v->bytesPerElement, c.bytesPerElement);
        EXPECT_EQ(v->type, c.type);
        if (v->buffer) {
            EXPECT_EQ(v->buffer->length, c.byteLength);
        }
    }
    // The kind made by _new casts to its class and its elements start at zero.
    EXPECT_EQ(make<Float32Array>(16)->length, 16);
    auto u16 = runtime::cast<UInt16Array>(ArrayBufferView::_new(3, 6));
    ASSERT_TRUE(u16);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(u16->get(i), 0);
}

TEST(TypedArray, ConstructorErrors) {
    EXPECT_EQ(thrownText([] { (void)make<Float32Array>(std::optional<int32_t>()); }),
              "Invalid constructor arguments for Float32Array");
    EXPECT_EQ(thrownText([] { (void)make<UInt8Array>(Ref<Bytes>()); }), "Invalid constructor arguments for UInt8Array");
    EXPECT_EQ(thrownText([] { (void)make<UInt16Array>(Ref<Bytes>()); }), "Invalid constructor arguments for UInt16Array");
    EXPECT_EQ(thrownText([] { (void)make<Int16Array>(Ref<Bytes>()); }), "Invalid constructor arguments for Int16Array");
    EXPECT_EQ(thrownText([] { (void)make<UInt32Array>(std::optional<int32_t>()); }),
              "Invalid constructor arguments for UInt32Array");
}

TEST(TypedArray, BufferFormSharesAndChecksLength) {
    auto six = Bytes::alloc(6);
    try {
        (void)make<Float32Array>(six);
        FAIL() << "expected RangeError";
    } catch (const TAError& e) {
        EXPECT_EQ(e.kind(), TAError::RangeError);
        EXPECT_EQ(e.toString(), "TAError.RangeError");
    }
    auto u16 = make<UInt16Array>(six);
    EXPECT_EQ(u16->length, 3);
    EXPECT_EQ(u16->byteLength, 6);
    EXPECT_EQ(u16->buffer.get(), six.get());

    // Byte order: two views over one two-byte buffer.
    auto two = Bytes::alloc(2);
    auto bytes = make<UInt8Array>(two);
    auto words = make<UInt16Array>(two);
    bytes->set(0, 0xAA);
    bytes->set(1, 0xBB);
    EXPECT_EQ(words->get(0) & 0xFF, 0xAA);
    EXPECT_EQ(words->get(0) >> 8, 0xBB);
}

TEST(TypedArray, CopyFromArrayConversions) {
    const std::vector<double> input = {-3, 300, 12.7};
    struct Case {
        int32_t type;
        std::vector<double> expected;
    };
    const Case cases[] = {
        {ArrayBufferView::UInt8Clamped, {0, 255, 12}},
        {ArrayBufferView::UInt8, {253, 44, 12}},
        {ArrayBufferView::Int8, {-3, 44, 12}},
        {ArrayBufferView::Int16, {-3, 300, 12}},
        {ArrayBufferView::UInt16, {65533, 300, 12}},
        {ArrayBufferView::Int32, {-3, 300, 12}},
        {ArrayBufferView::UInt32, {4294967293.0, 300, 12}},
        {ArrayBufferView::Float32, {-3, 300, static_cast<double>(12.7f)}},
        {ArrayBufferView::Float64, {-3, 300, 12.7}},
    };
    auto read = [](const Ref<ArrayBufferView>& v, int i) -> double {
        switch (v->type) {
            case 1: return runtime::cast<Int8Array>(v)->get(i);
            case 2: return runtime::cast<Int16Array>(v)->get(i);
            case 3: return runtime::cast<Int32Array>(v)->get(i);
            case 4: return runtime::cast<UInt8Array>(v)->get(i);
            case 5: return runtime::cast<UInt8ClampedArray>(v)->get(i);
            case 6: return runtime::cast<UInt16Array>(v)->get(i);
            case 7: return runtime::cast<UInt32Array>(v)->get(i);
            case 8: return runtime::cast<Float32Array>(v)->get(i);
            default: return runtime::cast<Float64Array>(v)->get(i);
        }
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ArrayBufferView::kindName(c.type));
        auto v = ArrayBufferView::_new(3, c.type);
        v->copyFromArray(input);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(read(v, i), c.expected[i]) << "element " << i;
    }
}

TEST(TypedArray, CopyFromArrayOffsetAndRange) {
    auto f = make<Float32Array>(std::optional<int32_t>(4));
    f->set(0, 7);
    f->set(1, 8);
    f->copyFromArray(std::vector<double>{1.5, 2.5}, 2);
    EXPECT_EQ(f->get(0), 7);
    EXPECT_EQ(f->get(1), 8);
    EXPECT_EQ(f->get(2), 1.5);
    EXPECT_EQ(f->get(3), 2.5);

    // A range past the view is refused before anything is written.
    EXPECT_THROW(f->copyFromArray(std::vector<double>{9, 9, 9}, 2), TAError);
    EXPECT_EQ(f->get(2), 1.5);
    EXPECT_THROW(f->copyFromArray(std::vector<double>{9}, -1), TAError);

    auto plain = ArrayBufferView::_new(4, 0);
    EXPECT_EQ(thrownText([&] { plain->copyFromArray(std::vector<double>{1}); }),
              "copyFromArray on a base type ArrayBuffer");
    // Codes above the last kind write nothing.
    auto odd = ArrayBufferView::_new(2, 12);
    odd->copyFromArray(std::vector<double>{5, 6});
    EXPECT_EQ(odd->buffer->get(0), 0);

    // A view that starts inside its buffer is written from its own first element.
    auto whole = make<UInt8Array>(std::optional<int32_t>(6));
    auto tail = whole->subarray(2);
    tail->copyFromArray(std::vector<double>{1, 2});
    EXPECT_EQ(whole->get(0), 0);
    EXPECT_EQ(whole->get(2), 1);
    EXPECT_EQ(whole->get(3), 2);
}

TEST(TypedArray, ArrayFormAndGrowWithSet) {
    auto small = make<Float32Array>(std::vector<double>{1, 2, 3, 0.1});
    EXPECT_EQ(small->length, 4);
    EXPECT_EQ(small->byteOffset, 0);
    EXPECT_EQ(small->get(3), static_cast<double>(0.1f));

    auto big = make<Float32Array>(std::optional<int32_t>(8));
    big->set(small);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(big->get(i), small->get(i));
    for (int i = 4; i < 8; ++i) EXPECT_EQ(big->get(i), 0);

    EXPECT_EQ(thrownText([&] { big->set(Ref<ArrayBufferView>()); }),
              "Invalid .set call. either view, or array must be not-null.");
    // A source larger than the target copies nothing.
    EXPECT_THROW(small->set(big), OutsideBounds);
    EXPECT_EQ(small->get(0), 1);
}

TEST(TypedArray, CheckedAccessAndSubarray) {
    auto a = make<Int16Array>(std::optional<int32_t>(4));
    for (int32_t bad : {-1, 4, 1 << 30}) {
        EXPECT_THROW((void)a->get(bad), TAError) << bad;
        EXPECT_THROW(a->set(bad, 1), TAError) << bad;
    }
    a->set(0, 0x12345);  // keeps the low 16 bits, signed
    EXPECT_EQ(a->get(0), 0x2345);
    a->set(1, 0xFFFF);
    EXPECT_EQ(a->get(1), -1);

    struct Case {
        int32_t begin;
        std::optional<int32_t> end;
        int32_t first, length;
    };
    const Case cases[] = {{1, 3, 1, 2}, {-2, std::nullopt, 2, 2}, {3, 1, 3, 0}, {-10, 99, 0, 4}};
    for (const auto& c : cases) {
        auto s = a->subarray(c.begin, c.end);
        EXPECT_EQ(s->length, c.length);
        EXPECT_EQ(s->byteOffset, c.first * 2);
        EXPECT_EQ(s->buffer.get(), a->buffer.get());
    }
    auto s = a->subarray(1, 3);
    s->set(0, 77);
    EXPECT_EQ(a->get(1), 77);
    EXPECT_THROW((void)s->get(2), TAError);

    // Range checks for hot loops also look at the storage behind the view.
    EXPECT_NO_THROW(a->checkRange(0, 4));
    EXPECT_THROW(a->checkRange(1, 4), TAError);
    EXPECT_THROW(a->checkRange(-1, 1), TAError);
    auto empty = ArrayBufferView::_new(0, 8);
    EXPECT_NO_THROW(empty->checkRange(0, 0));
    EXPECT_THROW(empty->checkRange(0, 1), TAError);
    auto lying = make<Float32Array>(std::optional<int32_t>(2));
    lying->length = 100;  // a damaged view must still not reach past its storage
    EXPECT_THROW(lying->checkRange(0, 100), TAError);
}

TEST(TypedArray, SetInt16) {
    auto b = Bytes::alloc(4);
    ArrayBufferIO::setInt16(b, 1, 0x1ABCD);
    EXPECT_EQ(b->get(1), 0xCD);
    EXPECT_EQ(b->get(2), 0xAB);
    EXPECT_THROW(ArrayBufferIO::setInt16(b, 3, 1), OutsideBounds);
    EXPECT_THROW(ArrayBufferIO::setInt16(b, -1, 1), OutsideBounds);

    const runtime::ClassInfo* io = runtime::ClassInfo::forName("wren.utils.ArrayBufferIO");
    ASSERT_TRUE(io);
    const runtime::Value args[] = {runtime::Value(b), 2, 0x1234};
    io->getStatic("setInt16").call(args);
    EXPECT_EQ(b->get(2), 0x34);
    EXPECT_EQ(b->get(3), 0x12);
}
