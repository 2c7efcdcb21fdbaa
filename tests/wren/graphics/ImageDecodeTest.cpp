#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "Eventually.h"
#include "ImageFixtures.h"
#include "TinyPng.h"
#include "runtime/NativeEntry.h"
#include "wren/_internal/backend/native/NativeCFFI.h"
#include "wren/app/FutureWork.h"
#include "wren/system/CFFI.h"
#include "wren/system/ThreadPool.h"

using namespace image_fixtures;
using testsupport::TinyPng;
using wren::utils::Bytes;

namespace {

Ref<Bytes> bytesOf(const std::vector<uint8_t>& v) {
    auto b = Bytes::alloc(static_cast<int32_t>(v.size()));
    for (size_t i = 0; i < v.size(); ++i) b->set(static_cast<int32_t>(i), v[i]);
    return b;
}
Ref<Bytes> bytesOf(std::string_view s) { return Bytes::ofString(s); }

}  // namespace

class ImageDecodeTest : public ::testing::Test {
protected:
    using NativeCFFI = wren::_internal::backend::native::NativeCFFI;
    void SetUp() override {
        for (const char* name : {"wren_image_load_bytes", "wren_image_load_file"}) {
            const auto* entry = runtime::native::findEntry(name);
            ASSERT_NE(entry, nullptr) << name;
            saved.emplace_back(name, NativeCFFI::getSlot_(name));
            NativeCFFI::setSlot_(name, entry->function);
        }
        wasEnabled = wren::system::CFFI::enabled;
    }
    void TearDown() override {
        wren::system::CFFI::enabled = wasEnabled;
        for (const auto& [name, fn] : saved) NativeCFFI::setSlot_(name, fn);
    }
    std::vector<std::pair<const char*, runtime::native::AnyFunction>> saved;
    bool wasEnabled = false;
};

TEST_F(ImageDecodeTest, FromBytes) {
    const auto png = TinyPng::make(2, 1, {0x11223344, 0xFF0000FF});
    auto image = Image::fromBytes(bytesOf(png));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, 2);
    EXPECT_EQ(image->height, 1);
    EXPECT_EQ(image->buffer->format, 0);
    EXPECT_FALSE(image->buffer->premultiplied);
    EXPECT_EQ(allBytes(*image), (std::vector<uint8_t>{0x11, 0x22, 0x33, 0x44, 0xFF, 0, 0, 0xFF}));
    EXPECT_EQ(static_cast<uint32_t>(image->getPixel32(1, 0)), 0xFF0000FFu);

    EXPECT_EQ(Image::fromBytes(bytesOf("not an image")), nullptr);

    Image target;
    Ref<Image> seen;
    EXPECT_TRUE(target.__fromBytes(bytesOf(png), [&](Ref<Image> loaded) { seen = loaded; }));
    EXPECT_EQ(seen.get(), &target);
    Image untouched(nullptr, 0, 0, 3, 3);
    const auto before = untouched.buffer;
    EXPECT_FALSE(untouched.__fromBytes(bytesOf("junk")));
    EXPECT_EQ(untouched.buffer, before);
}

TEST_F(ImageDecodeTest, FromFileFollowsTheNativeSwitch) {
    const auto path = std::filesystem::temp_directory_path() / ("quobbler-image-" + std::to_string(::getpid()) + ".png");
    const auto png = TinyPng::make(1, 2, {0x0000FFFF, 0x00FF0080});
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));

    wren::system::CFFI::enabled = false;
    EXPECT_EQ(Image::fromFile(path.string()), nullptr);
    wren::system::CFFI::enabled = true;
    auto image = Image::fromFile(path.string());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->height, 2);
    EXPECT_EQ(static_cast<uint32_t>(image->getPixel32(0, 1)), 0x00FF0080u);
    EXPECT_EQ(Image::fromFile((path.string() + ".missing")), nullptr);
    std::filesystem::remove(path);
}

TEST_F(ImageDecodeTest, LoadFromBytesDecodesACopyOnAWorker) {
    auto bytes = bytesOf(TinyPng::make(1, 1, {0x10203040}));
    auto future = Image::loadFromBytes(bytes);
    // The caller may reuse its buffer at once: the worker decodes its own copy.
    for (int32_t i = 0; i < bytes->length; ++i) bytes->set(i, 0);
    // Settling happens in the pool's update step on this thread; pump it until the job reports.
    testsupport::eventually([&] { return future->isComplete || future->isError; },
                            [] {
                                if (wren::app::FutureWork::threadPool) wren::app::FutureWork::threadPool->__update(0);
                            });
    ASSERT_TRUE(future->isComplete) << future->error.toString();
    auto image = future->value.as<Image>();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(static_cast<uint32_t>(image->getPixel32(0, 0)), 0x10203040u);

    auto none = Image::loadFromBytes(nullptr);
    EXPECT_TRUE(none->isComplete);
    EXPECT_TRUE(none->value.isNull());
}
