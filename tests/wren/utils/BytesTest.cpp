#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "runtime/Exception.h"
#include "runtime/Limits.h"
#include "runtime/Object.h"
#include "runtime/Value.h"
#include "wren/utils/ArrayBufferView.h"
#include "wren/utils/Bytes.h"

using namespace wren::utils;
using runtime::make;
using runtime::Ref;

TEST(Bytes, AllocWrapAndShare) {
    auto a = Bytes::alloc(4);
    EXPECT_EQ(a->length, 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(a->get(i), 0);
    auto none = Bytes::alloc(0);
    EXPECT_EQ(none->length, 0);
    EXPECT_EQ(none->getData(), nullptr);

    EXPECT_FALSE(Bytes::fromBytes(nullptr));
    auto b = Bytes::fromBytes(a);
    EXPECT_NE(b.get(), a.get());
    b->set(2, 0x1FF);
    EXPECT_EQ(a->get(2), 0xFF);

    auto storage = make<BytesData>(std::vector<uint8_t>{1, 2, 3});
    auto w = Bytes::_new(2, storage);
    EXPECT_EQ(w->length, 2);
    EXPECT_EQ(w->getData(), storage->data.data());
    // A length beyond the storage would hand out memory the buffer does not hold.
    EXPECT_THROW((void)Bytes::_new(4, storage), OutsideBounds);
    EXPECT_THROW((void)Bytes::_new(-1, storage), OutsideBounds);
}

TEST(Bytes, OfStringCountsBytes) {
    auto s = Bytes::ofString("h\xC3\xA9llo \xE2\x82\xAC");  // "héllo €"
    EXPECT_EQ(s->length, 10);
    EXPECT_EQ(s->get(1), 0xC3);
    EXPECT_EQ(s->get(7), 0xE2);
}

TEST(Bytes, BlitBounds) {
    auto src = Bytes::ofString("abcdef");
    struct Case {
        int32_t pos, srcpos, len;
        bool ok;
    };
    const Case cases[] = {
        {0, 0, 4, true}, {0, 2, 4, true}, {0, 3, 4, false}, {1, 0, 4, false},
        {-1, 0, 1, false}, {0, -1, 1, false}, {0, 0, -1, false}, {4, 6, 0, true},
    };
    for (const auto& c : cases) {
        auto dest = Bytes::alloc(4);
        SCOPED_TRACE(testing::Message() << c.pos << "," << c.srcpos << "," << c.len);
        if (c.ok) {
            dest->blit(c.pos, src, c.srcpos, c.len);
            for (int i = 0; i < c.len; ++i) EXPECT_EQ(dest->get(c.pos + i), src->get(c.srcpos + i));
        } else {
            EXPECT_THROW(dest->blit(c.pos, src, c.srcpos, c.len), OutsideBounds);
            for (int i = 0; i < 4; ++i) EXPECT_EQ(dest->get(i), 0);
        }
    }
    // Overlapping copy inside one buffer.
    auto same = Bytes::ofString("abcdef");
    same->blit(1, same, 0, 5);
    EXPECT_EQ(same->get(1), 'a');
    EXPECT_EQ(same->get(5), 'e');

    EXPECT_THROW((void)src->get(6), OutsideBounds);
    EXPECT_THROW(src->set(-1, 0), OutsideBounds);
}

// Every store sized by a length a caller gives (bytes, a typed array of any element size) meets
// the byte limit: past it the runtime's error, before anything is allocated. The lengths just past
// the limit come first and a miss ends the test, so that without the limit it fails having
// allocated no more than the limit allows.
TEST(Bytes, StoresPastTheByteLimitAreRefused) {
    constexpr auto limit = runtime::limits::MaxBytes;
    const struct {
        const char* name;
        std::function<void()> make;
    } cases[] = {
        {"bytes", [] { (void)Bytes::alloc(static_cast<int32_t>(limit + 1)); }},
        {"bytes of a typed array", [] { (void)ArrayBufferView::_new(static_cast<int32_t>(limit + 1), ArrayBufferView::UInt8); }},
        {"floats of a typed array", [] { (void)ArrayBufferView::_new(static_cast<int32_t>(limit / 8 + 1), ArrayBufferView::Float64); }},
        {"bytes of the largest length", [] { (void)Bytes::alloc(INT32_MAX); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_THROW(c.make(), runtime::Exception);
    }
    EXPECT_EQ(ArrayBufferView::_new(static_cast<int32_t>(limit / 8), ArrayBufferView::UInt8)->byteLength, limit / 8);
}

// A buffer's length and storage are kept in step by the buffer, and every view over it trusts
// that: neither is written by name, whatever the value, and the view keeps reading its elements.
TEST(Bytes, LengthAndStorageAreNotWrittenByName) {
    const Ref<Float32Array> view = make<Float32Array>(20);
    view->data()[19] = 2.5f;
    const runtime::Value buffer = runtime::Value(view).field("buffer");
    ASSERT_FALSE(buffer.isNull());
    const Ref<BytesData> storage = view->buffer->b;
    const struct {
        const char* field;
        runtime::Value value;
    } writes[] = {
        {"b", runtime::Value()},
        {"b", runtime::Value(make<runtime::Object>())},
        {"b", runtime::Value(make<BytesData>(size_t{4}))},
        {"length", runtime::Value(1 << 20)},
        {"length", runtime::Value(0)},
        {"length", runtime::Value(-1)},
    };
    for (const auto& w : writes) {
        SCOPED_TRACE(std::string(w.field) + " = " + w.value.toString());
        EXPECT_THROW(buffer.setField(w.field, w.value), runtime::Exception);
        EXPECT_EQ(view->buffer->b.get(), storage.get());
        EXPECT_EQ(view->buffer->length, 80);
        EXPECT_EQ(view->data()[19], 2.5f);
    }
    EXPECT_EQ(buffer.field("length").toInt32(), 80);
    EXPECT_FALSE(buffer.field("b").isNull());
}
