// The storage folder where it cannot be made: its name is still given, so that saves lying beside
// it can be read; writing there then fails with the system's reason.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "NativeEntryCall.h"
#include "TempDir.h"

namespace {

using testsupport::nativeEntry;

class DataHome {
public:
    DataHome() {
        for (auto& [name, value] : saved_) {
            if (const char* now = std::getenv(name)) value = now;
        }
    }
    ~DataHome() {
        for (const auto& [name, value] : saved_) {
            if (value) ::setenv(name, value->c_str(), 1);
            else ::unsetenv(name);
        }
    }
    DataHome(const DataHome&) = delete;
    DataHome& operator=(const DataHome&) = delete;

private:
    std::pair<const char*, std::optional<std::string>> saved_[2] = {{"XDG_DATA_HOME", std::nullopt},
                                                                    {"HOME", std::nullopt}};
};

TEST(StorageFolder, IsNamedEvenWhereItCannotBeMade) {
    DataHome restore;
    testsupport::TempDir dir;
    auto directory = nativeEntry<"isso">("wren_system_get_directory");
    // A file where the company's folder belongs: no folder can be made below it (even for root).
    std::filesystem::create_directories(dir.path() + "/data");
    std::ofstream(dir.path() + "/data/Vettaruse") << "in the way";
    std::filesystem::create_directories(dir.path() + "/home");
    std::ofstream(dir.path() + "/home/.local") << "in the way";

    const struct {
        const char* name;
        std::optional<std::string> dataHome;
        std::string expected;
    } cases[] = {
        {"from XDG_DATA_HOME", dir.path() + "/data", dir.path() + "/data/Vettaruse/quobbler/"},
        {"from XDG_DATA_HOME ending in a slash", dir.path() + "/data/", dir.path() + "/data/Vettaruse/quobbler/"},
        {"from HOME", std::nullopt, dir.path() + "/home/.local/share/Vettaruse/quobbler/"},
    };
    ::setenv("HOME", (dir.path() + "/home").c_str(), 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.dataHome) ::setenv("XDG_DATA_HOME", c.dataHome->c_str(), 1);
        else ::unsetenv("XDG_DATA_HOME");
        EXPECT_EQ(directory(1, "Vettaruse", "quobbler").toString(), c.expected);
        EXPECT_FALSE(std::filesystem::is_directory(c.expected));
    }
    ::unsetenv("XDG_DATA_HOME");
    ::unsetenv("HOME");
    EXPECT_TRUE(directory(1, "Vettaruse", "quobbler").isNull()) << "no data folder at all";
}

// The base-directory convention: a relative XDG_DATA_HOME is ignored, and a HOME that is empty
// or relative names no folder; the folder made is the user's alone.
TEST(StorageFolder, OnlyAbsolutePathsNameTheDataFolder) {
    DataHome restore;
    testsupport::TempDir dir;
    auto directory = nativeEntry<"isso">("wren_system_get_directory");
    const std::string home = dir.path() + "/home";
    const struct {
        std::optional<std::string> dataHome;
        std::optional<std::string> home;
        std::optional<std::string> expected;
    } cases[] = {
        {dir.path() + "/data", home, dir.path() + "/data/Vettaruse/quobbler/"},
        {std::string("relative-quobbler-data"), home, home + "/.local/share/Vettaruse/quobbler/"},
        {std::string(""), home, home + "/.local/share/Vettaruse/quobbler/"},
        {std::string("./relative-quobbler-data"), std::string(""), std::nullopt},
        {std::nullopt, std::string(""), std::nullopt},
        {std::nullopt, std::string("relative-quobbler-home"), std::nullopt},
        {std::string("relative-quobbler-data"), std::nullopt, std::nullopt},
        {std::nullopt, home + "/", home + "/.local/share/Vettaruse/quobbler/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "XDG_DATA_HOME=" << c.dataHome.value_or("(unset)") << " HOME=" << c.home.value_or("(unset)"));
        if (c.dataHome) ::setenv("XDG_DATA_HOME", c.dataHome->c_str(), 1);
        else ::unsetenv("XDG_DATA_HOME");
        if (c.home) ::setenv("HOME", c.home->c_str(), 1);
        else ::unsetenv("HOME");
        const auto got = directory(1, "Vettaruse", "quobbler");
        if (!c.expected) {
            EXPECT_TRUE(got.isNull()) << got.toString();
            continue;
        }
        EXPECT_EQ(got.toString(), *c.expected);
        ASSERT_TRUE(std::filesystem::is_directory(*c.expected));
        EXPECT_EQ(std::filesystem::status(*c.expected).permissions() & std::filesystem::perms::all,
                  std::filesystem::perms::owner_all);
    }
    EXPECT_FALSE(std::filesystem::exists("relative-quobbler-data"));
    EXPECT_FALSE(std::filesystem::exists("relative-quobbler-home"));
}

}  // namespace
