// The program's clock and the folders it keeps its files in.
#include <SDL.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cctype>
#include <chrono>
#include <cstring>
#include <optional>
#include <string>

extern char** environ;

#include "native/app/Sdl.h"
#include "runtime/NativeEntry.h"

namespace native::system {

namespace {
namespace system_detail {

using runtime::Value;

// Directory kinds the program asks for.
constexpr int32_t kApplicationDirectory = 0;
constexpr int32_t kStorageDirectory = 1;
constexpr int32_t kFontsDirectory = 4;

const std::chrono::steady_clock::time_point& startTime() {
    static const auto start = std::chrono::steady_clock::now();
    return start;
}
// Counting starts when the program does, not at the first read.
[[maybe_unused]] const auto& kStartTimeTaken = startTime();

Value fromSdlPath(char* path) {
    if (!path) return {};
    std::string text(path);
    SDL_free(path);
    return Value(text);
}

// The user's data folder by the base-directory convention: XDG_DATA_HOME, else HOME's
// ".local/share". A value that is not an absolute path names no folder (the convention has a
// relative one ignored; an empty HOME would put the data at the file-system root). Nothing when
// neither names one.
std::optional<std::string> dataHome() {
    const char* base = SDL_getenv("XDG_DATA_HOME");
    if (base && base[0] == '/') return std::string(base);
    const char* home = SDL_getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + (home[std::strlen(home) - 1] == '/' ? "" : "/") + ".local/share";
    return std::nullopt;
}

// The storage folder for a company and an application under the user's data folder, made when
// missing (for the user alone, as SDL makes it). A folder that cannot be made may still be named:
// a data folder that cannot be written may hold saves to read, and writing there says why it
// fails. Nothing when the user has no data folder.
std::optional<std::string> storageFolder(const std::string& company, const std::string& file) {
    const auto base = dataHome();
    if (!base) return std::nullopt;
    std::string path = *base;
    if (path.back() != '/') path += '/';
    if (!company.empty()) path += company + "/";
    path += file + "/";
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        ::mkdir(path.substr(0, slash).c_str(), 0700);
    return path;
}

Value systemGetDirectory(int32_t kind, const std::string& company, const std::string& file) {
    switch (kind) {
        case kApplicationDirectory: return fromSdlPath(SDL_GetBasePath());
        case kStorageDirectory: {
            const auto folder = storageFolder(company, file);
            return folder ? Value(*folder) : Value();
        }
        case kFontsDirectory: return Value("/usr/share/fonts/");
        default: return {};
    }
}

double systemGetTimer() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - startTime()).count();
}

// The argument handed to the desktop opener: a local path (one that starts with a dash is made
// relative so that it cannot read as an option), or an http, https, mailto or file address;
// nothing for any other kind of address.
std::optional<std::string> openerArgument(const std::string& target) {
    if (target.empty()) return std::nullopt;
    size_t i = 0;
    if (std::isalpha(static_cast<unsigned char>(target[0]))) {
        while (i < target.size() && (std::isalnum(static_cast<unsigned char>(target[i])) || target[i] == '+' ||
                                     target[i] == '.' || target[i] == '-'))
            ++i;
    }
    if (i > 0 && i < target.size() && target[i] == ':') {
        std::string scheme = target.substr(0, i);
        for (char& ch : scheme) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        if (scheme == "http" || scheme == "https" || scheme == "mailto" || scheme == "file") return target;
        return std::nullopt;
    }
    if (target[0] == '-') return "./" + target;
    return target;
}

// Runs the desktop's opener with the target as its one argument; no shell reads the text.
void systemOpenFile(const std::string& target) {
    const auto argument = openerArgument(target);
    if (!argument) return;
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(argument->c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return;
    int status = 0;
    waitpid(pid, &status, 0);
}

// The fatal-error report's message box; outside the table, found by the runtime's top-level handler.
void systemShowMessageBox(const std::string& title, const std::string& text) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr);
}

NATIVE_ENTRY(wren_system_open_file, systemOpenFile);
NATIVE_ENTRY(wren_system_show_message_box, systemShowMessageBox);
NATIVE_ENTRY(wren_system_get_directory, systemGetDirectory);
NATIVE_ENTRY(wren_system_get_timer, systemGetTimer);

}  // namespace system_detail
}  // namespace

}  // namespace native::system
