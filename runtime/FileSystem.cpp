#include "runtime/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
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

bool createDirectory(const std::string& path) {
    std::error_code error;
    std::filesystem::create_directories(path, error);
    return !error && isDirectory(path);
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

void writeFileAtomic(const std::string& path, const std::string& text) {
    std::string pattern = path + ".tmp-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) fs_detail::fail("Could not create", pattern);
    fs_detail::TempFile temp(fd, name.data());
    ::fchmod(fd, 0644);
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
