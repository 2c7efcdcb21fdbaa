#include <gtest/gtest.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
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

// A folder the system refuses after the call made others (here the first one made, which the
// umask leaves unwritable, cannot take the next) leaves none of those it made, and the refusal
// says why. In a child process without the rights of root, which would pass the folder's mode.
TEST(FileSystem, CreateDirectoryTakesBackWhatItMadeWhenRefusedPartWay) {
    testsupport::TempDir dir;
    const std::string kept = dir.path() + "/kept";
    ASSERT_TRUE(fs::createDirectory(kept));
    for (const std::string& open : {dir.path(), kept}) ASSERT_EQ(::chmod(open.c_str(), 0777), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)) _exit(3);
        ::umask(0277);
        std::string reason;
        if (fs::createDirectory(kept + "/a/b/c", &reason)) _exit(1);
        _exit(reason == std::strerror(EACCES) ? 0 : 2);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: made, 2: another reason, 3: the rights of root stayed";
    EXPECT_TRUE(std::filesystem::is_empty(kept));
}

}  // namespace
