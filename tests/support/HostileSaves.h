// What the save-trouble tests of the framework and of the game share: the things at a save's
// path that must be refused unread and kept aside, and a log's entries read back in one piece for
// a failure message.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace testsupport {

struct HostileSave {
    const char* name;
    // Puts the thing at the path.
    std::function<void(const std::string&)> make;
    // How the save store names what it found, after "<path> is ".
    const char* reason;
    // What lstat finds kept aside.
    mode_t kind;
};

// A FIFO, which would block the open; a link to an endless device; a folder; and a file of 100 MB
// that starts as `start` (so that only its size is wrong).
inline std::vector<HostileSave> hostileSaves(const std::string& start) {
    return {
        {"a FIFO, which would block the open", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         "a FIFO, not a regular file", S_IFIFO},
        {"a link to an endless device", [](const std::string& p) { ASSERT_EQ(::symlink("/dev/zero", p.c_str()), 0); },
         "a device, not a regular file", S_IFLNK},
        {"a folder", [](const std::string& p) { std::filesystem::create_directories(p + "/inside"); },
         "a folder, not a file", S_IFDIR},
        {"a file of 100 MB",
         [start](const std::string& p) {
             std::ofstream(p) << start;
             std::filesystem::resize_file(p, 100u << 20);
         },
         "larger than 1048576 bytes", S_IFREG},
    };
}

// Every entry, one a line.
inline std::string joined(const std::vector<std::string>& entries) {
    std::string all;
    for (const std::string& text : entries) all += text + "\n";
    return all;
}

}  // namespace testsupport
