#include <gtest/gtest.h>

#include "wren/utils/BytePointer.h"
#include "wren/utils/CompressionAlgorithm.h"
#include "wren/utils/DataPointer.h"
#include "runtime/NativeEntry.h"

using namespace wren::utils;
using runtime::make;
using runtime::Ref;

TEST(DataPointer, Conversions) {
    auto buffer = Bytes::alloc(32);
    auto whole = make<UInt8Array>(buffer);
    auto tail = whole->subarray(8);
    const DataPointer base = DataPointer::fromArrayBuffer(buffer);
    EXPECT_EQ(base.data(), buffer->getData());
    EXPECT_EQ(base.byteLength(), 32);
    EXPECT_EQ(DataPointer::fromBytes(buffer), base);

    const DataPointer view = DataPointer::fromArrayBufferView(tail);
    EXPECT_EQ(view.toFloat(), base.toFloat() + 8);
    EXPECT_EQ(view.data(), buffer->getData() + 8);
    EXPECT_EQ(view.byteLength(), 24);

    // Nulls and views without a buffer are 0.
    EXPECT_EQ(DataPointer::fromArrayBufferView(nullptr).toFloat(), 0);
    EXPECT_EQ(DataPointer::fromArrayBufferView(ArrayBufferView::_new(0, 8)).toFloat(), 0);
    EXPECT_EQ(DataPointer::fromArrayBuffer(nullptr).toFloat(), 0);
    EXPECT_EQ(DataPointer::fromBytesPointer(BytePointer()).toFloat(), 0);
    EXPECT_EQ(DataPointer::fromBytesPointer(BytePointer(nullptr, 4)).toFloat(), 0);
    EXPECT_EQ(DataPointer().data(), nullptr);

    // Plain numbers are carried unchanged and are not memory.
    EXPECT_EQ(DataPointer::fromInt(64).toFloat(), 64);
    EXPECT_EQ(DataPointer::_new(12.5).toFloat(), 12.5);
    EXPECT_FALSE(DataPointer::fromInt(64).isMemory());
    EXPECT_EQ(DataPointer::fromInt(64).data(), nullptr);
}

TEST(DataPointer, EmptyBufferStillHasAnAddress) {
    auto empty = Bytes::alloc(0);
    const DataPointer p = DataPointer::fromArrayBuffer(empty);
    EXPECT_NE(p.toFloat(), 0);
    EXPECT_EQ(empty->length, 0);
    EXPECT_EQ(p.byteLength(), 0);
}

TEST(DataPointer, OffsetsOutsideTheBufferGiveNoMemory) {
    auto buffer = Bytes::alloc(16);
    BytePointer far(buffer, 40);
    const DataPointer p = DataPointer::fromBytesPointer(far);
    EXPECT_EQ(p.toFloat(), DataPointer::fromArrayBuffer(buffer).toFloat() + 40);  // the address as asked
    EXPECT_EQ(p.data(), nullptr);                                                   // but no memory to touch
    EXPECT_EQ(p.byteLength(), 0);
    BytePointer near(buffer, 10);
    EXPECT_EQ(DataPointer::fromBytesPointer(near).byteLength(), 6);
}

TEST(BytePointer, Set) {
    auto a = Bytes::alloc(8), b = Bytes::alloc(8);
    auto view = make<UInt8Array>(a)->subarray(2);
    struct Case {
        const char* name;
        Ref<Bytes> bytes;
        Ref<ArrayBufferView> view;
        Ref<Bytes> buffer;
        std::optional<int32_t> offset;
        Bytes* expectBytes;
        int32_t expectOffset;
    };
    const Case cases[] = {
        {"view and offset", nullptr, view, nullptr, 4, a.get(), 6},
        {"view only", nullptr, view, nullptr, std::nullopt, a.get(), 2},
        {"buffer beats view", nullptr, view, b, 1, b.get(), 1},
        {"buffer beats bytes", a, nullptr, b, std::nullopt, b.get(), 0},
        {"bytes beat view", a, view, nullptr, 3, a.get(), 3},
        {"neither clears", nullptr, nullptr, nullptr, 5, nullptr, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BytePointer p(b, 7);
        BytePointer::set(p, c.bytes, c.view, c.buffer, c.offset);
        EXPECT_EQ(p->bytes.get(), c.expectBytes);
        EXPECT_EQ(p->offset, c.expectOffset);
    }
    BytePointer empty;
    BytePointer::set(empty, a, nullptr, nullptr, 2);
    ASSERT_FALSE(empty.isNull());
    EXPECT_EQ(empty->bytes.get(), a.get());
    // Copies share one record.
    BytePointer copy = empty;
    BytePointer::set(copy, b);
    EXPECT_EQ(empty->bytes.get(), b.get());
}

TEST(CompressionAlgorithm, NamesAndIndexes) {
    EXPECT_EQ(static_cast<int>(CompressionAlgorithm::DEFLATE), 0);
    EXPECT_EQ(static_cast<int>(CompressionAlgorithm::ZLIB), 3);
    EXPECT_EQ(toString(CompressionAlgorithm::GZIP), "CompressionAlgorithm.GZIP");
    EXPECT_EQ(compressionAlgorithmByName("LZMA"), CompressionAlgorithm::LZMA);
    EXPECT_FALSE(compressionAlgorithmByName("lzma"));
}

TEST(DataPointer, AddressesAreRecordedForNativeEntries) {
    double address = 0;
    {
        auto buffer = Bytes::alloc(32);
        const DataPointer p = DataPointer::fromArrayBufferView(make<UInt8Array>(buffer)->subarray(8));
        address = p.toFloat();
        EXPECT_EQ(runtime::native::bytesAvailableAt(address), 24u);
        EXPECT_EQ(runtime::native::bytesAvailableAt(DataPointer::fromArrayBuffer(buffer).toFloat()), 32u);
    }
    // The pointer and its buffer are gone: the block is no longer there to touch.
    EXPECT_EQ(runtime::native::bytesAvailableAt(address), 0u);
}

TEST(ByteBlock, BuffersAndViewsCrossAsBlocks) {
    auto bytes = Bytes::ofString("abcdef");
    auto shared = Bytes::fromBytes(bytes);
    runtime::native::ByteBlock* block = runtime::native::byteBlockOf(runtime::Value(bytes));
    ASSERT_TRUE(block);
    EXPECT_EQ(block->blockLength(), 6u);
    EXPECT_EQ(block->blockData()[2], 'c');
    block->blockAssign({1, 2, 3});
    EXPECT_EQ(bytes->length, 3);
    EXPECT_EQ(bytes->get(2), 3);
    EXPECT_EQ(shared->get(2), 'c');  // the buffer that shared the old storage keeps its bytes

    auto view = make<UInt16Array>(Bytes::alloc(8))->subarray(1, 3);
    runtime::native::ByteBlock* v = runtime::native::byteBlockOf(runtime::Value(view));
    ASSERT_TRUE(v);
    EXPECT_EQ(v->blockLength(), 4u);
    EXPECT_EQ(v->blockData(), view->buffer->getData() + 2);
    v->blockAssign({1, 0, 2, 0, 3});  // two whole elements and a stray byte
    EXPECT_EQ(view->length, 2);
    EXPECT_EQ(view->byteOffset, 0);
    EXPECT_EQ(view->get(1), 2);
}
