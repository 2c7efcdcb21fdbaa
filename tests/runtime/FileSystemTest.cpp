#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TempDir.h"
#include "runtime/Exception.h"
#include "runtime/FileSystem.h"

namespace {

namespace fs = runtime::fs;

TEST(FileSystem, AtomicWriteReplacesWholeFilesAndLeavesNoTemporaryFile) {
    testsupport::TempDir dir;
    const std::string path = dir.path() + "/save.sol";
    fs::writeFileAtomic(path, "first");
    fs::writeFileAtomic(path, "second, longer");
    EXPECT_EQ(fs::readFile(path), "second, longer");
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) ++files;
    EXPECT_EQ(files, 1u);

    // A folder in the file's place: the write fails, the folder stays and no temporary file is left.
    std::filesystem::create_directory(dir.path() + "/taken");
    EXPECT_THROW(fs::writeFileAtomic(dir.path() + "/taken", "x"), runtime::Exception);
    EXPECT_THROW(fs::writeFileAtomic(dir.path() + "/missing/x.sol", "x"), runtime::Exception);
    files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) ++files;
    EXPECT_EQ(files, 2u);
}

TEST(FileSystem, MoveAsideKeepsEveryUnreadableFile) {
    testsupport::TempDir dir;
    const std::string path = dir.path() + "/save.sol";
    EXPECT_EQ(fs::moveAside(path), std::nullopt);
    fs::writeFileAtomic(path, "broken 1");
    EXPECT_EQ(fs::moveAside(path), path + ".unreadable");
    fs::writeFileAtomic(path, "broken 2");
    EXPECT_EQ(fs::moveAside(path), path + ".unreadable-2");
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(fs::readFile(path + ".unreadable"), "broken 1");
    EXPECT_EQ(fs::readFile(path + ".unreadable-2"), "broken 2");
}

TEST(FileSystem, StatisticsAndFolders) {
    testsupport::TempDir dir;
    EXPECT_EQ(fs::stat(dir.path() + "/none"), std::nullopt);
    fs::writeFileAtomic(dir.path() + "/f", "12345");
    auto info = fs::stat(dir.path() + "/f");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->size, 5);
    EXPECT_GT(info->mtime, 1e12);
    EXPECT_TRUE(fs::createDirectory(dir.path() + "/a/b/c"));
    EXPECT_TRUE(fs::isDirectory(dir.path() + "/a/b"));
    EXPECT_FALSE(fs::createDirectory(dir.path() + "/f/g"));
    EXPECT_FALSE(fs::deleteFile(dir.path() + "/a"));
    EXPECT_TRUE(fs::deleteFile(dir.path() + "/f"));
    EXPECT_FALSE(fs::exists(dir.path() + "/f"));
}

}  // namespace
