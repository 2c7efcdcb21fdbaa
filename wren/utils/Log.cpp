#include "wren/utils/Log.h"

#include "runtime/ClassInfo.h"
#include "runtime/Console.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace wren::utils {

namespace {
namespace log_detail {

std::string line(const PosInfos& info, const char* prefix, const runtime::Value& message) {
    std::string out = "[";
    out += info.className;
    out += prefix;
    out += message.toString();
    return out;
}

void print(const std::string& message, FILE* stream = stdout) { runtime::printLine(stream, message); }

// A reflective call: (message, position record), the class name read from the record by name.
template <void (*Op)(const runtime::Value&, const PosInfos&)>
runtime::Value callByName(runtime::Args args) {
    const runtime::Value message = args.size() > 0 ? args[0] : runtime::Value();
    std::string className;
    if (args.size() > 1 && !args[1].isNull()) className = runtime::fromValue<std::string>(args[1].field("className"));
    Op(message, PosInfos(className));
    return {};
}

}  // namespace log_detail
}  // namespace

std::vector<std::string> Log::programArguments() {
    // The arguments as the process received them, NUL-separated; the first is the program.
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> args;
    size_t start = 0;
    while (start < all.size()) {
        size_t end = all.find('\0', start);
        if (end == std::string::npos) end = all.size();
        args.emplace_back(all, start, end - start);
        start = end + 1;
    }
    if (!args.empty()) args.erase(args.begin());
    return args;
}

RUNTIME_REGISTER_CLASS(Log, "wren.utils.Log", runtime::Object) {
    c.staticField("level", &Log::level);
    c.staticField("throwErrors", &Log::throwErrors);
    c.staticMethod("error", 2, [](runtime::Args a) { return log_detail::callByName<&Log::error>(a); });
    c.staticMethod("warn", 2, [](runtime::Args a) { return log_detail::callByName<&Log::warn>(a); });
    c.staticMethod("info", 2, [](runtime::Args a) { return log_detail::callByName<&Log::info>(a); });
    c.staticMethod("debug", 2, [](runtime::Args a) { return log_detail::callByName<&Log::debug>(a); });
    c.staticMethod("verbose", 2, [](runtime::Args a) { return log_detail::callByName<&Log::verbose>(a); });
}

bool Log::isLevelSwitch(std::string_view argument) { return argument == "-v" || argument == "-verbose"; }

int32_t Log::levelForArguments(std::span<const std::string> arguments) {
    return std::ranges::any_of(arguments, [](const std::string& a) { return isLevelSwitch(a); }) ? 5 : 3;
}

int32_t Log::level = Log::levelForArguments(Log::programArguments());
bool Log::throwErrors = true;

void Log::error(const runtime::Value& message, const PosInfos& info) {
    if (level < 1) return;
    std::string text = log_detail::line(info, "] ERROR: ", message);
    if (throwErrors) throw runtime::Exception(std::move(text));
    log_detail::print(text, stderr);
}

void Log::warn(const runtime::Value& message, const PosInfos& info) {
    if (level < 2) return;
    log_detail::print(log_detail::line(info, "] WARNING: ", message), stderr);
}

void Log::info(const runtime::Value& message, const PosInfos& info) {
    if (level < 3) return;
    log_detail::print(log_detail::line(info, "] ", message));
}

void Log::debug(const runtime::Value& message, const PosInfos& info) {
    if (level < 4) return;
    log_detail::print(log_detail::line(info, "] ", message));
}

void Log::verbose(const runtime::Value& message, const PosInfos& info) {
    if (level < 5) return;
    log_detail::print(log_detail::line(info, "] ", message));
}

void Log::alert(const runtime::Value& message, const PosInfos& info, bool error) {
    log_detail::print(log_detail::line(info, error ? "] ERROR: " : "] WARNING: ", message), stderr);
}

}  // namespace wren::utils
