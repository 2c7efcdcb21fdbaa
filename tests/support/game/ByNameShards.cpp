#include "game/ByNameShards.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/time.h>
#include <sys/wait.h>
#include <typeinfo>
#include <unistd.h>

#include "TempDir.h"
#include "game/ByNameSweep.h"
#include "game/GameHarness.h"
#include "heron/_Vector/ObjectVector.h"
#include "heron/display/Application.h"
#include "heron/display/BitmapData.h"
#include "heron/display/DisplayObject.h"
#include "heron/display/DisplayObjectContainer.h"
#include "heron/display/Graphics.h"
#include "heron/display/Shape.h"
#include "heron/display/Stage.h"
#include "runtime/Exception.h"
#include "wren/graphics/ImageBuffer.h"
#include "wren/utils/Bytes.h"

extern char** environ;

namespace testsupport {

using runtime::ClassInfo;
using runtime::Object;
using runtime::Ref;
using runtime::Value;

namespace {
constexpr const char* kJobVariable = "QUOBBLER_BY_NAME_SWEEP";
// The size of the bitmap data a display object is drawn into in software: what lies outside is
// clipped, which is all a sweep needs of the picture.
constexpr int32_t kSoftwareSide = 64;
// The colour of the drawing that shows whether the renderers still reach what the sweep draws.
constexpr uint32_t kFreshColour = 0xFF00FF00u;
}  // namespace

// ---- the child's side

std::optional<ShardJob> ShardJob::ofThisProcess() {
    const char* job = std::getenv(kJobVariable);
    if (!job) return std::nullopt;
    std::istringstream words(job);
    ShardJob j;
    if (!(words >> j.shard >> j.log)) return std::nullopt;
    words >> j.after;
    return j;
}

ShardLog::ShardLog(const ShardJob& job) : file_(std::fopen(job.log.c_str(), "a")) {
    if (file_ && !ByNameSweepNote::share(job.log + ".note")) {
        std::fclose(file_);
        file_ = nullptr;
    }
}

ShardLog::~ShardLog() {
    if (file_) std::fclose(file_);
}

void ShardLog::unit(const std::string& name, long budgetSeconds) {
    std::fprintf(file_, "unit %s\n", name.c_str());
    std::fflush(file_);
    budget(budgetSeconds);
}

void ShardLog::budget(long budgetSeconds) {
    const itimerval watchdog{{0, 0}, {budgetSeconds, 0}};
    setitimer(ITIMER_PROF, &watchdog, nullptr);
}

void ShardLog::at(const std::string& position) {
    std::fprintf(file_, "at %s\n", position.c_str());
    std::fflush(file_);
}

void ShardLog::problem(const std::string& what) {
    std::fprintf(file_, "problem %s: %s\n", ByNameSweepNote::current(), what.c_str());
    std::fflush(file_);
}

void ShardLog::counts(const std::vector<size_t>& counts, double seconds) {
    std::fprintf(file_, "counts");
    for (const size_t n : counts) std::fprintf(file_, " %zu", n);
    std::fprintf(file_, " %.1f\n", seconds);
    std::fflush(file_);
}

void ShardLog::finished() {
    std::fprintf(file_, "finished\n");
    std::fflush(file_);
    std::_Exit(0);
}

void ShardLog::renew(const std::string& position) {
    std::fprintf(file_, "renew %s\n", position.c_str());
    std::fflush(file_);
    std::_Exit(0);
}

DecodeOnce::DecodeOnce() : real_(CFFI::wren_image_load_bytes) {
    self_ = this;
    CFFI::wren_image_load_bytes = &decode;
}

DecodeOnce::~DecodeOnce() {
    CFFI::wren_image_load_bytes = real_;
    self_ = nullptr;
}

Value DecodeOnce::decode(const Value& bytes, const Value& buffer) {
    const auto held = bytes.as<wren::utils::Bytes>();
    if (!held || !held->getData()) return self_->real_(bytes, buffer);
    std::string key(reinterpret_cast<const char*>(held->getData()), held->blockLength());
    auto found = self_->decoded_.find(key);
    if (found == self_->decoded_.end()) {
        const Value result = self_->real_(bytes, buffer);
        const auto picture = result.as<wren::graphics::ImageBuffer>();
        if (!picture) return result;
        found = self_->decoded_.emplace(std::move(key), picture->clone()).first;
    }
    return Value(found->second->clone());
}

ByNameOutcome callByName(const std::function<Value(runtime::Args)>& call, const std::vector<Value>& args, std::string& what) {
    try {
        call(args);
        return ByNameOutcome::Returned;
    } catch (const runtime::Exception&) {
        return ByNameOutcome::RuntimeError;
    } catch (const std::exception& x) {
        what = typeid(x).name() + std::string(": ") + x.what();
    } catch (...) {
        what = "a thrown value that is no exception";
    }
    return ByNameOutcome::OtherError;
}

OwnerUse::OwnerUse(GameHarness& game, std::function<void(const std::string&)> problem, size_t& calls)
    : game_(game), problem_(std::move(problem)), calls_(calls), freshWindows_(game.application().__windows.size()) {}

void OwnerUse::use(const ClassInfo* c, const Ref<Object>& object) {
    callMethods(c, object);
    auto* shown = dynamic_cast<heron::display::DisplayObject*>(object.get());
    if (!shown || dynamic_cast<heron::display::Stage*>(shown)) return;
    const Ref<heron::display::DisplayObject> keep(shown);
    drawInAFrame(*shown);
}

void OwnerUse::callMethods(const ClassInfo* c, const Ref<Object>& object) {
    for (const std::string& name : c->methodNames()) {
        if (endsTheRun(c, name)) continue;
        const runtime::MethodInfo* m = c->findMethod(name);
        ByNameSweepNote note(std::string(ByNameSweepNote::current()) + ", then " + name);
        std::string what;
        ++calls_;
        if (callByName([&](runtime::Args a) { return m->call(*object, a); }, {}, what) == ByNameOutcome::OtherError) problem_(what);
    }
}

bool OwnerUse::drawInAFrame(heron::display::DisplayObject& shown) {
    // Nothing is drawn once a call closed the window.
    heron::display::Stage* stage = game_.stage();
    if (!stage) return false;
    ByNameSweepNote note(std::string(ByNameSweepNote::current()) + ", drawn");
    try {
        stage->addChild(&shown);
    } catch (const runtime::Exception&) {
        return false;
    }
    bool rendered = true;
    try {
        game_.frames(1);
    } catch (const runtime::Exception&) {
        rendered = false;
    }
    try {
        if (shown.parent) shown.parent->removeChild(&shown);
    } catch (const runtime::Exception&) {
    }
    // The stage lets go of a child removed from it when it next renders. A frame that failed
    // did not render, and what made it fail (the object drawn, still listening to every frame)
    // would fail every frame after it: nothing removed would be let go again, and the child
    // would hold every object drawn from then on. The stage lets go at once instead; what the
    // object holds for drawing goes with it.
    if (!rendered) stage->__removedChildren->set_length(0);
    return true;
}

void OwnerUse::drawInSoftware(heron::display::DisplayObject& shown) {
    ByNameSweepNote note(std::string(ByNameSweepNote::current()) + ", drawn in software");
    try {
        auto target = runtime::make<heron::display::BitmapData>(kSoftwareSide, kSoftwareSide, true, 0u);
        target->draw(&shown);
    } catch (const runtime::Exception&) {
    }
}

void OwnerUse::frame() {
    ByNameSweepNote note(std::string(ByNameSweepNote::current()) + ", then a frame");
    try {
        game_.frames(1);
    } catch (const runtime::Exception&) {
    }
}

bool OwnerUse::drawsAsWhenFresh() {
    heron::display::Stage* stage = game_.stage();
    if (!stage || game_.application().__windows.size() > freshWindows_) return false;
    ByNameSweepNote note(std::string(ByNameSweepNote::current()) + ", then a fresh drawing drawn");
    try {
        auto drawing = runtime::make<heron::display::Shape>();
        heron::display::Graphics& graphics = drawing->get_graphics();
        graphics.beginFill(kFreshColour & 0xFFFFFFu);
        graphics.drawRect(0, 0, 8, 8);
        stage->addChild(drawing.get());
        const bool onStage = drawing->stage == stage;
        game_.frames(1);
        const bool drawnInAFrame = onStage && !graphics.__hardwareDirty;
        if (drawing->parent) drawing->parent->removeChild(drawing.get());
        if (!drawnInAFrame) return false;
        auto target = runtime::make<heron::display::BitmapData>(kSoftwareSide, kSoftwareSide, true, 0u);
        target->draw(drawing.get());
        return target->getPixel32(4, 4) == kFreshColour;
    } catch (const runtime::Exception&) {
        return false;
    }
}

// ---- the parent's side

namespace {

struct Shard {
    int index = 0;
    pid_t pid = 0;
    std::string log;
    std::string errors;
    size_t read = 0;                // lines of the log already taken
    std::streamoff errorsFrom = 0;  // where the running child's standard error starts
    std::string after;
    std::string unit;  // the unit the shard is in, which a child that goes on inside it names no more
};

pid_t spawnChild(Shard& s, const std::string& childTest) {
    {
        std::ifstream errors(s.errors, std::ios::ate);
        s.errorsFrom = errors ? static_cast<std::streamoff>(errors.tellg()) : 0;
    }
    const std::string variable = std::string(kJobVariable) + "=";
    std::vector<std::string> env{variable + std::to_string(s.index) + " " + s.log + (s.after.empty() ? "" : " " + s.after)};
    for (char** e = environ; *e; ++e) {
        if (std::strncmp(*e, variable.c_str(), variable.size()) != 0) env.emplace_back(*e);
    }
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string exe = "/proc/self/exe", filter = "--gtest_filter=" + childTest;
    char* argv[] = {exe.data(), filter.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, s.errors.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

// The first line a sanitizer or the runtime wrote about the death, if any.
std::string causeIn(const std::string& errors, std::streamoff from) {
    std::ifstream in(errors);
    in.seekg(from);
    for (std::string line; std::getline(in, line);) {
        if (line.find("ERROR: AddressSanitizer") != std::string::npos || line.find("runtime error:") != std::string::npos ||
            line.find("terminate called") != std::string::npos || line.find("what():") != std::string::npos) {
            return line;
        }
    }
    return "";
}

}  // namespace

ShardOutcome runShards(const std::string& childTest, int shards, long budgetSeconds) {
    ShardOutcome out;
    TempDir dir;
    std::vector<Shard> all(static_cast<size_t>(shards));
    int running = 0;
    for (int k = 0; k < shards; ++k) {
        Shard& s = all[static_cast<size_t>(k)];
        s.index = k;
        s.log = dir.path() + "/shard" + std::to_string(k) + ".log";
        s.errors = dir.path() + "/shard" + std::to_string(k) + ".err";
        s.pid = spawnChild(s, childTest);
        if (s.pid <= 0) out.crashes.push_back("shard " + std::to_string(k) + ": no child could be started");
        else ++running;
    }
    while (running > 0) {
        int status = 0;
        const pid_t pid = waitpid(-1, &status, 0);
        if (pid <= 0) {
            out.crashes.push_back("the children could not be waited for");
            break;
        }
        auto it = std::find_if(all.begin(), all.end(), [pid](const Shard& s) { return s.pid == pid; });
        if (it == all.end()) continue;
        Shard& s = *it;
        std::ifstream in(s.log);
        std::string line, lastAt;
        size_t n = 0;
        bool finished = false;
        std::string renewAfter;
        std::vector<size_t> last;  // the child's counts are its own, from its start
        for (; std::getline(in, line); ++n) {
            if (n < s.read) continue;
            if (line.rfind("unit ", 0) == 0) {
                s.unit = line.substr(5);
                ++out.units;
            } else if (line.rfind("at ", 0) == 0) {
                lastAt = line.substr(3);
            } else if (line.rfind("problem ", 0) == 0) {
                out.problems.push_back(line.substr(8));
            } else if (line.rfind("counts ", 0) == 0) {
                std::istringstream words(line.substr(7));
                std::vector<double> numbers;
                for (double v = 0; words >> v;) numbers.push_back(v);
                if (numbers.empty()) continue;
                const double seconds = numbers.back();
                numbers.pop_back();
                last.assign(numbers.begin(), numbers.end());
                if (seconds > out.longestSeconds) out.longestSeconds = seconds, out.longestUnit = s.unit;
            } else if (line == "finished") {
                finished = true;
            } else if (line.rfind("renew ", 0) == 0) {
                renewAfter = line.substr(6);
            }
        }
        if (out.counts.size() < last.size()) out.counts.resize(last.size());
        for (size_t k = 0; k < last.size(); ++k) out.counts[k] += last[k];
        s.read = n;
        if (finished && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
            --running;
            continue;
        }
        if (!renewAfter.empty() && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
            ++out.renewals;
            s.after = renewAfter;
            s.pid = spawnChild(s, childTest);
            if (s.pid <= 0) {
                out.crashes.push_back("shard " + std::to_string(s.index) + ": no fresh child could be started");
                --running;
            }
            continue;
        }
        const std::string died = ByNameSweepNote::readShared(s.log + ".note");
        const std::string how = !WIFSIGNALED(status)         ? "exit " + std::to_string(WEXITSTATUS(status))
                                : WTERMSIG(status) == SIGPROF ? "past its budget of " + std::to_string(budgetSeconds) +
                                                                    " s of processor time"
                                                              : "signal " + std::to_string(WTERMSIG(status));
        out.crashes.push_back(s.unit + " (" + how + "): " + died + ": " + causeIn(s.errors, s.errorsFrom));
        // A child that died before its first case would die again: the shard ends there.
        if (lastAt.empty()) {
            --running;
            continue;
        }
        s.after = lastAt;
        s.pid = spawnChild(s, childTest);
        if (s.pid <= 0) {
            out.crashes.push_back("shard " + std::to_string(s.index) + ": no child could be started again");
            --running;
        }
    }
    return out;
}

}  // namespace testsupport
