#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "TempDir.h"
#include "heron/errors/ArgumentError.h"
#include "heron/filesystem/File.h"
#include "wren/system/System.h"
#include "runtime/ClassInfo.h"

namespace {

using heron::filesystem::File;
using System = wren::system::System;

// Points the application and storage folders at a temporary folder for the test.
class FilePaths : public ::testing::Test {
protected:
    void SetUp() override {
        savedApp = System::__applicationDirectory;
        savedStore = System::__applicationStorageDirectory;
        System::__applicationDirectory = dir.path() + "/app/";
        System::__applicationStorageDirectory = dir.path() + "/store/";
    }
    void TearDown() override {
        System::__applicationDirectory = savedApp;
        System::__applicationStorageDirectory = savedStore;
        unsetenv("QUOBBLER_TEST_A");
        unsetenv("QUOBBLER_TEST_B");
    }

    testsupport::TempDir dir;
    std::optional<std::string> savedApp, savedStore;
};

TEST_F(FilePaths, PathsAreStoredTidiedAndNamed) {
    setenv("QUOBBLER_TEST_A", "alpha", 1);
    setenv("QUOBBLER_TEST_B", "beta", 1);
    const struct {
        std::string path, stored, name;
    } cases[] = {
        {"C:/data//saves/", "C:/data/saves", "data"},  // the rewrite drops the last separator
        {"rel\\a\\b.txt", "rel\\a\\b.txt", "b.txt"},    // no "/": kept as given
        {"C:", "C:", ""},                               // a separator is added, then formatted away
        {"/abs//x/", "/abs//x/", "x"},                  // a leading "/" is never rewritten
        {"app:/assets/app:/f.png", dir.path() + "/app/assets/" + dir.path() + "/app/f.png", "f.png"},
        {"app-storage:/s.sol", dir.path() + "/store/s.sol", "s.sol"},
        {"%QUOBBLER_TEST_A%/x/%QUOBBLER_TEST_B%", "alpha/x/%QUOBBLER_TEST_B%", "%QUOBBLER_TEST_B%"},
        {"%QUOBBLER_TEST_A%/%QUOBBLER_TEST_A%.txt", "alpha/alpha.txt", "alpha.txt"},
        {"%QUOBBLER_UNSET%/y.txt", "%QUOBBLER_UNSET%/y.txt", "y.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        File file(c.path);
        EXPECT_EQ(file.get_nativePath(), c.stored);
        EXPECT_EQ(file.get_name(), c.name);
    }
}

TEST_F(FilePaths, PathsWithoutAFolderAreRefused) {
    File file(dir.path() + "/kept");
    for (const std::string path : {"/data", "bare.txt", ""}) {
        SCOPED_TRACE(path);
        try {
            file.set_nativePath(path);
            ADD_FAILURE() << "no error";
        } catch (const heron::errors::ArgumentError& e) {
            EXPECT_EQ(e.message(), "One of the parameters is invalid.");
            EXPECT_EQ(e.errorID, 0);
        }
        EXPECT_EQ(file.get_nativePath(), dir.path() + "/kept");
        EXPECT_THROW(File{path}, heron::errors::ArgumentError);
    }
    EXPECT_EQ(File(std::nullopt).get_nativePath(), std::nullopt);
}

TEST_F(FilePaths, StatisticsComeFromTheFileSystem) {
    const std::string path = dir.path() + "/notes.txt";
    std::ofstream(path) << "12345";
    File file(path);
    EXPECT_EQ(file.size, 5);
    ASSERT_TRUE(file.creationDate);
    ASSERT_TRUE(file.modificationDate);
    EXPECT_GT(file.modificationDate->getTime(), 1e12);
    EXPECT_EQ(file.extension, "txt");
    EXPECT_EQ(file.type, "txt");
    EXPECT_EQ(file.get_extension(), "txt");

    std::remove(path.c_str());
    EXPECT_EQ(file.get_name(), "notes.txt");  // no refresh while the statistics are not dirty
    EXPECT_EQ(file.size, 5);
    file.__fileStatsDirty = true;
    EXPECT_EQ(file.get_name(), "notes.txt");
    EXPECT_EQ(file.size, 0);
    EXPECT_FALSE(file.creationDate);

    File missing(dir.path() + "/none");
    EXPECT_EQ(missing.size, 0);
    EXPECT_FALSE(missing.modificationDate);
    EXPECT_EQ(missing.extension, "");
}

TEST_F(FilePaths, DirectoriesAndReflection) {
    EXPECT_EQ(File::get_applicationDirectory()->get_nativePath(), dir.path() + "/app");
    EXPECT_EQ(File::get_applicationStorageDirectory()->get_nativePath(), dir.path() + "/store");

    const runtime::ClassInfo* info = runtime::ClassInfo::forName("heron.filesystem.File");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->base()->name(), "heron.net.FileReference");
    runtime::Value file(info->create(std::vector<runtime::Value>{dir.path() + "/a/b.txt"}));
    EXPECT_EQ(file.getProperty("nativePath"), runtime::Value(dir.path() + "/a/b.txt"));
    file.setProperty("nativePath", dir.path() + "/c.txt");
    EXPECT_EQ(file.getProperty("name"), runtime::Value("c.txt"));
    EXPECT_EQ(file.toString(), "File");
    EXPECT_TRUE(info->getStatic("applicationDirectory").isObject());
    const auto fields = runtime::ClassInfo::forName("heron.net.FileReference")->instanceFields();
    EXPECT_EQ(std::vector<std::string>(fields.end() - 7, fields.end()),
              (std::vector<std::string>{"creationDate", "modificationDate", "name", "size", "type", "extension", "__path"}));
}

}  // namespace
