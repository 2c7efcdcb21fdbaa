#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "NativeEntryCall.h"

using testsupport::nativeEntry;

TEST(SystemEntries, TimerDirectoriesAndStorage) {
    const double t0 = nativeEntry<"d">("wren_system_get_timer")();
    EXPECT_GE(t0, 0.0);
    EXPECT_GE(nativeEntry<"d">("wren_system_get_timer")(), t0);
    auto directory = nativeEntry<"isso">("wren_system_get_directory");
    EXPECT_EQ(directory(0, "", "").toString(),
              std::filesystem::canonical("/proc/self/exe").parent_path().string() + "/");
    EXPECT_EQ(directory(4, "", "").toString(), "/usr/share/fonts/");
    EXPECT_TRUE(directory(2, "", "").isNull());

    // The storage folder is made under the user's data folder from the company and file words.
    const auto home = std::filesystem::temp_directory_path() / ("quobbler-data-" + std::to_string(getpid()));
    std::filesystem::create_directories(home);
    const char* previous = std::getenv("XDG_DATA_HOME");
    std::string saved = previous ? previous : "";
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    EXPECT_EQ(directory(1, "Vettaruse", "quobbler").toString(), (home / "Vettaruse" / "quobbler").string() + "/");
    EXPECT_TRUE(std::filesystem::is_directory(home / "Vettaruse" / "quobbler"));
    if (previous) {
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }
    std::filesystem::remove_all(home);
}
