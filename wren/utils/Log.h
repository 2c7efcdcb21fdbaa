// The application layer's levelled logger, and the only way any layer writes a log line. Lines
// are "[" + the calling class's dotted name + "] " + the text; warnings and errors carry
// "WARNING: " / "ERROR: " after the bracket and go to standard error, the others to standard
// output, and an error is thrown as its line while `throwErrors` is set. `level` picks which calls print: 0 nothing, 1 error, 2 warn,
// 3 info (the default), 4 debug, 5 verbose ("-v" or "-verbose" on the command line).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/ClassDecl.h"
#include "runtime/Value.h"

namespace wren::utils {

// Where a log call comes from. Only the class name reaches the line; the rest is kept so that
// a call site can be found again.
struct PosInfos {
    // The builtins rather than std::source_location: both compilers we build with know them.
    PosInfos(std::string_view className, std::string_view methodName = {}, const char* file = __builtin_FILE(),
             int line = __builtin_LINE())
        : fileName(file), lineNumber(static_cast<int32_t>(line)), className(className), methodName(methodName) {}

    std::string_view fileName;
    int32_t lineNumber = 0;
    std::string_view className;
    std::string_view methodName;
};

// Only static members; reachable by name with `level`, `throwErrors` and the five operations.
class Log : public runtime::Object {
    RUNTIME_CLASS(Log);
    Log() = delete;

    static int32_t level;
    static bool throwErrors;

    static void error(const runtime::Value& message, const PosInfos& info);
    static void warn(const runtime::Value& message, const PosInfos& info);
    static void info(const runtime::Value& message, const PosInfos& info);
    static void debug(const runtime::Value& message, const PosInfos& info);
    static void verbose(const runtime::Value& message, const PosInfos& info);
    // A warning or error line ("[class] WARNING: " / "[class] ERROR: " + text) on standard error,
    // at any level and in every build, never thrown: for what the user must see even when the
    // program's own log is quiet (a refused command-line option, the framework's warnings).
    static void alert(const runtime::Value& message, const PosInfos& info, bool error = false);

    // 5 when an argument is a verbose switch, else 3.
    [[nodiscard]] static int32_t levelForArguments(std::span<const std::string> arguments);
    // "-v" or "-verbose": the log's own command-line switches, which no other reader takes.
    [[nodiscard]] static bool isLevelSwitch(std::string_view argument);
    // The program's command-line arguments without the program name.
    [[nodiscard]] static std::vector<std::string> programArguments();
};

}  // namespace wren::utils
