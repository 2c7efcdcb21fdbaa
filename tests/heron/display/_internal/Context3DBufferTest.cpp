#include "heron/display/_internal/Context3DBuffer.h"

#include <gtest/gtest.h>

#include "../../../support/GLContextFixture.h"

using heron::display::_internal::Context3DBuffer;
using heron::display::_internal::Context3DElementType;

class Context3DBufferTest : public testsupport::GLContextFixture {};

TEST_F(Context3DBufferTest, StoresGrowExactlyAndNeverShrink) {
    Context3DBuffer store(context.get(), Context3DElementType::QUADS, 2, 4);
    ASSERT_EQ(store.vertexBufferData->length, 32);
    for (int32_t i = 0; i < 32; ++i) store.floats()[i] = static_cast<float>(i);
    store.resize(3);
    EXPECT_EQ(store.vertexBufferData->length, 48) << "no doubling";
    EXPECT_EQ(store.floats()[31], 31.0f);
    store.resize(1);
    EXPECT_EQ(store.elementCount, 1);
    EXPECT_EQ(store.vertexBufferData->length, 48);

    Context3DBuffer triangles(context.get(), Context3DElementType::TRIANGLES, 2, 5);
    EXPECT_EQ(triangles.vertexBufferData->length, 30);
}

TEST_F(Context3DBufferTest, TheGpuBufferIsRemadeOnlyOnGrowthOrANewLayout) {
    Context3DBuffer store(context.get(), Context3DElementType::QUADS, 2, 4);
    store.flushVertexBufferData();
    const auto* first = store.vertexBuffer.get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(store.vertexCount, 32) << "floats, not vertices";
    store.resize(1);
    store.flushVertexBufferData();
    EXPECT_EQ(store.vertexBuffer.get(), first);

    store.resize(1, 8);
    EXPECT_EQ(store.vertexBuffer, nullptr);
    EXPECT_EQ(store.vertexCount, 0);
    store.flushVertexBufferData();
    EXPECT_NE(store.vertexBuffer, nullptr) << "a new layout gets a fresh buffer without growing";
}
