#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "NativeEntryCall.h"
#include "TestBytes.h"
#include "runtime/NativeEntry.h"

namespace {

using runtime::Value;
using testsupport::bytesValue;
using testsupport::nativeEntry;

}  // namespace

// A fresh record for each case, so a reason left by an earlier call cannot pass for a new one.
class FailureReason : public ::testing::Test {
protected:
    void SetUp() override { runtime::native::clearFailure(); }
    void TearDown() override { runtime::native::clearFailure(); }
};

TEST_F(FailureReason, EachFailureAUserCanMeetSaysWhy) {
    const std::vector<uint8_t> junk{'n', 'o', 't', ' ', 'a', 'n', 'y', 't', 'h', 'i', 'n', 'g'};
    const std::vector<uint8_t> cutPng{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13};
    struct Case {
        const char* what;
        std::function<Value()> call;
        const char* reason;
    };
    const Case cases[] = {
        {"window of negative size",
         [] {
             Value app = nativeEntry<"o">("wren_application_create")();
             return nativeEntry<"oiiiso">("wren_window_create")(app, -1, 10, 0, "t");
         },
         "the size is negative"},
        {"window without an application",
         [] { return nativeEntry<"oiiiso">("wren_window_create")(Value(), 10, 10, 0, "t"); },
         "not a native application"},
        {"missing file", [] { return nativeEntry<"soo">("wren_bytes_read_file")("/nonexistent/q.bin", bytesValue({})); },
         "cannot open /nonexistent/q.bin: No such file or directory"},
        {"image of unknown kind",
         [&] { return nativeEntry<"ooo">("wren_image_load_bytes")(bytesValue(junk), Value::object()); },
         "neither PNG nor JPEG"},
        {"image cut short", [&] { return nativeEntry<"ooo">("wren_image_load_bytes")(bytesValue(cutPng), Value::object()); },
         "PNG: "},
        {"image file missing",
         [] { return nativeEntry<"ooo">("wren_image_load_file")(Value("/nonexistent/q.png"), Value::object()); },
         "cannot open /nonexistent/q.png"},
        {"sound of unknown kind",
         [&] { return nativeEntry<"ooo">("wren_audio_load_bytes")(bytesValue(junk), Value::object()); },
         "not a RIFF WAVE or Ogg Vorbis sound"},
        {"font that is no font", [&] { return nativeEntry<"oo">("wren_font_load_bytes")(bytesValue(junk)); },
         "FreeType could not open the font"},
        {"zlib stream that is none",
         [&] { return nativeEntry<"ooo">("wren_zlib_decompress")(bytesValue(junk), bytesValue({})); }, "zlib: "},
        {"xz stream that is none",
         [&] { return nativeEntry<"ooo">("wren_lzma_decompress")(bytesValue(junk), bytesValue({})); },
         "not in the xz or lzma format"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        runtime::native::clearFailure();
        EXPECT_TRUE(c.call().isNull());
        EXPECT_THAT(runtime::native::lastFailure(), ::testing::HasSubstr(c.reason));
    }
}

TEST_F(FailureReason, EachThreadKeepsItsOwn) {
    runtime::native::setFailure("main thread's");
    std::string seen = "unset";
    std::thread([&] {
        seen = runtime::native::failureReason();
        runtime::native::setFailure("worker's");
    }).join();
    EXPECT_EQ(seen, "unknown reason");
    EXPECT_EQ(runtime::native::lastFailure(), "main thread's");
}
