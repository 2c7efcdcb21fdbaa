#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "NativeEntryCall.h"
#include "TestBytes.h"
#include "native/gamepad/Devices.h"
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
        {"audio device that does not exist",
         [] { return nativeEntry<"so">("wren_alc_open_device")("no such audio device"); },
         "OpenAL could not open the audio device \"no such audio device\": "},
        {"audio source without a context", [] { return nativeEntry<"o">("wren_al_gen_source")(); },
         "no current audio context"},
        {"cairo surface of an unknown pixel format",
         [] { return nativeEntry<"diiiio">("wren_cairo_image_surface_create_for_data")(0.0, 99, 0, 0, 0); },
         "cairo could not make a surface of 0x0: "},
        {"cairo drawing without a surface", [] { return nativeEntry<"oo">("wren_cairo_create")(Value()); },
         "cairo cannot draw without a surface"},
        {"cairo font from no font", [] { return nativeEntry<"oio">("wren_cairo_ft_font_face_create")(Value(), 0); },
         "cairo could not use the font"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        runtime::native::clearFailure();
        EXPECT_TRUE(c.call().isNull());
        EXPECT_THAT(runtime::native::lastFailure(), ::testing::HasSubstr(c.reason));
    }
}

// A game controller that cannot be opened fails inside the event pump, where no caller waits for
// an answer: the reason goes to the sink the application layer installs.
TEST_F(FailureReason, AFailureNoCallerReceivesReachesTheSink) {
    static std::vector<std::string> reported;
    reported.clear();
    runtime::native::setFailureSink([](const std::string& reason) { reported.push_back(reason); });
    EXPECT_FALSE(native::gamepad::openController(4096).has_value());
    EXPECT_FALSE(native::gamepad::openJoystick(4096).has_value());
    runtime::native::setFailureSink(nullptr);
    ASSERT_EQ(reported.size(), 2u);
    EXPECT_THAT(reported[0], ::testing::StartsWith("Could not open game controller 4096: "));
    EXPECT_THAT(reported[1], ::testing::StartsWith("Could not open joystick 4096: "));
    EXPECT_EQ(runtime::native::lastFailure(), reported[1]);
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
