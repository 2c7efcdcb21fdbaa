// The file-system services the runtime offers every layer: existence and statistics of a path,
// folders, deletion, the working directory, environment variables, and the two operations that
// keep saved files whole: an atomic replace and moving an unreadable file aside.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace runtime::fs {

[[nodiscard]] bool exists(const std::string& path);
[[nodiscard]] bool isDirectory(const std::string& path);

struct Stat {
    double ctime = 0;  // milliseconds since 1970, last status change
    double mtime = 0;  // milliseconds since 1970, last modification
    double size = 0;   // bytes
};
// Nothing when the path does not exist.
[[nodiscard]] std::optional<Stat> stat(const std::string& path);

// Creates the folder and any missing parents, all or none of them: the whole path and the name of
// every folder to be made are held to the file system's limits first, and when making one still
// fails, the folders this call made are removed again (what existed before is left as it was).
// A part of the path that exists but is no folder, nor a link to one, is a failure. False when it
// fails, with the system's reason in `reason` when one is given.
bool createDirectory(const std::string& path, std::string* reason = nullptr);
// Deletes a file (never a folder); false when that fails.
bool deleteFile(const std::string& path);

[[nodiscard]] std::string getCwd();
[[nodiscard]] std::optional<std::string> getEnv(const std::string& name);

// The whole file; nothing when it cannot be read.
[[nodiscard]] std::optional<std::string> readFile(const std::string& path);

// A file read whole only when it is a regular file of at most `limit` bytes. The path is opened
// without blocking, so a FIFO or a device is refused at once instead of holding the caller.
struct BoundedRead {
    enum class Outcome {
        READ,     // `text` holds the file
        MISSING,  // nothing at the path
        REFUSED,  // not a regular file, or larger than the limit: `reason` says which
        FAILED,   // the system would not open or read it: `reason` is the system's
    };
    Outcome outcome = Outcome::MISSING;
    std::string text;
    std::string reason;
    // What the path held when it was opened, in bytes.
    uint64_t size = 0;
};
[[nodiscard]] BoundedRead readBounded(const std::string& path, uint64_t limit);

// Replaces the file's contents so that a crash at any moment leaves either the old file or the
// new one: the text goes to a new file "<path>.tmp-" + six letters in the same folder, which is
// synced and then renamed over the old one, and the folder is synced. The file gets the mode the
// umask gives. Afterwards the temporaries that killed earlier writes of the same path left
// behind are removed; one that a live write holds (locked) stays. Throws runtime::Exception with
// the failing step.
void writeFileAtomic(const std::string& path, const std::string& text);

// Renames the file to "<path>.unreadable", numbered "-2", "-3", ... when such a file is
// already there, and returns the new name; nothing when the file could not be moved. A file
// that cannot be read is kept this way, never deleted.
std::optional<std::string> moveAside(const std::string& path);

}  // namespace runtime::fs
