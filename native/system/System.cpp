// The program's clock and the folders it keeps its files in.
#include <SDL.h>

#include <chrono>
#include <string>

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

Value systemGetDirectory(int32_t kind, const std::string& company, const std::string& file) {
    switch (kind) {
        case kApplicationDirectory: return fromSdlPath(SDL_GetBasePath());
        case kStorageDirectory:
            return fromSdlPath(SDL_GetPrefPath(company.c_str(), file.c_str()));
        case kFontsDirectory: return Value("/usr/share/fonts/");
        default: return {};
    }
}

double systemGetTimer() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - startTime()).count();
}

NATIVE_ENTRY(wren_system_get_directory, "isso", systemGetDirectory);
NATIVE_ENTRY(wren_system_get_timer, "d", systemGetTimer);

}  // namespace system_detail
}  // namespace

}  // namespace native::system
