// A few services of the platform for every layer: the millisecond clock, the end of the
// program, the application, storage and fonts folders (each ending in "/"), the byte order,
// opening a file or web address with the desktop's handler, and the command-line window
// options that start-up applies to the window attributes before the window is made.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>

#include "runtime/ClassDecl.h"
#include "runtime/Function.h"
#include "runtime/Nullable.h"
#include "runtime/Object.h"
#include "runtime/Value.h"
#include "wren/system/Endian.h"

namespace wren::system {

class System : public runtime::Object {
    RUNTIME_CLASS(System);

    System() = delete;

    // Milliseconds on the program's clock, truncated.
    [[nodiscard]] static int32_t getTimer();
    // Dispatches the running application's onExit; ends the process with `code` unless a
    // listener cancelled it (then it returns).
    static void exit(int32_t code);

    [[nodiscard]] static std::optional<std::string> get_applicationDirectory();
    [[nodiscard]] static std::optional<std::string> get_applicationStorageDirectory();
    [[nodiscard]] static std::optional<std::string> get_fontsDirectory();
    [[nodiscard]] static Endian get_endianness();
    [[nodiscard]] static std::optional<std::string> __getDirectory(int32_t kind);

    // Opens a local file or an http, https or file address with the desktop's handler; anything
    // else is refused. No shell is involved.
    static void openFile(const std::optional<std::string>& path);
    static void openURL(const std::optional<std::string>& url, const std::optional<std::string>& target = {});

    static void __registerEntryPoint(const std::string& projectName, runtime::Function<void(const runtime::Value&)> entryPoint);

    // Applies "--window-<key>=<value>" options to the window attributes and passes other
    // name=value arguments on as window parameters, in command-line order, the last one winning.
    static void __parseArguments(const runtime::Value& attributes);
    // The same over a given argument list (the program's arguments after its name).
    static void __parseArguments(const runtime::Value& attributes, std::span<const std::string> arguments);

    static runtime::Nullable<std::string> __applicationDirectory;
    static runtime::Nullable<std::string> __applicationStorageDirectory;
    static runtime::Nullable<std::string> __fontsDirectory;
    static std::map<int32_t, std::optional<std::string>> __directories;
    static std::optional<Endian> __endianness;
    static std::optional<std::map<std::string, runtime::Function<void(const runtime::Value&)>>> __applicationEntryPoint;
};

}  // namespace wren::system
