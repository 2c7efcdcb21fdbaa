#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "runtime/NativeEntry.h"
#include "wren/_internal/backend/native/NativeCFFI.h"
#include "wren/_internal/backend/native/PrimitiveLoader.h"
#include "wren/system/CFFI.h"
#include "wren/system/System.h"

namespace {

using runtime::native::AnyFunction;
using runtime::native::Entry;
using wren::_internal::backend::native::NativeCFFI;
using wren::_internal::backend::native::PrimitiveLoader;

void fakeEntryPoint() {}

// A registry that answers every table entry: the native layer's own registration when there is
// one, otherwise a made-up entry with the table's signature (or the one given in `signatures`).
class FakeRegistry {
public:
    explicit FakeRegistry(std::map<std::string, std::string> signatures = {}, std::set<std::string> absent = {}) {
        for (const auto& slot : NativeCFFI::slots_()) {
            std::string name = slot.name;
            if (absent.count(name)) continue;
            auto sig = signatures.count(name) ? signatures[name] : std::string(slot.signature);
            const Entry* real = runtime::native::findEntry(name);
            entries_[name + "__prime"] =
                real && !signatures.count(name) ? *real : Entry{name, sig, &fakeEntryPoint};
        }
    }
    PrimitiveLoader::RegistryLookup lookup() {
        return [this](std::string_view exportName) -> const Entry* {
            auto it = entries_.find(std::string(exportName));
            return it == entries_.end() ? nullptr : &it->second;
        };
    }

private:
    std::map<std::string, Entry> entries_;
};

const std::string kNoLibraryDir = "/nonexistent-quobbler-folder";

size_t countOf(const std::string& text, const std::string& needle) {
    size_t n = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
    return n;
}

}  // namespace

class NativeCFFITest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const auto& slot : NativeCFFI::slots_()) saved_[slot.name] = NativeCFFI::getSlot_(slot.name);
    }
    void TearDown() override {
        for (const auto& [name, fn] : saved_) NativeCFFI::setSlot_(name, fn);
        unsetenv("QUOBBLER_NATIVE_TRACE");
    }
    static size_t boundCount() {
        size_t n = 0;
        for (const auto& slot : NativeCFFI::slots_()) n += NativeCFFI::getSlot_(slot.name) != nullptr;
        return n;
    }

private:
    std::map<std::string, AnyFunction> saved_;
};

TEST_F(NativeCFFITest, EveryEntryOfTheTableIsServedInThisProcess) {
    // By the native layer, and the pixel operations by the image layer; each slot name once.
    std::set<std::string> names;
    for (const auto& s : NativeCFFI::slots_()) {
        EXPECT_TRUE(names.insert(s.name).second) << s.name;
        EXPECT_NE(runtime::native::findEntry(s.name), nullptr) << s.name;
    }
}

TEST_F(NativeCFFITest, EveryRegisteredEntryBindsInProcessWithoutLoadingALibrary) {
    // The process's own registry, as start-up binds through it.
    PrimitiveLoader loader("wren", kNoLibraryDir);
    testing::internal::CaptureStderr();
    NativeCFFI::bind_(loader);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(loader.libraryLoaded());
    EXPECT_EQ(boundCount(), runtime::native::kEntryCount);
    // The native layer's own functions land in their slots and are called directly.
    if (const Entry* timer = runtime::native::findEntry("wren_system_get_timer")) {
        EXPECT_EQ(NativeCFFI::getSlot_("wren_system_get_timer"), timer->function);
        EXPECT_GE(NativeCFFI::wren_system_get_timer(), 0.0);
    }
}

TEST_F(NativeCFFITest, SignatureMismatchStopsBindingWithTheEntryAndItsSignature) {
    FakeRegistry registry(std::map<std::string, std::string>{{"wren_window_create", "oiiio"}});
    PrimitiveLoader loader("wren", kNoLibraryDir, registry.lookup());
    try {
        NativeCFFI::bind_(loader);
        FAIL() << "binding went through";
    } catch (const runtime::Exception& e) {
        EXPECT_EQ(e.message(), "wren_window_create does not have signature oiiiso");
    }
    const auto& slots = NativeCFFI::slots_();
    for (size_t i = 0; i < slots.size(); ++i)
        EXPECT_EQ(NativeCFFI::getSlot_(slots[i].name) != nullptr, i < 52) << slots[i].name;
}

TEST_F(NativeCFFITest, NoRegisteredEntriesAndNoLibraryFileIsTheLoadError) {
    PrimitiveLoader loader("wren", kNoLibraryDir, [](std::string_view) -> const Entry* { return nullptr; });
    try {
        NativeCFFI::bind_(loader);
        FAIL() << "binding went through";
    } catch (const runtime::Exception& e) {
        EXPECT_EQ(e.message(), "Could not load module wren@wren_application_create__prime");
    }
    EXPECT_EQ(boundCount(), 0u);
}

TEST_F(NativeCFFITest, LibraryBesideTheProgramIsLoadedRegisteredAndStarted) {
    const std::string dir = QUOBBLER_TEST_NATIVE_LIBRARY_DIR;
    PrimitiveLoader loader("wren", dir, [](std::string_view) -> const Entry* { return nullptr; });
    testing::internal::CaptureStderr();
    NativeCFFI::bind_(loader);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(loader.libraryLoaded());

    // Missing exports: one line each, and the slot throws a clear error when called.
    EXPECT_EQ(countOf(err, "Could not find primitive wren_gl_scissor__prime.\n"), 1u);
    EXPECT_EQ(countOf(err, "Could not find primitive "), 278u);
    try {
        NativeCFFI::wren_gl_scissor(0, 0, 1, 1);
        FAIL() << "an empty slot was called";
    } catch (const runtime::Exception& e) {
        EXPECT_EQ(e.message(), "Native entry point wren_gl_scissor is not available");
    }
    EXPECT_EQ(NativeCFFI::getSlot_("wren_gl_scissor"), nullptr);

    // Present exports, one of them only under the library-prefixed name; the library received
    // the runtime's lookup, then was started.
    EXPECT_EQ(NativeCFFI::wren_system_get_timer(), 1100.0);
    EXPECT_EQ(NativeCFFI::wren_gl_get_integer(41), 42);
    EXPECT_NE(NativeCFFI::getSlot_("wren_gl_viewport"), nullptr);
    EXPECT_EQ(boundCount(), 3u);
}

TEST_F(NativeCFFITest, TracingSwitchPrintsTheSearch) {
    const std::string dir = QUOBBLER_TEST_NATIVE_LIBRARY_DIR;
    setenv("QUOBBLER_NATIVE_TRACE", "1", 1);
    PrimitiveLoader loader("wren", dir, [](std::string_view) -> const Entry* { return nullptr; });
    testing::internal::CaptureStdout();
    auto primitive = loader.load("wren_system_get_timer__prime");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Searching for wren...\n try " + dir + "/wren.dll...\n try " +
                                                          dir + "/wren.so...\nFound " + dir + "/wren.so\n");
    EXPECT_TRUE(primitive);
    EXPECT_EQ(primitive.make("d") != nullptr, true);
    EXPECT_EQ(primitive.make("i"), nullptr);
}

TEST_F(NativeCFFITest, SlotsAreWrittenInCodeAndOnlyReadByName) {
    EXPECT_TRUE(NativeCFFI::setSlot_("wren_gl_get_integer", reinterpret_cast<AnyFunction>(&fakeEntryPoint)));
    EXPECT_EQ(NativeCFFI::getSlot_("wren_gl_get_integer"), reinterpret_cast<AnyFunction>(&fakeEntryPoint));
    EXPECT_TRUE(NativeCFFI::setSlot_("wren_gl_get_integer", nullptr));
    EXPECT_EQ(NativeCFFI::getSlot_("wren_gl_get_integer"), nullptr);
    EXPECT_THROW(NativeCFFI::wren_gl_get_integer(1), runtime::Exception);
    EXPECT_FALSE(NativeCFFI::setSlot_("wren_no_such_entry", nullptr));

    // Through the class registry: the slot names in binding order, and reads and writes by name.
    const auto* info = runtime::ClassInfo::forName("wren._internal.backend.native.NativeCFFI");
    ASSERT_NE(info, nullptr);
    const auto names = info->staticNames();
    ASSERT_EQ(names.size(), runtime::native::kEntryCount);
    EXPECT_EQ(names.front(), "wren_application_create");
    EXPECT_EQ(names.back(), "wren_vorbis_file_time_tell");
    const runtime::Value cls(info);
    EXPECT_TRUE(cls.field("wren_gl_get_integer").isNull());
    NativeCFFI::setSlot_("wren_gl_get_integer", reinterpret_cast<AnyFunction>(&fakeEntryPoint));
    runtime::Value held = cls.field("wren_gl_get_integer");
    ASSERT_FALSE(held.isNull());

    // A write by name is the runtime's error and leaves the slot as it was bound, whatever is
    // written: another entry of another signature, an entry of the same one, nothing, an object.
    const AnyFunction viewport = NativeCFFI::getSlot_("wren_gl_viewport");
    ASSERT_NE(viewport, nullptr);
    const runtime::Value written[] = {cls.field("wren_cairo_image_surface_get_height"), held, runtime::Value(),
                                      runtime::Value(runtime::make<runtime::Object>())};
    for (const runtime::Value& value : written) {
        SCOPED_TRACE(value.toString());
        EXPECT_THROW(cls.setField("wren_gl_viewport", value), runtime::Exception);
        EXPECT_EQ(NativeCFFI::getSlot_("wren_gl_viewport"), viewport);
    }
}

TEST(CFFI, SwitchesAreOnAfterClassInitialisation) {
    wren::system::CFFI::__init();
    EXPECT_TRUE(wren::system::CFFI::available);
    EXPECT_TRUE(wren::system::CFFI::enabled);
    const runtime::Value cls(runtime::ClassInfo::forName("wren.system.CFFI"));
    EXPECT_TRUE(cls.field("available").toBool());
    EXPECT_TRUE(cls.field("enabled").toBool());
}

// A fresh process: the death test re-runs this program for the one test, so nothing an earlier
// test did (binding, an application) is there, only what start-up itself made.
class NativeCFFIStartup : public ::testing::Test {
protected:
    void SetUp() override { style_ = GTEST_FLAG_GET(death_test_style); }
    void TearDown() override { GTEST_FLAG_SET(death_test_style, style_); }

private:
    std::string style_;
};

TEST_F(NativeCFFIStartup, TableIsBoundBeforeAnyApplicationIsMade) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const int32_t timer = wren::system::System::getTimer();
            std::fprintf(stderr, "timer read %s\n", timer >= 0 ? "ok" : "negative");
            std::fprintf(stderr, "slot %s\n", NativeCFFI::getSlot_("wren_window_create") ? "bound" : "empty");
            std::fflush(stderr);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "timer read ok\nslot bound");
}
