#include "Outcome.h"

#include <cxxabi.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

#include "Child.h"
#include "Job.h"

namespace by_name_fuzz {
namespace {

// The folders of the layers and the game, as a path in the tree begins.
const char* const kLayers[] = {"runtime/", "wren/", "native/", "heron/", "kite/", "kite_impl/", "finch/", "minscript/",
                               "source/", "project/"};

// A source path as it stands in the tree: the build's folder of links to each layer's headers
// ("include/<layer>/") left out, and so is another checkout's folder, where the compiler cache
// had a source compiled.
std::string relative(std::string file) {
    const std::string root = QUOBBLER_SOURCE_DIR "/";
    file = std::filesystem::path(file).lexically_normal().string();
    if (file.rfind(root, 0) == 0) file.erase(0, root.size());
    if (!file.empty() && file[0] == '/') {
        size_t cut = std::string::npos;
        for (const char* layer : kLayers) {
            const std::string folder = layer;
            cut = std::min(cut, file.find("/" + folder));
        }
        if (cut != std::string::npos) file.erase(0, cut + 1);
    }
    for (const std::string up = "../"; file.rfind(up, 0) == 0;) file.erase(0, up.size());
    if (const size_t links = file.find("include/"); links != std::string::npos && file[0] != '/') {
        const size_t layer = file.find('/', links + 8);
        if (layer != std::string::npos) file.erase(0, layer + 1);
    }
    return file;
}

// A frame of the layers or the game, not of the fuzzer, the harness or the reference's own
// dereference (which every layer inlines).
bool ownFrame(const Frame& f) {
    if (f.place.rfind("runtime/Ref.h", 0) == 0) return false;
    return std::any_of(std::begin(kLayers), std::end(kLayers), [&](const char* layer) { return f.place.rfind(layer, 0) == 0; });
}

// Names and lines of "frame" lines, through addr2line.
std::vector<Frame> symbolise(const std::vector<std::string>& addresses) {
    std::vector<Frame> frames;
    if (addresses.empty()) return frames;
    std::string command = "addr2line -C -f -i -e /proc/" + std::to_string(getpid()) + "/exe";
    for (const std::string& a : addresses) command += " " + a;
    FILE* out = popen(command.c_str(), "r");
    if (!out) return frames;
    char function[4096], place[4096];
    while (std::fgets(function, sizeof function, out) && std::fgets(place, sizeof place, out)) {
        function[std::strcspn(function, "\n")] = 0;
        place[std::strcspn(place, "\n")] = 0;
        std::string p = relative(place);
        if (const size_t d = p.find(" (discriminator"); d != std::string::npos) p.erase(d);
        frames.push_back({function, p});
    }
    pclose(out);
    return frames;
}

// "#3 0x4f5a3b in kite::phys::Body::setShapeFilters(...) /src/kite/phys/Body.cpp:88:12"
std::optional<Frame> sanitizerFrame(const std::string& line) {
    const size_t in = line.find(" in ");
    if (line.find('#') == std::string::npos || in == std::string::npos) return std::nullopt;
    std::string rest = line.substr(in + 4);
    const size_t space = rest.rfind(' ');
    if (space == std::string::npos || rest[space + 1] == '(') return Frame{rest, ""};
    std::string place = relative(rest.substr(space + 1));
    if (std::count(place.begin(), place.end(), ':') >= 2) place.erase(place.rfind(':'));
    return Frame{rest.substr(0, space), place};
}

std::string withoutDigits(std::string s) {
    s.erase(std::remove_if(s.begin(), s.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }), s.end());
    return s;
}

std::string signalName(int signal) {
    const char* name = sigabbrev_np(signal);
    return name ? std::string("SIG") + name : "signal " + std::to_string(signal);
}

}  // namespace

std::string shown(const Frame& f) {
    std::string function = f.function;
    if (function.rfind("_Z", 0) == 0) {
        int status = 0;
        if (char* name = abi::__cxa_demangle(function.c_str(), nullptr, nullptr, &status)) {
            function = name;
            std::free(name);
        }
    }
    if (function.size() > 160) function.replace(157, std::string::npos, "...");
    return function + " " + f.place;
}

Outcome classify(const Ended& ended, const std::string& logPath, const std::string& errorPath) {
    Outcome o;
    o.seconds = ended.seconds;
    bool done = false;
    std::string escape;
    {
        std::ifstream log(logPath);
        for (std::string line; std::getline(log, line);) {
            if (line.rfind("op ", 0) == 0) {
                o.operations.push_back(line.substr(3));
                o.lastOperation = line.rfind("op end", 0) == 0 ? -2 : std::atol(line.c_str() + 3);
            } else if (line.rfind("entry ", 0) == 0) {
                o.entry = line.substr(line.find(' ', 6) + 1);
            } else if (line == "done") {
                done = true;
            } else if (line.rfind("escape ", 0) == 0) {
                escape = line.substr(7);
            }
        }
    }
    const int status = ended.status;
    const bool exited = WIFEXITED(status);
    const int code = exited ? WEXITSTATUS(status) : -1;
    if (exited && code == 0 && done) return o;
    std::vector<std::string> lines;
    {
        std::ifstream errors(errorPath);
        for (std::string line; std::getline(errors, line);) lines.push_back(line);
    }
    std::vector<std::string> addresses;
    std::vector<Frame> frames;
    std::string summary, ubsan, terminate;
    bool overflow = false;
    bool inStack = false;
    for (const std::string& line : lines) {
        if (line.rfind("frame ", 0) == 0 && line.rfind("frame outside", 0) != 0) addresses.push_back(line.substr(6));
        if (line.find("ERROR: AddressSanitizer") != std::string::npos || line.find("runtime error:") != std::string::npos ||
            line.find("ERROR: LeakSanitizer") != std::string::npos) {
            if (o.report.empty() || frames.empty()) o.report += "   " + line + "\n";
            if (ubsan.empty() && line.find("runtime error:") != std::string::npos) ubsan = line;
            inStack = frames.empty();
        } else if (line.rfind("SUMMARY: ", 0) == 0) {
            if (summary.empty()) summary = line;
        } else if (line == "by-name fuzz: stack overflow") {
            overflow = true;
        } else if (line.find("terminate called") != std::string::npos) {
            terminate = line;
        } else if (inStack) {
            if (auto f = sanitizerFrame(line)) frames.push_back(*f);
            else if (!frames.empty()) inStack = false;
        }
    }
    if (frames.empty()) frames = symbolise(addresses);
    const auto top = std::find_if(frames.begin(), frames.end(), ownFrame);
    if (top != frames.end()) o.top = *top;
    else if (!frames.empty()) o.top = frames.front();
    int own = 0;
    for (const Frame& f : frames) {
        // The registry's calling of an entry is in every stack: it is left out of the report.
        const bool calling = f.place.rfind("runtime/ClassInfo.h", 0) == 0 || f.place.rfind("runtime/Function.h", 0) == 0;
        if (ownFrame(f) && !calling && own++ < 4) o.report += "     " + shown(f) + "\n";
    }

    o.failed = true;
    bool hang = false;
    if (exited && code == kEscaped) {
        o.kind = "exception";
        const size_t tab = escape.find('\t');
        o.top = {escape.substr(0, tab), ""};
        o.detail = tab == std::string::npos ? escape : escape.substr(tab + 1, escape.find(':', tab) - tab - 1);
        o.report = "   " + escape.substr(tab == std::string::npos ? 0 : tab + 1) + "\n";
    } else if (exited && (code == kBusy || code == kSleeping)) {
        o.kind = "hang";
        o.detail = code == kBusy ? "processor time used up" : "waits, using no processor time";
        hang = true;
    } else if (exited && code == kWindowless) {
        // The program would never end: its loop goes on with no window to show or close.
        o.kind = "hang";
        o.detail = "the loop goes on with no window left";
    } else if (exited && code == kRunsOn) {
        // Not a fault: the program goes on with its window (its render written away, say), but
        // the harness, which ends each frame at its render, can take the sequence no further.
        o.kind = kRunsOnKind;
        o.detail = "the loop goes on by itself past the frames asked for";
    } else if (exited && code == kTooLarge) {
        o.kind = "allocation";
        o.detail = "one piece of more than " + std::to_string(kLargestAllocation >> 20) + " MB";
    } else if (!summary.empty() || !ubsan.empty()) {
        o.kind = "sanitizer";
        if (!ubsan.empty()) {
            const size_t at = ubsan.find("runtime error: ") + 15;
            o.detail = withoutDigits(ubsan.substr(at, ubsan.find(':', at) - at));
            const size_t colon = ubsan.find(':');
            if (colon != std::string::npos && o.top.place.empty()) o.top.place = relative(ubsan.substr(0, ubsan.find(':', colon + 1)));
        } else {
            std::istringstream words(summary);
            std::string skip;
            words >> skip >> skip >> o.detail;
        }
    } else if (WIFSIGNALED(status)) {
        o.kind = "crash";
        o.detail = overflow ? "stack overflow" : signalName(WTERMSIG(status)) + (terminate.empty() ? "" : " (" + terminate + ")");
    } else if (exited && code == 0) {
        o.failed = false;
        o.ended = true;
        return o;
    } else {
        o.kind = "exit";
        o.detail = "code " + std::to_string(code);
        for (size_t k = lines.size() > 3 ? lines.size() - 3 : 0; k < lines.size(); ++k) o.report += "   " + lines[k] + "\n";
    }
    // Where a recursion ran out of stack is a matter of chance, and so is where in its loop a hang
    // was stopped: a recursion is known by the least of the functions its loop goes through (the
    // stack a crash shows holds the loop many times over), a hang by the entry it did not come
    // back from (a frame's by the file it was stopped in).
    const bool anywhere = o.detail == "stack overflow" || o.detail == "stack-overflow";
    std::string where = o.top.function + " " + o.top.place;
    if (anywhere) {
        where.clear();
        for (const Frame& f : frames) {
            const std::string at = f.function + " " + f.place.substr(0, f.place.find(':'));
            if (ownFrame(f) && (where.empty() || at < where)) where = at;
        }
    }
    if (hang) where = o.entry + (o.entry == "a frame" ? " " + o.top.place.substr(0, o.top.place.find(':')) : "");
    o.signature = o.kind + " | " + o.detail + " | " + where;
    return o;
}

}  // namespace by_name_fuzz
