// The save store where the file system gets in the way: whatever at the slot's path is not a
// regular save of a sane size is refused unread (a FIFO must not block, an endless device must
// not be read to its end) and kept aside; a write that fails is told once, with the file and the
// system's reason, through the framework log.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "../system/LogCapture.h"
#include "HostileSaves.h"
#include "TempDir.h"
#include "finch/system/debug/log/LogStyle.h"
#include "finch/util/FinSave.h"
#include "finch/util/FinSaveStatus.h"
#include "finch/util/_FinSave/FinSharedObject.h"
#include "runtime/FileSystem.h"
#include "wren/app/Application.h"
#include "wren/system/System.h"

namespace fin_save_trouble_test {

using finch::system::debug::log::LogStyle;
using finch::util::FinSave;
using finch::util::_FinSave::FinSharedObject;
using runtime::make;
using runtime::Value;
using System = wren::system::System;
namespace save = finch::util::save;

// The storage folder is <tmp>/data/Co/app/, so the slot "quobbler" at "Co" lies in <tmp>/data/Co/.
class SaveTrouble : public ::testing::Test {
protected:
    void SetUp() override {
        savedStorage_ = System::__applicationStorageDirectory;
        System::__applicationStorageDirectory = dir.path() + "/data/Co/app/";
        savedApplication_ = wren::app::Application::current;
        wren::app::Application::current = nullptr;
        FinSharedObject::all.reset();
        std::filesystem::create_directories(dir.path() + "/data/Co");
    }
    void TearDown() override {
        FinSharedObject::all.reset();
        wren::app::Application::current = savedApplication_;
        System::__applicationStorageDirectory = savedStorage_;
    }

    [[nodiscard]] std::string slotFile() const { return dir.path() + "/data/Co/quobbler.sol"; }
    runtime::Ref<FinSave> bindSlot() const {
        auto slot = make<FinSave>();
        slot->bind(std::string("quobbler"), std::string("Co"));
        return slot;
    }

    testsupport::TempDir dir;
    testsupport::LogCapture errors{LogStyle::ERROR};

private:
    std::optional<std::string> savedStorage_;
    wren::app::Application* savedApplication_ = nullptr;
};

TEST_F(SaveTrouble, AnythingButASaneRegularFileIsRefusedUnreadAndKeptAside) {
    const uint64_t limit = FinSharedObject::kMaxFileBytes;
    std::vector<testsupport::HostileSave> cases = testsupport::hostileSaves("oy");
    cases.push_back({"a file one byte past the limit",
                     [limit](const std::string& p) { std::ofstream(p) << std::string(limit + 1, 'Z'); },
                     "larger than 1048576 bytes", S_IFREG});
    for (const testsupport::HostileSave& c : cases) {
        SCOPED_TRACE(c.name);
        FinSharedObject::all.reset();
        std::filesystem::remove_all(dir.path() + "/data/Co");
        std::filesystem::create_directories(dir.path() + "/data/Co");
        c.make(slotFile());
        errors.texts.clear();

        const runtime::Ref<FinSave> slot = bindSlot();
        ASSERT_EQ(save::indexOf(slot->status, finch::util::finSaveStatusEnum()), save::LOAD_ERROR);
        const Value failure = save::argOf(slot->status, 0);
        EXPECT_EQ(save::indexOf(failure, finch::util::loadFailureTypeEnum()), save::IO);
        EXPECT_EQ(save::argOf(failure, 0), Value(slotFile() + " is " + c.reason));

        // Kept aside as it was, and told once with the path, the size and the reason.
        struct stat aside {};
        ASSERT_EQ(::lstat((slotFile() + ".unreadable").c_str(), &aside), 0);
        EXPECT_EQ(aside.st_mode & S_IFMT, c.kind);
        ASSERT_EQ(errors.texts.size(), 1u) << testsupport::joined(errors.texts);
        EXPECT_NE(errors.texts[0].find(slotFile() + " ("), std::string::npos) << errors.texts[0];
        EXPECT_NE(errors.texts[0].find(" bytes) does not read (" + std::string(c.reason) + ")"), std::string::npos)
            << errors.texts[0];
        EXPECT_NE(errors.texts[0].find(slotFile() + ".unreadable"), std::string::npos) << errors.texts[0];

        // Its status, logged, says the same and never holds the bytes.
        EXPECT_FALSE(slot->flush());
        ASSERT_EQ(errors.texts.size(), 2u);
        EXPECT_EQ(errors.texts[1], "IO ERROR: " + slotFile() + " is " + c.reason);

        // Progress starts empty and is saved anew to a regular file.
        EXPECT_TRUE(slot->startAfresh());
        EXPECT_TRUE(slot->isEmpty());
        slot->data.setField("stage", 2);
        EXPECT_TRUE(slot->flush());
        EXPECT_EQ(runtime::fs::readFile(slotFile()), std::optional<std::string>("oy5:stagei2g"));
    }

    // A damaged save at the limit is read whole, and its bytes stay out of the log.
    FinSharedObject::all.reset();
    std::filesystem::remove_all(dir.path() + "/data/Co");
    std::filesystem::create_directories(dir.path() + "/data/Co");
    std::ofstream(slotFile()) << std::string(limit, 'Z');
    errors.texts.clear();
    const runtime::Ref<FinSave> damaged = bindSlot();
    const Value failure = save::argOf(damaged->status, 0);
    ASSERT_EQ(save::indexOf(failure, finch::util::loadFailureTypeEnum()), save::PARSING);
    EXPECT_EQ(save::argOf(failure, 0).toString().size(), limit);
    EXPECT_FALSE(damaged->flush());
    ASSERT_EQ(errors.texts.size(), 2u);
    EXPECT_TRUE(errors.texts[1].starts_with("Error parsing a save of 1048576 bytes, ")) << errors.texts[1];
    for (const std::string& text : errors.texts) EXPECT_EQ(text.find("ZZZZ"), std::string::npos) << text.size();
}

// A save the system will not let the store open is told once, where it is found, with the
// system's reason, and left where it is; the slot's status says it again at its next use.
TEST_F(SaveTrouble, ASaveThatCannotBeOpenedIsToldOnceAndLeftAlone) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        const char* reason;
    };
    const Case cases[] = {
        {"a link to itself", [](const std::string& p) { ASSERT_EQ(::symlink(p.c_str(), p.c_str()), 0); },
         "Too many levels of symbolic links"},
        {"a link through a file",
         [](const std::string& p) {
             std::ofstream(p + ".file") << "oy";
             ASSERT_EQ(::symlink((p + ".file/inside").c_str(), p.c_str()), 0);
         },
         "Not a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FinSharedObject::all.reset();
        std::filesystem::remove_all(dir.path() + "/data/Co");
        std::filesystem::create_directories(dir.path() + "/data/Co");
        c.make(slotFile());
        errors.texts.clear();

        const runtime::Ref<FinSave> slot = bindSlot();
        ASSERT_EQ(save::indexOf(slot->status, finch::util::finSaveStatusEnum()), save::LOAD_ERROR);
        const std::string reading = "Could not read " + slotFile() + ": " + c.reason;
        EXPECT_EQ(save::argOf(save::argOf(slot->status, 0), 0), Value(reading));
        EXPECT_EQ(errors.texts,
                  std::vector<std::string>{"Save file " + slotFile() + " cannot be read (" + c.reason + "); it is left alone."});
        struct stat kept {};
        ASSERT_EQ(::lstat(slotFile().c_str(), &kept), 0);
        EXPECT_TRUE(S_ISLNK(kept.st_mode)) << "left where it is";
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(slotFile() + ".unreadable")));

        EXPECT_FALSE(slot->flush());
        EXPECT_EQ(errors.texts.size(), 2u);
        EXPECT_EQ(errors.texts.back(), "IO ERROR: " + reading);
    }
}

TEST_F(SaveTrouble, AFailedWriteIsToldOnceWithTheFileAndTheSystemsReason) {
    // Save messages reach the framework log in their own styles, and nothing reaches the output.
    testing::internal::CaptureStdout();
    testsupport::LogCapture warnings{LogStyle::WARNING};
    EXPECT_FALSE(make<FinSave>()->flush());
    EXPECT_EQ(warnings.texts, std::vector<std::string>{"You must call save.bind() before you can read or write data."});
    EXPECT_TRUE(errors.texts.empty());

    const runtime::Ref<FinSave> slot = bindSlot();
    ASSERT_EQ(save::indexOf(slot->status, finch::util::finSaveStatusEnum()), save::BOUND);
    slot->data.setField("stage", 1);
    // A folder where the file goes: the replace fails, even for root.
    std::filesystem::create_directories(slotFile() + "/inside");
    const std::string told = "The save file " + slotFile() + " cannot be written (Could not replace " + slotFile() +
                             ": Is a directory); progress is kept only until the game ends.";

    EXPECT_FALSE(slot->flush());
    EXPECT_EQ(errors.texts, std::vector<std::string>{told});
    EXPECT_EQ(slot->_sharedObject->get_writeFailure(), std::optional<std::string>(told.substr(0, told.find(';'))));
    // Later flushes, a second slot on the same file and the exit flush say nothing more.
    EXPECT_FALSE(slot->flush());
    const runtime::Ref<FinSave> again = bindSlot();
    EXPECT_FALSE(again->flush());
    FinSharedObject::onExit(0);
    EXPECT_EQ(errors.texts.size(), 1u) << testsupport::joined(errors.texts);
    EXPECT_EQ(slot->data.field("stage"), Value(1)) << "progress stays in memory";

    // Once a write went through, a new failure is told again; the exit flush tells it too.
    std::filesystem::remove_all(slotFile());
    FinSharedObject::onExit(0);
    EXPECT_EQ(runtime::fs::readFile(slotFile()), std::optional<std::string>("oy5:stagei1g"));
    EXPECT_FALSE(slot->_sharedObject->get_writeFailure());
    std::filesystem::remove(slotFile());
    std::filesystem::create_directories(slotFile() + "/inside");
    FinSharedObject::onExit(0);
    EXPECT_EQ(errors.texts, (std::vector<std::string>{told, told}));
    EXPECT_EQ(warnings.texts.size(), 1u);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

}  // namespace fin_save_trouble_test
