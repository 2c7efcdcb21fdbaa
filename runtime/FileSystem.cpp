#include "runtime/FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/Exception.h"

namespace runtime::fs {

namespace {
namespace fs_detail {

double milliseconds(const struct timespec& t) {
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

[[noreturn]] void fail(const std::string& step, const std::string& path) {
    throw Exception(step + " " + path + ": " + std::strerror(errno));
}

// Closes the descriptor and removes the temporary file unless the write went through.
class TempFile {
public:
    TempFile(int fd, std::string path) : fd(fd), path(std::move(path)) {}
    ~TempFile() {
        if (fd >= 0) ::close(fd);
        if (!kept) ::unlink(path.c_str());
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    int fd;
    std::string path;
    bool kept = false;
};

constexpr std::string_view kTempMark = ".tmp-";
constexpr size_t kTempSuffix = 6;

std::string baseName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Whether `name` is one of the temporaries a write of the file `base` makes: base, ".tmp-", and
// six letters or digits.
bool isTempOf(std::string_view name, std::string_view base) {
    if (name.size() != base.size() + kTempMark.size() + kTempSuffix) return false;
    if (name.substr(0, base.size()) != base || name.substr(base.size(), kTempMark.size()) != kTempMark) return false;
    for (const char c : name.substr(base.size() + kTempMark.size())) {
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

// A new temporary beside `path`, open for writing and locked for as long as it stays open: the
// lock tells a later write that this one is alive. Made with the mode the umask gives.
std::pair<int, std::string> createTemp(const std::string& path) {
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device seed;
    std::minstd_rand pick(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = path + std::string(kTempMark);
        for (size_t i = 0; i < kTempSuffix; ++i) name += kLetters[pick() % (sizeof kLetters - 1)];
        const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            fail("Could not create", name);
        }
        // Another write may take the new file for a stale one between its creation and the lock
        // and remove it: then the name no longer leads to this file, and a new one is made.
        struct stat opened {}, named {};
        const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        if (locked && ::fstat(fd, &opened) == 0 && ::lstat(name.c_str(), &named) == 0 && sameFile(opened, named)) return {fd, name};
        ::close(fd);
    }
    errno = EEXIST;
    fail("Could not create", path + std::string(kTempMark) + "XXXXXX");
}

// Removes the temporaries that earlier writes of `path` left when they were killed: those no
// live write holds locked. A temporary that cannot be removed stays; the next write tries again.
void removeStaleTemps(const std::string& path) {
    const std::string folder = folderOf(path);
    const std::string base = baseName(path);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    std::vector<std::string> stale;
    while (const dirent* entry = ::readdir(dir)) {
        if (isTempOf(entry->d_name, base)) stale.emplace_back(folder + "/" + entry->d_name);
    }
    ::closedir(dir);
    for (const std::string& name : stale) {
        const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0) continue;
        struct stat opened {}, named {};
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0 && ::lstat(name.c_str(), &named) == 0 &&
            sameFile(opened, named) && S_ISREG(opened.st_mode)) {
            ::unlink(name.c_str());
        }
        ::close(fd);
    }
}

// A folder that a path names: the path's text up to the end of one of its parts, and the length
// of that part's name.
struct Folder {
    std::string path;
    size_t nameLength;
};

// The folders a path names, shallowest first; a part that is empty or "." names none of its own.
std::vector<Folder> foldersOf(const std::string& path) {
    std::vector<Folder> folders;
    for (size_t begin = 0; begin <= path.size();) {
        const size_t end = std::min(path.find('/', begin), path.size());
        const std::string_view name(path.data() + begin, end - begin);
        if (!name.empty() && name != ".") folders.push_back({path.substr(0, end), name.size()});
        begin = end + 1;
    }
    return folders;
}

// The longest name a folder in `parent` may hold: the file system's own limit where it tells one.
size_t longestName(const std::string& parent) {
    const long longest = ::pathconf(parent.c_str(), _PC_NAME_MAX);
    return longest > 0 ? static_cast<size_t>(longest) : NAME_MAX;
}

}  // namespace fs_detail
}  // namespace

bool exists(const std::string& path) {
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0;
}

bool isDirectory(const std::string& path) {
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::optional<Stat> stat(const std::string& path) {
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0) return std::nullopt;
    return Stat{fs_detail::milliseconds(info.st_ctim), fs_detail::milliseconds(info.st_mtim),
                static_cast<double>(info.st_size)};
}

bool createDirectory(const std::string& path, std::string* reason) {
    const auto refuse = [reason](int error) {
        if (reason) *reason = std::strerror(error);
        return false;
    };
    // The system refuses a path this long as a whole, however much of it exists.
    if (path.size() >= PATH_MAX) return refuse(ENAMETOOLONG);
    const std::vector<fs_detail::Folder> folders = fs_detail::foldersOf(path);
    // A path of slashes and dots alone names the root or the working folder.
    if (folders.empty()) return path.empty() ? refuse(ENOENT) : true;
    size_t missing = 0;
    for (; missing < folders.size(); ++missing) {
        const char* at = folders[missing].path.c_str();
        struct stat info {};
        if (::stat(at, &info) == 0) {
            if (S_ISDIR(info.st_mode)) continue;
            return refuse(missing + 1 == folders.size() ? EEXIST : ENOTDIR);
        }
        const int error = errno;
        if (error != ENOENT) return refuse(error);
        // A link that leads nowhere stands where the folder would go.
        if (::lstat(at, &info) == 0) return refuse(EEXIST);
        break;
    }
    if (missing == folders.size()) return true;
    // New folders land on the file system of the deepest one that exists.
    const std::string parent = missing > 0 ? folders[missing - 1].path : path.front() == '/' ? "/" : ".";
    const size_t longest = fs_detail::longestName(parent);
    for (size_t i = missing; i < folders.size(); ++i) {
        if (folders[i].nameLength > longest) return refuse(ENAMETOOLONG);
    }
    std::vector<size_t> made;
    for (size_t i = missing; i < folders.size(); ++i) {
        if (::mkdir(folders[i].path.c_str(), 0777) == 0) {
            made.push_back(i);
            continue;
        }
        const int error = errno;
        // Made meanwhile by another program, or a step such as "..": a folder this call leaves be.
        if (error == EEXIST && isDirectory(folders[i].path)) continue;
        for (auto folder = made.rbegin(); folder != made.rend(); ++folder) ::rmdir(folders[*folder].path.c_str());
        return refuse(error);
    }
    return true;
}

bool deleteFile(const std::string& path) {
    if (isDirectory(path)) return false;
    return ::unlink(path.c_str()) == 0;
}

std::string getCwd() {
    std::error_code error;
    auto cwd = std::filesystem::current_path(error);
    return error ? std::string() : cwd.string();
}

std::optional<std::string> getEnv(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    if (!value) return std::nullopt;
    return std::string(value);
}

std::optional<std::string> readFile(const std::string& path) {
    if (isDirectory(path)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(text).str();
}

BoundedRead readBounded(const std::string& path, uint64_t limit) {
    BoundedRead read;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        read.outcome = errno == ENOENT ? BoundedRead::Outcome::MISSING : BoundedRead::Outcome::FAILED;
        read.reason = std::strerror(errno);
        return read;
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        read.outcome = BoundedRead::Outcome::FAILED;
        read.reason = std::strerror(errno);
        return read;
    }
    read.size = static_cast<uint64_t>(info.st_size);
    if (!S_ISREG(info.st_mode)) {
        read.outcome = BoundedRead::Outcome::REFUSED;
        read.reason = S_ISDIR(info.st_mode) ? "a folder, not a file"
                      : S_ISFIFO(info.st_mode) ? "a FIFO, not a regular file"
                      : S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode) ? "a device, not a regular file"
                                                                          : "not a regular file";
        return read;
    }
    const std::string tooLarge = "larger than " + std::to_string(limit) + " bytes";
    if (read.size > limit) {
        read.outcome = BoundedRead::Outcome::REFUSED;
        read.reason = tooLarge;
        return read;
    }
    // The file may grow while it is read: one byte past the limit is enough to know.
    read.text.resize(static_cast<size_t>(std::min<uint64_t>(limit + 1, read.size + 1)));
    size_t got = 0;
    // Ends: each pass reads a byte at least or stops, and no more than limit + 1 are kept.
    while (true) {
        if (got == read.text.size()) {
            if (got > limit) {
                read.outcome = BoundedRead::Outcome::REFUSED;
                read.reason = tooLarge;
                read.text.clear();
                return read;
            }
            read.text.resize(std::min<size_t>(static_cast<size_t>(limit + 1), got * 2 + 1));
        }
        const ssize_t n = ::read(fd, read.text.data() + got, read.text.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            read.outcome = BoundedRead::Outcome::FAILED;
            read.reason = std::strerror(errno);
            read.text.clear();
            return read;
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    read.text.resize(got);
    read.outcome = BoundedRead::Outcome::READ;
    return read;
}

void writeFileAtomic(const std::string& path, const std::string& text) {
    auto [fd, tempPath] = fs_detail::createTemp(path);
    fs_detail::TempFile temp(fd, tempPath);
    size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            fs_detail::fail("Could not write", temp.path);
        }
        written += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) fs_detail::fail("Could not sync", temp.path);
    const int closed = ::close(fd);
    temp.fd = -1;
    if (closed != 0) fs_detail::fail("Could not close", temp.path);
    if (::rename(temp.path.c_str(), path.c_str()) != 0) fs_detail::fail("Could not replace", path);
    temp.kept = true;
    // The rename itself is only durable once the folder is.
    const int folder = ::open(fs_detail::folderOf(path).c_str(), O_RDONLY | O_DIRECTORY);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    fs_detail::removeStaleTemps(path);
}

std::optional<std::string> moveAside(const std::string& path) {
    if (!exists(path)) return std::nullopt;
    for (int n = 1; n < 1000; ++n) {
        const std::string target = path + ".unreadable" + (n == 1 ? "" : "-" + std::to_string(n));
        if (exists(target)) continue;
        if (::rename(path.c_str(), target.c_str()) != 0) return std::nullopt;
        return target;
    }
    return std::nullopt;
}

}  // namespace runtime::fs
