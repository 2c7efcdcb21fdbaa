#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "NativeEntryCall.h"

using testsupport::nativeEntry;

// A stand-in desktop opener on PATH that records how many arguments it got and the first one.
TEST(OpenFile, SpawnsTheOpenerWithOneArgumentAndOnlyForFilesAndWebAddresses) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("quobbler-open-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path log = dir / "calls.txt";
    {
        std::ofstream script(dir / "xdg-open");
        script << "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" >> '" << log.string() << "'\n";
    }
    fs::permissions(dir / "xdg-open", fs::perms::owner_all);
    const char* previous = std::getenv("PATH");
    const std::string saved = previous ? previous : "";
    setenv("PATH", (dir.string() + ":" + saved).c_str(), 1);

    struct Case {
        const char* target;
        const char* recorded;  // null: the opener must not run
    };
    const Case cases[] = {
        {"https://example.org/a b;c $(id)", "1|https://example.org/a b;c $(id)"},
        {"HTTP://example.org/", "1|HTTP://example.org/"},
        {"file:///tmp/some file.txt", "1|file:///tmp/some file.txt"},
        {"/tmp/report; rm -rf x.txt", "1|/tmp/report; rm -rf x.txt"},
        {"-n.txt", "1|./-n.txt"},
        {"javascript:alert(1)", nullptr},
        {"ftp://example.org/", nullptr},
        {"mailto:someone@example.org", "1|mailto:someone@example.org"},
        {"", nullptr},
    };
    auto open = nativeEntry<"sv">("wren_system_open_file");
    for (const Case& c : cases) {
        fs::remove(log);
        open(c.target);
        std::ifstream in(log);
        std::stringstream text;
        text << in.rdbuf();
        if (c.recorded) {
            EXPECT_EQ(text.str(), std::string(c.recorded) + "\n") << c.target;
        } else {
            EXPECT_FALSE(fs::exists(log)) << c.target;
        }
    }
    setenv("PATH", saved.c_str(), 1);
    fs::remove_all(dir);
}
