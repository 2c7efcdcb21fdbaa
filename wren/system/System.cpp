#include "wren/system/System.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/ClassInfo.h"
#include "runtime/LeakCheck.h"
#include "runtime/NativeEntry.h"
#include "runtime/Nullable.h"
#include "runtime/Regex.h"
#include "runtime/Utf.h"
#include "wren/_internal/backend/native/NativeCFFI.h"
#include "wren/app/Application.h"
#include "wren/utils/Log.h"

namespace wren::system {

using N = _internal::backend::native::NativeCFFI;
using runtime::Value;

runtime::Nullable<std::string> System::__applicationDirectory;
runtime::Nullable<std::string> System::__applicationStorageDirectory;
runtime::Nullable<std::string> System::__fontsDirectory;
std::map<int32_t, std::optional<std::string>> System::__directories;
std::optional<Endian> System::__endianness;
std::optional<std::map<std::string, runtime::Function<void(const runtime::Value&)>>> System::__applicationEntryPoint;

RUNTIME_REGISTER_CLASS(System, "wren.system.System", runtime::Object) {
    c.staticField("__applicationDirectory", &System::__applicationDirectory)
        .staticField("__applicationStorageDirectory", &System::__applicationStorageDirectory)
        .staticField("__fontsDirectory", &System::__fontsDirectory)
        .staticField("applicationDirectory", [] { return runtime::toValue(System::get_applicationDirectory()); })
        .staticField("applicationStorageDirectory",
                     [] { return runtime::toValue(System::get_applicationStorageDirectory()); })
        .staticField("fontsDirectory", [] { return runtime::toValue(System::get_fontsDirectory()); })
        .staticField("endianness",
                     [] { return endianEnum().createByIndex(static_cast<int32_t>(System::get_endianness())); });
}

namespace {
namespace system_detail {

// A whole decimal number with an optional sign and nothing else, within [least, most]. No
// other base, exponent, blank or trailing character: a value the user did not mean as that
// number must not be read as one.
std::optional<int64_t> wholeNumber(std::string_view text, int64_t least, int64_t most) {
    size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) ++i;
    if (i == text.size()) return std::nullopt;
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
        // Past both ends long before it could wrap.
        if (value > int64_t{1} << 40) return std::nullopt;
    }
    if (negative) value = -value;
    if (value < least || value > most) return std::nullopt;
    return value;
}

// A colour as people write one: decimal, or hexadecimal after "0x".
std::optional<int64_t> colourNumber(std::string_view text) {
    constexpr int64_t kWhite = 0xFFFFFF;
    if (text.size() < 3 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X')) return wholeNumber(text, 0, kWhite);
    int64_t value = 0;
    for (const char ch : text.substr(2)) {
        int64_t digit = 0;
        if (ch >= '0' && ch <= '9') digit = ch - '0';
        else if (ch >= 'a' && ch <= 'f') digit = ch - 'a' + 10;
        else if (ch >= 'A' && ch <= 'F') digit = ch - 'A' + 10;
        else return std::nullopt;
        value = value * 16 + digit;
        if (value > kWhite) return std::nullopt;
    }
    return value;
}

// What a key's value must be. A size is positive; a sample count can be 0; a position can be
// anything a 32-bit integer holds; a colour has no more than three bytes; a renderer is one the
// window can make.
enum class Conversion { Flag, Position, Size, Count, Colour, Renderer, Text };

// The render contexts a window is made with: cairo draws in software, the others on GL.
constexpr std::string_view kRenderers[] = {"cairo", "opengl", "opengles", "webgl"};

struct WindowKey {
    const char* key;
    const char* field;
    bool inContext;
    Conversion conversion;
};

constexpr WindowKey kWindowKeys[] = {
    {"allow-high-dpi", "allowHighDPI", false, Conversion::Flag},
    {"always-on-top", "alwaysOnTop", false, Conversion::Flag},
    {"antialiasing", "antialiasing", true, Conversion::Count},
    {"background", "background", true, Conversion::Colour},
    {"borderless", "borderless", false, Conversion::Flag},
    {"colorDepth", "colorDepth", true, Conversion::Size},
    {"depth", "depth", true, Conversion::Flag},
    {"depth-buffer", "depth", true, Conversion::Flag},
    {"fullscreen", "fullscreen", false, Conversion::Flag},
    {"hardware", "hardware", true, Conversion::Flag},
    {"height", "height", false, Conversion::Size},
    {"hidden", "hidden", false, Conversion::Flag},
    {"maximized", "maximized", false, Conversion::Flag},
    {"minimized", "minimized", false, Conversion::Flag},
    {"render-type", "type", true, Conversion::Renderer},
    {"renderer", "type", true, Conversion::Renderer},
    {"render-version", "version", true, Conversion::Text},
    {"renderer-version", "version", true, Conversion::Text},
    {"resizable", "resizable", false, Conversion::Flag},
    {"stencil", "stencil", true, Conversion::Flag},
    {"stencil-buffer", "stencil", true, Conversion::Flag},
    {"vsync", "vsync", true, Conversion::Flag},
    {"width", "width", false, Conversion::Size},
    {"x", "x", false, Conversion::Position},
    {"y", "y", false, Conversion::Position},
};

constexpr int64_t kLeast = std::numeric_limits<int32_t>::min();
constexpr int64_t kMost = std::numeric_limits<int32_t>::max();

// Nothing for a value that makes no sense for the key: the setting keeps what it had.
std::optional<Value> convert(Conversion conversion, const std::string& value) {
    const auto number = [](std::optional<int64_t> n) -> std::optional<Value> {
        if (!n) return std::nullopt;
        return Value(static_cast<int32_t>(*n));
    };
    switch (conversion) {
        case Conversion::Flag: return Value(value == "true");
        case Conversion::Text: return Value(value);
        case Conversion::Renderer:
            if (std::ranges::find(kRenderers, value) == std::end(kRenderers)) return std::nullopt;
            return Value(value);
        case Conversion::Position: return number(wholeNumber(value, kLeast, kMost));
        case Conversion::Size: return number(wholeNumber(value, 1, kMost));
        case Conversion::Count: return number(wholeNumber(value, 0, kMost));
        case Conversion::Colour:
            if (value.empty() || value == "null") return Value();
            return number(colourNumber(value));
    }
    return std::nullopt;
}

// What a refused value should have been, for the line that names it.
std::string expected(Conversion conversion) {
    switch (conversion) {
        case Conversion::Position: return "a whole number from " + std::to_string(kLeast) + " to " + std::to_string(kMost);
        case Conversion::Size: return "a whole number from 1 to " + std::to_string(kMost);
        case Conversion::Count: return "a whole number from 0 to " + std::to_string(kMost);
        case Conversion::Colour: return "a colour from 0 to 0xFFFFFF, or null";
        case Conversion::Flag: return "true or false";
        case Conversion::Renderer: {
            std::string list;
            for (std::string_view renderer : kRenderers) {
                if (!list.empty()) list += renderer == std::end(kRenderers)[-1] ? " or " : ", ";
                list += renderer;
            }
            return list;
        }
        case Conversion::Text: break;
    }
    return "";
}

std::optional<std::string> withSlash(std::optional<std::string> path) {
    if (path && !path->empty() && path->back() != '/') path->push_back('/');
    return path;
}

}  // namespace system_detail
}  // namespace

int32_t System::getTimer() { return runtime::toInt32(N::wren_system_get_timer()); }

void System::exit(int32_t code) {
    if (auto application = app::Application::current) {
        application->onExit->dispatch(code);
        if (application->onExit->canceled) return;
    }
    // The log is all that must get out. No teardown runs: static destructors would join the
    // worker threads and wait for whatever job they are running. What skipping them would hide
    // from the sanitizer build's leak check is checked first.
    std::fflush(nullptr);
    runtime::checkLeaksNow();
    std::_Exit(code);
}

std::optional<std::string> System::__getDirectory(int32_t kind) {
    if (auto it = __directories.find(kind); it != __directories.end()) return it->second;
    Value result;
    if (kind == 1) {
        std::string company = "MyCompany";
        std::string file = "MyApplication";
        if (auto application = app::Application::current) {
            if (auto it = application->meta.find("company"); it != application->meta.end()) company = it->second;
            if (auto it = application->meta.find("file"); it != application->meta.end()) file = it->second;
        }
        result = N::wren_system_get_directory(1, company, file);
    } else {
        result = N::wren_system_get_directory(kind, {}, {});
    }
    std::optional<std::string> path;
    if (!result.isNull()) path = result.toString();
    path = system_detail::withSlash(std::move(path));
    __directories[kind] = path;
    return path;
}

std::optional<std::string> System::get_applicationDirectory() {
    if (!__applicationDirectory) __applicationDirectory = __getDirectory(0);
    return __applicationDirectory;
}

std::optional<std::string> System::get_applicationStorageDirectory() {
    if (!__applicationStorageDirectory) __applicationStorageDirectory = __getDirectory(1);
    return __applicationStorageDirectory;
}

std::optional<std::string> System::get_fontsDirectory() {
    if (!__fontsDirectory) __fontsDirectory = __getDirectory(4);
    return __fontsDirectory;
}

Endian System::get_endianness() {
    if (__endianness) return *__endianness;
    const uint8_t bytes[2] = {0xAA, 0xBB};
    uint16_t word = 0;
    std::memcpy(&word, bytes, sizeof word);
    __endianness = word == 0xAABB ? Endian::BIG : Endian::LITTLE;
    return *__endianness;
}

void System::openFile(const std::optional<std::string>& path) {
    if (!path) return;
    // The desktop opener lives beside the other platform services; it takes the path as one
    // argument of a spawned program and refuses addresses of other kinds.
    const auto* entry = runtime::native::findEntry("wren_system_open_file");
    if (!entry || entry->signature != "sv") {
        utils::Log::warn("No desktop opener is available", utils::PosInfos("wren.system.System", "openFile"));
        return;
    }
    reinterpret_cast<runtime::native::FunctionType<"sv">>(entry->function)(*path);
}

void System::openURL(const std::optional<std::string>& url, const std::optional<std::string>&) {
    if (!url) return;
    // A web or mail address only: an address read from a page or a save must not open a local
    // file or program through the desktop's opener.
    const size_t colon = url->find(':');
    std::string scheme = colon == std::string::npos ? std::string() : url->substr(0, colon);
    for (char& ch : scheme) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (scheme != "http" && scheme != "https" && scheme != "mailto") {
        utils::Log::warn("Not opening " + *url + ": only http, https and mailto addresses are opened",
                         utils::PosInfos("wren.system.System", "openURL"));
        return;
    }
    openFile(url);
}

void System::__registerEntryPoint(const std::string& projectName,
                                  runtime::Function<void(const runtime::Value&)> entryPoint) {
    if (!__applicationEntryPoint) __applicationEntryPoint.emplace();
    (*__applicationEntryPoint)[projectName] = std::move(entryPoint);
}

void System::__parseArguments(const runtime::Value& attributes) {
    const auto arguments = utils::Log::programArguments();
    __parseArguments(attributes, arguments);
}

void System::__parseArguments(const runtime::Value& attributes, std::span<const std::string> arguments) {
    using namespace system_detail;
    runtime::Regex quoted("^['\"](.*)['\"]$");
    static constexpr std::string_view kPrefix = "--window-";
    const utils::PosInfos where("wren.system.System", "__parseArguments");
    const auto refuse = [&](const std::string& what) { utils::Log::alert(what, where); };
    // In command-line order; a repeated name moves to its last place with its last value, so
    // the option given last wins over an earlier one and over an alias given earlier.
    std::vector<std::pair<std::string, std::string>> options;
    for (const std::string& argument : arguments) {
        const size_t equals = argument.find('=');
        if (equals == std::string::npos || equals == 0) {
            // The log's own switches are read where the log starts.
            if (utils::Log::isLevelSwitch(argument)) continue;
            const std::string shown = runtime::utf::printable(argument);
            if (argument.starts_with(kPrefix) && equals == std::string::npos)
                refuse("Option " + shown + " has no value, ignored");
            else
                refuse("Unknown option " + shown + ", ignored");
            continue;
        }
        std::string value = argument.substr(equals + 1);
        if (quoted.match(value)) value = value.substr(1, value.size() - 2);
        std::string name = argument.substr(0, equals);
        std::erase_if(options, [&](const auto& option) { return option.first == name; });
        options.emplace_back(std::move(name), std::move(value));
    }
    if (options.empty()) return;

    if (attributes.field("parameters").isNull()) attributes.setField("parameters", Value::object());
    if (attributes.field("context").isNull()) attributes.setField("context", Value::object());
    const Value parameters = attributes.field("parameters");
    const Value context = attributes.field("context");

    for (const auto& [name, value] : options) {
        const std::string shown = runtime::utf::printable(name);
        if (!name.starts_with(kPrefix)) {
            if (!parameters.hasField(name)) parameters.setField(name, Value(value));
            // Passed on to the window all the same; but nothing in the program reads its
            // parameters, so a word with a value is most likely a mistyped option.
            refuse("Unknown option " + shown + ", ignored");
            continue;
        }
        const std::string key = name.substr(kPrefix.size());
        const auto* entry = std::find_if(std::begin(kWindowKeys), std::end(kWindowKeys),
                                         [&](const WindowKey& known) { return key == known.key; });
        if (entry == std::end(kWindowKeys)) {
            refuse("Unknown option " + shown + ", ignored");
            continue;
        }
        const Value record = entry->inContext ? context : attributes;
        const std::string said = shown + "=" + runtime::utf::printable(value) + " is not " + expected(entry->conversion);
        if (auto converted = convert(entry->conversion, value)) {
            record.setField(entry->field, *converted);
            // Any text but "true" reads as false, as it always has; one that is not "false"
            // either was most likely meant otherwise.
            if (entry->conversion == Conversion::Flag && value != "true" && value != "false")
                refuse(said + ", read as false");
            continue;
        }
        const Value kept = record.field(entry->field);
        refuse(said + ", keeping " + (kept.isNull() ? std::string("the default") : kept.toString()));
    }
}

}  // namespace wren::system
