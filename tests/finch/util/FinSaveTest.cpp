#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "Eventually.h"
#include "../system/LogCapture.h"
#include "TempDir.h"
#include "finch/FinG.h"
#include "finch/system/debug/log/LogStyle.h"
#include "finch/util/FinSave.h"
#include "finch/util/FinSaveStatus.h"
#include "finch/util/_FinSave/FinSharedObject.h"
#include "runtime/FileSystem.h"
#include "wren/_internal/backend/native/NativeCFFI.h"
#include "wren/app/Application.h"
#include "wren/system/System.h"
#include "wren/utils/Unserializer.h"

namespace {

using finch::util::FinSave;
using finch::util::_FinSave::FinSharedObject;
using runtime::make;
using runtime::Value;
using System = wren::system::System;
namespace save = finch::util::save;

std::string readText(const std::string& path) { return runtime::fs::readFile(path).value_or("<missing>"); }

void writeText(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

Value fields(std::initializer_list<std::pair<const char*, Value>> list) {
    Value o = Value::object();
    for (const auto& [name, value] : list) o.setField(name, value);
    return o;
}

// The storage folder is <tmp>/data/Co/app/, so slot files lie in <tmp>/data/<local path>/; the
// store's cache starts empty and no application exists.
class SaveFiles : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir.path().empty());
        savedStorage = System::__applicationStorageDirectory;
        System::__applicationStorageDirectory = storage();
        savedApplication = wren::app::Application::current;
        wren::app::Application::current = nullptr;
        FinSharedObject::all.reset();
    }
    void TearDown() override {
        FinSharedObject::all.reset();
        wren::app::Application::current = savedApplication;
        System::__applicationStorageDirectory = savedStorage;
    }

    [[nodiscard]] std::string storage() const { return dir.path() + "/data/Co/app/"; }
    [[nodiscard]] std::string root() const { return dir.path() + "/data"; }
    [[nodiscard]] std::string slot(const std::string& relative) const { return root() + "/" + relative; }

    static int32_t statusIndex(const FinSave& s) { return save::indexOf(s.status, finch::util::finSaveStatusEnum()); }
    static Value loadFailure(const FinSave& s) { return save::argOf(s.status, 0); }

    testsupport::TempDir dir;
    std::optional<std::string> savedStorage;
    wren::app::Application* savedApplication = nullptr;
};

TEST(FinSaveStatics, ValidateFoldsRunsOfForbiddenCharactersIntoOneDash) {
    const std::pair<const char*, const char*> cases[] = {
        {"a b", "a-b"}, {"a  b", "a-b"},    {"plain", "plain"}, {"a~%&\\;:\"',<>?#b", "a-b"},
        {" a ", "-a-"}, {"a/b.c", "a/b.c"}, {"", ""},
    };
    for (const auto& [in, out] : cases) {
        SCOPED_TRACE(in);
        EXPECT_EQ(FinSave::validate(std::string(in)), std::optional<std::string>(out));
    }
    EXPECT_EQ(FinSave::validate(std::nullopt), std::nullopt);
    EXPECT_EQ(FinSave::validateAndWarn(std::string("x y"), std::string("label")), std::optional<std::string>("x-y"));
}

TEST(FinSaveStatics, ResolveFinchClassesFindsClassesNeverEnums) {
    EXPECT_EQ(FinSave::resolveFinchClasses(std::nullopt), nullptr);
    ASSERT_NE(FinSave::resolveFinchClasses(std::string("classic.geom.Point")), nullptr);
    EXPECT_EQ(FinSave::resolveFinchClasses(std::string("classic.geom.Point"))->name(), "heron.geom.Point");
    EXPECT_EQ(FinSave::resolveFinchClasses(std::string("finch.util.FinSaveStatus")), nullptr);
}

TEST_F(SaveFiles, PathsLieTwoLevelsAboveStorageWithNamesInHashFolders) {
    const struct {
        const char *localPath, *name, *relative;
    } cases[] = {
        {"Co", "game", "Co/game.sol"},         {"Saves", "a/b", "Saves/#a/b.sol"},
        {"", "x", "Framelark/x.sol"},          {"Saves", "/a/b/c/", "Saves/#a/#b/c.sol"},
        {"Saves", "a////b", "Saves/#a/b.sol"}, {"A\\B", "x", "A/B/x.sol"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.localPath) + " " + c.name);
        EXPECT_EQ(FinSharedObject::getPath(c.localPath, c.name), slot(c.relative));
    }
    const std::pair<const char*, const char*> norm[] = {
        {"D:\\store\\Co\\App\\/../../../Co", "D:/store/Co"},
        {"/", "/"},
        {"a/./b//c/", "a/b/c"},
        {"../a", "../a"},
        {"a/../../b", "../b"},
        {"C:/", "C:/"},
    };
    for (const auto& [in, out] : norm) {
        SCOPED_TRACE(in);
        EXPECT_EQ(FinSharedObject::normalize(in), out);
    }
}

TEST_F(SaveFiles, BindFlushAndReadBackThroughTheCache) {
    auto s = make<FinSave>();
    ASSERT_TRUE(s->bind(std::string("a b"), std::string("Co")));
    EXPECT_EQ(s->status, save::status(save::BOUND, {Value("a-b"), Value("Co")}));
    EXPECT_TRUE(s->isEmpty());
    EXPECT_EQ(s->data.asObject(), s->_sharedObject->data.asObject()) << "one object";

    // No fields: nothing written, an existing file is kept.
    EXPECT_TRUE(s->flush());
    EXPECT_FALSE(runtime::fs::exists(slot("Co/a-b.sol")));
    s->data.setField("stage", 3);
    EXPECT_TRUE(s->flush());
    EXPECT_EQ(readText(slot("Co/a-b.sol")), "oy5:stagei3g");

    // The same id gives the same object without reading the file again.
    writeText(slot("Co/a-b.sol"), "garbage");
    auto again = make<FinSave>();
    ASSERT_TRUE(again->bind(std::string("a-b"), std::string("Co")));
    EXPECT_EQ(again->_sharedObject, s->_sharedObject);

    // No path and the default path given explicitly are two objects for one file.
    auto implicit = make<FinSave>();
    auto explicitPath = make<FinSave>();
    ASSERT_TRUE(implicit->bind(std::string("d")));
    ASSERT_TRUE(explicitPath->bind(std::string("d"), std::string("Framelark")));
    EXPECT_NE(implicit->_sharedObject, explicitPath->_sharedObject);
    EXPECT_EQ(implicit->status, save::status(save::BOUND, {Value("d"), Value()}));
    EXPECT_EQ(implicit->_sharedObject->__localPath, std::optional<std::string>("Framelark"));

    // Binding anew forgets the old binding without writing it.
    s->data.setField("stage", 9);
    ASSERT_TRUE(s->bind(std::string("other"), std::string("Co")));
    EXPECT_EQ(readText(slot("Co/a-b.sol")), "garbage");
}

TEST_F(SaveFiles, RefusedNamesAndPaths) {
    const struct {
        std::optional<std::string> name, path;
        int32_t failure;
        const char* reason;
    } cases[] = {
        {std::string(""), std::nullopt, save::INVALID_NAME, nullptr},
        {std::nullopt, std::nullopt, save::INVALID_NAME, nullptr},
        {std::string("x"), std::string("../up"), save::INVALID_PATH, "../ not allowed in localPath"},
        {std::string("x"), std::string("a/../../up"), save::INVALID_PATH, "../ not allowed in localPath"},
        {std::string("x"), std::string("a/.."), save::INVALID_PATH, "../ not allowed in localPath"},
        {std::string("x"), std::string("./a"), save::INVALID_PATH, "./ not allowed in localPath"},
        {std::string("x"), std::string("/etc"), save::INVALID_PATH, "absolute localPath not allowed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.value_or("null") + " " + c.path.value_or("null"));
        auto s = make<FinSave>();
        EXPECT_FALSE(s->bind(c.name, c.path));
        ASSERT_EQ(statusIndex(*s), save::LOAD_ERROR);
        const Value type = loadFailure(*s);
        EXPECT_EQ(save::indexOf(type, finch::util::loadFailureTypeEnum()), c.failure);
        EXPECT_EQ(save::argOf(type, 1), c.reason ? Value(c.reason) : Value());
        EXPECT_FALSE(s->flush());
        EXPECT_FALSE(s->erase());
    }
    EXPECT_FALSE(FinSharedObject::all->size() > 0) << "nothing cached";
    // Two points inside a folder name are a name.
    auto s = make<FinSave>();
    EXPECT_TRUE(s->bind(std::string("x"), std::string("a..b")));

    testsupport::LogCapture errors(finch::system::debug::log::LogStyle::ERROR);
    auto empty = make<FinSave>();
    EXPECT_FALSE(empty->bind(std::string("")));
    EXPECT_FALSE(empty->flush());
    EXPECT_EQ(errors.texts, std::vector<std::string>{"Invalid name:\"\", ."});
}

// A save that does not read is never lost: it is moved aside, the slot reports PARSING with the
// whole text (the log names the file and its size, never its bytes), and nothing later writes
// over it.
TEST_F(SaveFiles, CorruptFileIsKeptBesideAndNeverWrittenOver) {
    const std::string path = slot("Co/quobbler.sol");
    const std::string corrupt = "oy5:stage\x01" + std::string(400, 'Z');
    writeText(path, corrupt);

    testsupport::LogCapture errors(finch::system::debug::log::LogStyle::ERROR);
    auto s = make<FinSave>();
    EXPECT_FALSE(s->bind(std::string("quobbler"), std::string("Co")));
    ASSERT_EQ(errors.texts.size(), 1u);
    const std::string log = errors.texts[0];
    ASSERT_EQ(statusIndex(*s), save::LOAD_ERROR);
    const Value type = loadFailure(*s);
    EXPECT_EQ(save::indexOf(type, finch::util::loadFailureTypeEnum()), save::PARSING);
    EXPECT_EQ(save::argOf(type, 0), Value(corrupt)) << "the status keeps the whole text";
    EXPECT_FALSE(runtime::fs::exists(path));
    EXPECT_EQ(readText(path + ".unreadable"), corrupt);
    EXPECT_NE(log.find(path), std::string::npos);
    EXPECT_NE(log.find(path + ".unreadable"), std::string::npos);
    EXPECT_NE(log.find(" (410 bytes) does not read ("), std::string::npos) << log;
    // Longer than the temporary folder's random suffix, which may hold "ZZ" itself.
    EXPECT_EQ(log.find(std::string(8, 'Z')), std::string::npos) << log;

    // The cached stand-in is empty; binding again, flushing, or the exit flush never touch the kept file.
    auto next = make<FinSave>();
    ASSERT_TRUE(next->bind(std::string("quobbler"), std::string("Co")));
    EXPECT_TRUE(next->isEmpty());
    next->data.setField("stage", 1);
    EXPECT_TRUE(next->flush());
    FinSharedObject::onExit(0);
    EXPECT_EQ(readText(path + ".unreadable"), corrupt);
    EXPECT_EQ(readText(path), "oy5:stagei1g");

    // A value that is no object cannot take fields: it is refused like unreadable text.
    FinSharedObject::all.reset();
    writeText(path, "i5");
    auto number = make<FinSave>();
    EXPECT_FALSE(number->bind(std::string("quobbler"), std::string("Co")));
    EXPECT_EQ(save::argOf(loadFailure(*number), 1), Value("The save holds no object"));
    EXPECT_EQ(readText(path + ".unreadable-2"), "i5");

    // With a fallback decoder the text is taken as it returns.
    FinSharedObject::all.reset();
    writeText(path, "#not a save");
    auto fallback = make<FinSave>();
    std::string seen;
    EXPECT_TRUE(fallback->bind(std::string("quobbler"), std::string("Co"), [&](const std::string& text, const Value&) {
        seen = text;
        return fields({{"stage", Value(7)}});
    }));
    EXPECT_EQ(seen, "#not a save");
    EXPECT_EQ(fallback->data.field("stage"), Value(7));
    EXPECT_EQ(fallback->_sharedObject->data.asObject(), fallback->data.asObject());
    EXPECT_EQ(readText(path + ".unreadable-3"), "#not a save");
}

TEST_F(SaveFiles, LegacyFileIsReadAndTheNextFlushWritesTheNewPlace) {
    const std::string legacy = storage() + "/Co/old.sol";
    writeText(legacy, "oy1:ai5g");
    auto s = make<FinSave>();
    ASSERT_TRUE(s->bind(std::string("old"), std::string("Co")));
    EXPECT_EQ(s->data.field("a"), Value(5));
    EXPECT_TRUE(s->flush());
    EXPECT_EQ(readText(slot("Co/old.sol")), "oy1:ai5g");
    EXPECT_TRUE(runtime::fs::exists(legacy));
}

TEST_F(SaveFiles, FailedFlushesAndEraseAndMerges) {
    auto s = make<FinSave>();
    ASSERT_TRUE(s->bind(std::string("m"), std::string("Co")));

    // mergeData keeps existing fields unless told to replace them.
    s->data.setField("a", 1);
    EXPECT_TRUE(s->mergeData(fields({{"a", Value(2)}, {"b", Value(3)}})));
    EXPECT_EQ(readText(slot("Co/m.sol")), "oy1:ai1y1:bi3g");
    EXPECT_TRUE(s->mergeData(fields({{"a", Value(2)}}), true));
    EXPECT_EQ(s->data.field("a"), Value(2));
    auto unbound = make<FinSave>();
    EXPECT_TRUE(unbound->mergeData(Value::object()));

    // erase, then new fields are stored by the next flush.
    EXPECT_TRUE(s->erase());
    EXPECT_FALSE(runtime::fs::exists(slot("Co/m.sol")));
    EXPECT_TRUE(s->isEmpty());
    s->data.setField("c", 4);
    EXPECT_TRUE(s->flush());
    EXPECT_EQ(readText(slot("Co/m.sol")), "oy1:ci4g");

    // mergeDataFrom copies another slot in and erases it only after a successful flush.
    auto src = make<FinSave>();
    ASSERT_TRUE(src->bind(std::string("src"), std::string("Co")));
    src->data.setField("d", 5);
    ASSERT_TRUE(src->flush());
    // A folder where the slot's file goes: the write fails (even for root).
    std::filesystem::remove(slot("Co/m.sol"));
    std::filesystem::create_directories(slot("Co/m.sol/block"));
    EXPECT_FALSE(s->mergeDataFrom(std::string("src"), std::string("Co"), false, true));
    EXPECT_EQ(statusIndex(*s), save::SAVE_ERROR);
    EXPECT_EQ(save::argOf(s->status, 0), save::saveFailure(save::STORAGE));
    EXPECT_TRUE(runtime::fs::exists(slot("Co/src.sol"))) << "the source stays when the merge was not written";
    EXPECT_FALSE(s->flush()) << "the error sticks until bound anew";
    std::filesystem::remove_all(slot("Co/m.sol"));

    ASSERT_TRUE(s->bind(std::string("m"), std::string("Co")));
    EXPECT_TRUE(s->mergeDataFrom(std::string("src"), std::string("Co")));
    EXPECT_EQ(s->data.field("d"), Value(5));
    EXPECT_FALSE(runtime::fs::exists(slot("Co/src.sol")));

    // An encoding failure records the encoder's message.
    s->data.setField("f", Value(runtime::DynamicFunction([](runtime::Args) { return Value(); })));
    EXPECT_FALSE(s->flush());
    EXPECT_EQ(save::argOf(s->status, 0), save::saveFailure(save::ENCODING, {Value("Cannot serialize function")}));
}

TEST_F(SaveFiles, EraseReportsAFileThatStays) {
    auto s = make<FinSave>();
    ASSERT_TRUE(s->bind(std::string("stuck"), std::string("Co")));
    s->data.setField("a", 1);
    ASSERT_TRUE(s->flush());
    // A folder in the file's place cannot be deleted as a file.
    std::filesystem::remove(slot("Co/stuck.sol"));
    std::filesystem::create_directories(slot("Co/stuck.sol/inside"));
    testsupport::LogCapture errors(finch::system::debug::log::LogStyle::ERROR);
    EXPECT_FALSE(s->erase());
    EXPECT_EQ(errors.texts, std::vector<std::string>{"Could not erase the save file " + slot("Co/stuck.sol")});
    EXPECT_TRUE(runtime::fs::exists(slot("Co/stuck.sol")));
}

// The framework's slot is named after the file word and takes in an older "finch" slot, which stays.
TEST_F(SaveFiles, InitSaveBindsTheFileWordAndMergesTheOlderSlot) {
    wren::_internal::backend::native::NativeCFFI::__init();
    auto app = make<wren::app::Application>();
    app->meta["company"] = "Vettaruse";
    app->meta["file"] = "quo bbler";
    writeText(slot("Vettaruse/finch.sol"), "oy5:musicfg");
    const runtime::Ref<FinSave> saved = finch::FinG::save;
    finch::FinG::save = make<FinSave>();
    finch::FinG::initSave();
    EXPECT_EQ(finch::FinG::save->status, save::status(save::BOUND, {Value("quo-bbler"), Value()}));
    EXPECT_EQ(readText(slot("Vettaruse/quo-bbler.sol")), "oy5:musicfg");
    EXPECT_TRUE(runtime::fs::exists(slot("Vettaruse/finch.sol")));
    // Bound already: nothing happens.
    finch::FinG::save->data.setField("stage", 1);
    finch::FinG::initSave();
    EXPECT_EQ(finch::FinG::save->data.field("stage"), Value(1));
    finch::FinG::save = saved;
    wren::app::Application::current = nullptr;
}

// The slot of this program on Linux, from the application's metadata and XDG_DATA_HOME; the exit
// flush is registered once an application exists, even when the store was used before.
TEST_F(SaveFiles, ChildWritesAFieldAndExitsAndTheFileHoldsIt) {
    const std::string home = dir.path() + "/xdg";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        setenv("XDG_DATA_HOME", home.c_str(), 1);
        System::__directories.erase(1);
        System::__applicationStorageDirectory.reset();
        auto early = make<FinSave>();
        (void)early->bind(std::string("early"), std::string("Elsewhere"));  // store used before the application
        wren::_internal::backend::native::NativeCFFI::__init();
        auto app = make<wren::app::Application>();
        app->meta["company"] = "Vettaruse";
        app->meta["file"] = "quobbler";
        auto s = make<FinSave>();
        if (!s->bind(FinSave::validate(std::string("quobbler")))) _exit(3);
        s->data.setField("stage", 2);
        System::exit(0);
        _exit(4);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(readText(home + "/Vettaruse/quobbler.sol"), "oy5:stagei2g");
}

TEST_F(SaveFiles, ChildKilledMidFlushLeavesTheOldSaveReadable) {
    constexpr size_t kBigValue = FinSharedObject::kMaxFileBytes * 3 / 4;
    auto s = make<FinSave>();
    ASSERT_TRUE(s->bind(std::string("big"), std::string("Co")));
    s->data.setField("v", "old");
    ASSERT_TRUE(s->flush());
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Large enough that a write takes a while, small enough that a finished one still reads.
        for (int i = 0;; ++i) {
            s->data.setField("v", std::string(kBigValue, static_cast<char>('a' + i % 2)));
            s->flush();
        }
    }
    // Killed while a temporary file is being written.
    const bool caught = testsupport::eventually([&] {
        for (const auto& entry : std::filesystem::directory_iterator(root() + "/Co")) {
            std::error_code ignored;
            if (entry.path().filename().string().find(".tmp-") != std::string::npos &&
                std::filesystem::file_size(entry.path(), ignored) > 0) {
                return true;
            }
        }
        return false;
    });
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    ASSERT_TRUE(caught) << "the child never wrote a temporary file";
    FinSharedObject::all.reset();
    auto back = make<FinSave>();
    ASSERT_TRUE(back->bind(std::string("big"), std::string("Co")));
    const std::string v = back->data.field("v").toString();
    EXPECT_TRUE(v == "old" || v.size() == kBigValue) << v.substr(0, 20);
}

}  // namespace
