#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>

#include "TempDir.h"
#include "heron/errors/ArgumentError.h"
#include "heron/net/SharedObject.h"
#include "runtime/ClassInfo.h"
#include "runtime/FileSystem.h"
#include "wren/system/System.h"
#include "wren/utils/Unserializer.h"

namespace {

using heron::net::SharedObject;
using runtime::make;
using runtime::Value;
using System = wren::system::System;

class LegacyNamed : public runtime::Object {
    RUNTIME_CLASS(LegacyNamed);
};

}  // namespace

RUNTIME_REGISTER_CLASS(LegacyNamed, "heron.saved.heron.Record", runtime::Object) {}

namespace {

std::string readText(const std::string& path) { return runtime::fs::readFile(path).value_or("<missing>"); }

// Points the storage folder at a fresh temporary folder for the test.
class SharedObjectFiles : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir.path().empty());
        saved = System::__applicationStorageDirectory;
        System::__applicationStorageDirectory = storage();
    }
    void TearDown() override { System::__applicationStorageDirectory = saved; }

    [[nodiscard]] std::string storage() const { return dir.path() + "/store/"; }

    runtime::Ref<SharedObject> make(const std::string& localPath, const std::string& name, Value data) {
        auto so = runtime::make<SharedObject>();
        so->__localPath = localPath;
        so->__name = name;
        so->data = std::move(data);
        return so;
    }

    testsupport::TempDir dir;
    std::optional<std::string> saved;
};

Value record(const std::string& stage) {
    Value o = Value::object();
    o.asAnonymous()->set("stage", stage);
    o.asAnonymous()->set("score", 12.5);
    return o;
}

TEST_F(SharedObjectFiles, PathsFoldNamesIntoHashFolders) {
    const struct {
        std::optional<std::string> localPath, name;
        std::string suffix;
    } cases[] = {
        {"p", "a/b/c", "/p/#a/#b/c.sol"},
        {"p", "/x/", "/p/x.sol"},
        {"p", "a//b", "/p/#a/b.sol"},
        {"p", "a////b", "/p/#a/b.sol"},
        {"", "save", "//save.sol"},
        {"p", "a..b", "/p/a..b.sol"},
        {"/abs", "x", "//abs/x.sol"},  // a leading "/" stays inside the storage folder
        {std::nullopt, "x", "/null/x.sol"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.value_or("null"));
        EXPECT_EQ(SharedObject::__getPath(c.localPath, c.name), storage() + c.suffix);
    }
}

// Steps that would climb out of the storage folder are refused, with either separator.
TEST_F(SharedObjectFiles, PathsRefuseClimbingSteps) {
    const std::pair<std::string, std::string> cases[] = {
        {"..", "x"}, {"p/../..", "x"}, {"p", "../x"}, {"p", "a/../../x"}, {"a\\..", "x"}, {"p", "x\\..\\..\\y"},
    };
    for (const auto& [local, name] : cases) {
        SCOPED_TRACE(local + " " + name);
        EXPECT_THROW((void)SharedObject::__getPath(local, name), heron::errors::ArgumentError);
        auto so = make(local, name, record("1"));
        EXPECT_EQ(so->flush(), Value(1));
    }
    EXPECT_FALSE(runtime::fs::exists(dir.path() + "/x.sol"));

    System::__applicationStorageDirectory = "";
    EXPECT_THROW((void)SharedObject::__getPath("p", "x"), runtime::Exception);
    EXPECT_EQ(make("p", "x", record("1"))->flush(), Value(1));
}

TEST_F(SharedObjectFiles, FlushWritesTheSaveTextAndClearDeletesIt) {
    auto so = make("Co", "slot/one", record("3"));
    EXPECT_EQ(so->flush(), Value(0));
    const std::string path = storage() + "/Co/#slot/one.sol";
    EXPECT_EQ(readText(path), "oy5:stagey1:3y5:scored12.5g");
    Value back = wren::utils::Unserializer::run(readText(path));
    EXPECT_EQ(back.field("stage"), Value("3"));

    // Emptied data writes nothing: the earlier file is kept.
    so->data = Value::object();
    EXPECT_EQ(so->flush(), Value(0));
    EXPECT_EQ(readText(path), "oy5:stagey1:3y5:scored12.5g");

    so->clear();
    EXPECT_TRUE(so->data.isAnonymous());
    EXPECT_TRUE(so->data.fieldNames().empty());
    EXPECT_FALSE(runtime::fs::exists(path));
    so->clear();  // no file: nothing to do, no error
    EXPECT_TRUE(std::filesystem::is_empty(storage() + "/Co/#slot"));
}

TEST_F(SharedObjectFiles, FlushWithoutFieldsMakesNoFolder) {
    EXPECT_EQ(make("Co", "a/b", Value::object())->flush(), Value(0));
    EXPECT_EQ(make("Co", "a/b", Value())->flush(), Value(0));
    EXPECT_FALSE(runtime::fs::exists(storage()));
}

TEST_F(SharedObjectFiles, FlushThatCannotWriteAnswersOneAndKeepsData) {
    ASSERT_TRUE(runtime::fs::createDirectory(storage()));
    std::ofstream(storage() + "/blocked") << "a file where the folder should be";
    auto so = make("blocked", "save", record("2"));
    const Value data = so->data;
    EXPECT_EQ(so->flush(), Value(1));
    EXPECT_EQ(so->data.asObject(), data.asObject());

    // The encoder's refusal is not a storage failure: it reaches the caller.
    so->data.asAnonymous()->set("f", Value(runtime::DynamicFunction([](runtime::Args) { return Value(); })));
    EXPECT_THROW(so->flush(), runtime::Exception);
}

TEST_F(SharedObjectFiles, MkdirMakesEveryStepAndRefusesClimbingAndDrives) {
    SharedObject::__mkdir(dir.path() + "/x/./y");
    EXPECT_TRUE(runtime::fs::isDirectory(dir.path() + "/x/y"));
    SharedObject::__mkdir(dir.path() + "\\w\\v");
    EXPECT_TRUE(runtime::fs::isDirectory(dir.path() + "/w/v"));
    // A link to a folder is a step like the folder: what follows it is made in the folder.
    ASSERT_TRUE(runtime::fs::createDirectory(dir.path() + "/target"));
    std::filesystem::create_directory_symlink(dir.path() + "/target", dir.path() + "/link");
    SharedObject::__mkdir(dir.path() + "/link/made/in");
    EXPECT_TRUE(runtime::fs::isDirectory(dir.path() + "/target/made/in"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path() + "/link"));
    for (const std::string& bad : {dir.path() + "/x/../../z", std::string("C:\\data\\a")}) {
        SCOPED_TRACE(bad);
        try {
            SharedObject::__mkdir(bad);
            ADD_FAILURE() << "no error";
        } catch (const runtime::Exception& e) {
            EXPECT_EQ(e.message(), "Could not create directory:" + bad);
        }
    }
    EXPECT_FALSE(runtime::fs::exists(dir.path() + "/z"));
}

// Every entry under the folder, links not followed.
std::set<std::string> treeOf(const std::string& folder) {
    std::set<std::string> entries;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) entries.insert(entry.path().string());
    return entries;
}

// A path refused for any reason leaves the folders as they were, from a relative path or a full
// one: one with a climbing step or a drive anywhere in it, and one the file system refuses part
// way (a name or the whole path too long, a file or a link to nothing where a folder goes). What
// was there before stays, a link and the folder it leads to included.
TEST_F(SharedObjectFiles, MkdirRefusesAWholePathBeforeMakingAnyOfIt) {
    const std::string home = dir.path() + "/home";
    ASSERT_TRUE(runtime::fs::createDirectory(home + "/kept"));
    ASSERT_TRUE(runtime::fs::createDirectory(dir.path() + "/away"));
    std::ofstream(home + "/file") << "a file where a folder would go";
    std::filesystem::create_directory_symlink(dir.path() + "/away", home + "/link");
    std::filesystem::create_symlink(dir.path() + "/nowhere", home + "/dangling");
    const std::set<std::string> before = treeOf(dir.path());
    // The relative paths start from the temporary folder, whatever the tests' own folder is.
    struct InFolder {
        std::filesystem::path before = std::filesystem::current_path();
        explicit InFolder(const std::string& to) { std::filesystem::current_path(to); }
        ~InFolder() { std::filesystem::current_path(before); }
    } inHome(home);

    const std::string longName(300, 'p');
    // Fifty folders of 99 letters: the first forty fit within the system's path limit.
    std::string tooDeep = home;
    for (int i = 0; i < 50; ++i) tooDeep += "/" + std::string(99, 'q');
    const std::string tooLong = std::string(" (") + std::strerror(ENAMETOOLONG) + ")";
    const struct {
        std::string path;
        std::string told;  // after "Could not create directory:"
    } cases[] = {
        {"a/../../x", "a/../../x"},
        {"a/b/./../../../x", "a/b/./../../../x"},
        {"a\\..\\..\\x", "a\\..\\..\\x"},
        {"a/b/..", "a/b/.."},
        {home + "/a/../../x", home + "/a/../../x"},
        {home + "/a/b/c/../x", home + "/a/b/c/../x"},
        {"C:/a/b", "C:/a/b"},
        {"n/" + longName, "n/" + longName + tooLong},
        {"kept\\n\\" + longName + "\\m", "kept/n/" + longName + "/m" + tooLong},
        {"link/n/" + longName, "link/n/" + longName + tooLong},
        {tooDeep, tooDeep + tooLong},
        {"file", "file (" + std::string(std::strerror(EEXIST)) + ")"},
        {"file/a", "file/a (" + std::string(std::strerror(ENOTDIR)) + ")"},
        {"dangling/a", "dangling/a (" + std::string(std::strerror(EEXIST)) + ")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.substr(0, 80));
        try {
            SharedObject::__mkdir(c.path);
            ADD_FAILURE() << "no error";
        } catch (const runtime::Exception& e) {
            EXPECT_EQ(e.message(), "Could not create directory:" + c.told);
        }
        EXPECT_EQ(treeOf(dir.path()), before);
    }
}

// A folder that the system refuses after this call made others (here the first one made, which
// the umask leaves unwritable, cannot take the next) leaves none of those it made. In a child
// process without the rights of root, which would pass the folder's mode.
TEST_F(SharedObjectFiles, MkdirTakesBackWhatItMadeWhenRefusedPartWay) {
    const std::string kept = dir.path() + "/home/kept";
    ASSERT_TRUE(runtime::fs::createDirectory(kept));
    for (const std::string& open : {dir.path(), dir.path() + "/home", kept}) ASSERT_EQ(::chmod(open.c_str(), 0777), 0);
    const std::string path = kept + "/a/b/c";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)) _exit(3);
        ::umask(0277);
        try {
            SharedObject::__mkdir(path);
        } catch (const runtime::Exception& e) {
            _exit(e.message() == "Could not create directory:" + path + " (" + std::strerror(EACCES) + ")" ? 0 : 2);
        }
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: no error, 2: another error, 3: the rights of root stayed";
    EXPECT_TRUE(std::filesystem::is_empty(kept));
}

TEST(SharedObject, ResolveClassMapsLegacyPrefixes) {
    const struct {
        std::optional<std::string> name;
        const char* expected;
    } cases[] = {
        {"classic.geom.Point", "heron.geom.Point"},
        {"player.geom.Point", "heron.geom.Point"},
        {"heron._legacy.geom.Point", "heron.geom.Point"},
        {"native.geom.Point", "heron.geom.Point"},
        {"heron._v2.geom.Point", "heron.geom.Point"},
        {"player.saved.player.Record", "heron.saved.heron.Record"},
        {"heron.geom.Point", "heron.geom.Point"},
        {"other.geom.Point", nullptr},
        {"no.such.Class", nullptr},
        {std::nullopt, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.value_or("null"));
        const runtime::ClassInfo* found = SharedObject::__resolveClass(c.name);
        if (c.expected) {
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->name(), c.expected);
        } else {
            EXPECT_EQ(found, nullptr);
        }
    }
}

TEST(SharedObject, ReflectionAndConstruction) {
    const runtime::ClassInfo* info = runtime::ClassInfo::forName("heron.net.SharedObject");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->base()->name(), "heron.events.EventDispatcher");
    auto fields = info->instanceFields();
    EXPECT_EQ(std::vector<std::string>(fields.end() - 5, fields.end()),
              (std::vector<std::string>{"client", "data", "objectEncoding", "__localPath", "__name"}));

    auto so = make<SharedObject>();
    Value v(so);
    EXPECT_EQ(v.field("client").asObject().get(), so.get());
    EXPECT_EQ(v.field("objectEncoding"), Value(10));
    EXPECT_TRUE(v.field("data").isNull());
    EXPECT_EQ(v.toString(), "SharedObject");

    auto empty = info->createEmpty();
    EXPECT_TRUE(Value(empty).field("client").isNull());
    EXPECT_EQ(Value(empty).field("objectEncoding"), Value(0));

    info->setStatic("defaultObjectEncoding", Value(3.7));
    EXPECT_EQ(make<SharedObject>()->objectEncoding, 3);
    info->setStatic("defaultObjectEncoding", Value(10));
    EXPECT_TRUE(info->getStatic("__getPath").isFunction());
}

// A save written, then the process killed while a later flush writes: the file still holds one
// whole save, the old one or a new one, and reads back.
TEST_F(SharedObjectFiles, KilledDuringFlushLeavesAWholeSave) {
    auto so = make("Co", "progress", record("old"));
    ASSERT_EQ(so->flush(), Value(0));
    const std::string path = SharedObject::__getPath("Co", "progress");
    const std::string oldText = readText(path);
    const std::string folder = storage() + "/Co";
    int killedMidWrite = 0;  // temporary files the killed writers left behind

    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Large saves keep the writer busy long enough to be caught in the middle.
            for (int i = 0;; ++i) {
                so->data = record(std::string(4 << 20, static_cast<char>('a' + i % 2)));
                so->flush();
            }
        }
        // Waits until a temporary file has bytes in it, then kills the writer.
        bool caught = false;
        while (!caught) {
            for (const auto& entry : std::filesystem::directory_iterator(folder)) {
                const std::string name = entry.path().filename().string();
                std::error_code ignored;
                if (name.find(".tmp-") != std::string::npos && std::filesystem::file_size(entry.path(), ignored) > 0) {
                    caught = true;
                }
            }
            if (!caught) usleep(200);
        }
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (entry.path().filename().string().find(".tmp-") != std::string::npos) ++killedMidWrite;
        }
        const std::string text = readText(path);
        Value back;
        ASSERT_NO_THROW(back = wren::utils::Unserializer::run(text)) << text.substr(0, 60);
        const std::string stage = back.field("stage").toString();
        EXPECT_TRUE(text == oldText || stage == std::string(4 << 20, 'a') || stage == std::string(4 << 20, 'b'));
    }
    EXPECT_GT(killedMidWrite, 0);
}

}  // namespace

namespace {

// A flush removes the temporaries that killed flushes of the same save left behind, and only
// those: a temporary a live flush holds, another save's and a user's look-alike stay.
TEST_F(SharedObjectFiles, FlushRemovesItsStaleTemporaries) {
    auto so = make("Co", "progress", record("first"));
    ASSERT_EQ(so->flush(), Value(0));
    const std::string path = SharedObject::__getPath("Co", "progress");
    const std::string folder = storage() + "/Co/";
    const auto put = [](const std::string& file) { std::ofstream(file) << "half a save"; };
    const std::string stale[] = {path + ".tmp-Ab12Cd", path + ".tmp-000000"};
    const std::string kept[] = {path + ".tmp-LiveOn", folder + "other.sol.tmp-Zz9Yy8", path + ".tmp-mine.bak", path + ".tmp-"};
    for (const auto& file : stale) put(file);
    for (const auto& file : kept) put(file);
    // A flush still writing holds its temporary locked.
    const int live = ::open(kept[0].c_str(), O_RDONLY);
    ASSERT_GE(live, 0);
    ASSERT_EQ(::flock(live, LOCK_EX), 0);

    so->data = record("second");
    ASSERT_EQ(so->flush(), Value(0));
    ::close(live);
    for (const auto& file : stale) EXPECT_FALSE(std::filesystem::exists(file)) << file;
    for (const auto& file : kept) EXPECT_TRUE(std::filesystem::exists(file)) << file;
    EXPECT_EQ(wren::utils::Unserializer::run(readText(path)).field("stage"), Value("second"));

    // Once that flush is gone, its temporary is stale as well.
    ASSERT_EQ(so->flush(), Value(0));
    EXPECT_FALSE(std::filesystem::exists(kept[0]));
}

// The save gets the permissions the user's umask gives, on its first write and on later ones.
TEST_F(SharedObjectFiles, FlushKeepsTheUmasksPermissions) {
    const mode_t masks[] = {077, 027, 022, 002};
    for (const mode_t mask : masks) {
        SCOPED_TRACE(mask);
        const mode_t before = ::umask(mask);
        auto so = make("Modes", "save" + std::to_string(mask), record("a"));
        const int first = so->flush().toInt32();
        so->data = record("b");
        const int second = so->flush().toInt32();
        ::umask(before);
        ASSERT_EQ(first, 0);
        ASSERT_EQ(second, 0);
        struct stat info {};
        ASSERT_EQ(::stat(SharedObject::__getPath("Modes", "save" + std::to_string(mask)).c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask);
    }
}

}  // namespace
