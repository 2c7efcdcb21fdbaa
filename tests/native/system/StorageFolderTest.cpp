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

}  // namespace
