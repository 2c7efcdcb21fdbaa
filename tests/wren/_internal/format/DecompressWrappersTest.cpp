#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "runtime/ClassInfo.h"
#include "runtime/NativeEntry.h"
#include "wren/_internal/backend/native/NativeCFFI.h"
#include "wren/_internal/format/Deflate.h"
#include "wren/_internal/format/GZip.h"
#include "wren/_internal/format/LZMA.h"
#include "wren/_internal/format/Zlib.h"
#include "wren/utils/Bytes.h"

namespace {

using runtime::Ref;
using runtime::Value;
using wren::_internal::backend::native::NativeCFFI;
using wren::utils::Bytes;

struct Wrapper {
    const char* className;
    const char* entry;
    Ref<Bytes> (*decompress)(const Ref<Bytes>&);
    std::vector<uint8_t> abc;  // "abc" in the wrapper's format
};

const Wrapper kWrappers[] = {
    {"wren._internal.format.Zlib", "wren_zlib_decompress", &wren::_internal::format::Zlib::decompress,
     {0x78, 0x9c, 0x4b, 0x4c, 0x4a, 0x06, 0x00, 0x02, 0x4d, 0x01, 0x27}},
    {"wren._internal.format.GZip", "wren_gzip_decompress", &wren::_internal::format::GZip::decompress,
     {0x1f, 0x8b, 0x08, 0, 0, 0, 0, 0, 0x02, 0x03, 0x4b, 0x4c, 0x4a, 0x06, 0x00, 0xc2, 0x41, 0x24, 0x35, 3, 0, 0, 0}},
    {"wren._internal.format.Deflate", "wren_deflate_decompress", &wren::_internal::format::Deflate::decompress,
     {0x4b, 0x4c, 0x4a, 0x06, 0x00}},
    {"wren._internal.format.LZMA", "wren_lzma_decompress", &wren::_internal::format::LZMA::decompress,
     {0x5d, 0, 0, 0x80, 0, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x00, 0x30, 0x98, 0x88, 0xa4, 0x4a, 0x8e,
      0x9f, 0xff, 0xf6, 0x63, 0x80, 0x00}},
};

// What the fake entry saw and what it answers.
struct FakeCall {
    Value input, output;
    int answer = 0;  // 0 the output store, 1 a value that is not a byte store, 2 null
};
FakeCall fake;

Value fakeEntry(const Value& input, const Value& output) {
    fake.input = input;
    fake.output = output;
    if (fake.answer == 0) return output;
    if (fake.answer == 1) return Value("not bytes");
    return {};
}

Ref<Bytes> bytesOf(const std::vector<uint8_t>& data) {
    auto b = Bytes::alloc(static_cast<int32_t>(data.size()));
    for (size_t i = 0; i < data.size(); ++i) b->set(static_cast<int32_t>(i), data[i]);
    return b;
}

}  // namespace

class DecompressWrappersTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const auto& w : kWrappers) saved_[w.entry] = NativeCFFI::getSlot_(w.entry);
    }
    void TearDown() override {
        for (const auto& [name, fn] : saved_) NativeCFFI::setSlot_(name, fn);
        fake = {};
    }

private:
    std::map<std::string, runtime::native::AnyFunction> saved_;
};

TEST_F(DecompressWrappersTest, EachClassHandsItsEntryTheBytesAndANewEmptyStore) {
    for (const auto& w : kWrappers) {
        NativeCFFI::setSlot_(w.entry, reinterpret_cast<runtime::native::AnyFunction>(&fakeEntry));
        auto input = bytesOf({1, 2, 3});
        fake.answer = 0;
        Ref<Bytes> result = w.decompress(input);
        EXPECT_EQ(fake.input.asObject(), Ref<runtime::Object>(input)) << w.className;
        auto output = fake.output.as<Bytes>();
        ASSERT_TRUE(output) << w.className;
        EXPECT_EQ(output->length, 0);
        EXPECT_EQ(result.get(), output.get()) << "the entry's byte store is the result";

        fake.answer = 1;
        EXPECT_FALSE(w.decompress(input)) << w.className << ": an answer that is not a byte store is failure";
        fake.answer = 2;
        EXPECT_FALSE(w.decompress(input)) << w.className;

        // By name: the class is registered and its static takes one argument, a non-store as null.
        const auto* info = runtime::ClassInfo::forName(w.className);
        ASSERT_NE(info, nullptr) << w.className;
        EXPECT_TRUE(info->createEmpty());
        fake.answer = 0;
        std::vector<Value> args = {Value("text")};
        Value byName = Value(info).field("decompress").call(args);
        EXPECT_TRUE(fake.input.isNull()) << w.className;
        EXPECT_TRUE(byName.as<Bytes>()) << w.className;
    }
}

TEST_F(DecompressWrappersTest, AbcComesBackThroughTheNativeLayer) {
    for (const auto& w : kWrappers) {
        NativeCFFI::setSlot_(w.entry, runtime::native::findEntry(w.entry)->function);
        Ref<Bytes> result = w.decompress(bytesOf(w.abc));
        ASSERT_TRUE(result) << w.className;
        ASSERT_EQ(result->length, 3) << w.className;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(result->getData()), 3), "abc") << w.className;
        // A stream of another format fails as null.
        EXPECT_FALSE(w.decompress(bytesOf({0x00, 0x01, 0x02, 0x03}))) << w.className;
    }
}
