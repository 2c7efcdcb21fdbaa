// The world step on four scenes, each run on this engine and on Box2D 2.4 in the same program:
// a 20- and a 40-row pyramid of boxes, 1,000 circles poured into an open box, and a game-like
// terrain of 2,064 static quads with 8 rotation-locked actors. Pixels, y down, gravity 600,
// steps of 1/60 s with 10 velocity and 10 position iterations, 600 steps per run. Box2D runs at
// 30 pixels per metre. The two engines take turns on each scene, one run each at a time; after the
// runs the program prints each engine's least whole run and their ratio (this engine over Box2D),
// with the ratio of the sums of least steps beside it. Times are the running thread's CPU time:
// the shared machines are loaded, and wall time there counts other programs' turns.
//
// Box2D is Debian's build, with the stack protector and live assertions (no NDEBUG), where this
// engine is built -O3 -DNDEBUG. So the same program is built a second time, `world_as_peer`, with
// this engine's physics layer built with those two flags as well (see bench/CMakeLists.txt), and
// this program runs it after its own runs, with the same options, and prints its ratio beside its
// own: both ways, this engine as built and built as its peer is, each over Box2D in the same
// process. The goal (at most 0.8) reads the second, like built beside like.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <numeric>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "AllocCounter.h"
#include "Goal.h"
#include "Rounds.h"
#include "ThreadClock.h"
#include "kite/geom/Vec2.h"
#include "kite/phys/Body.h"
#include "kite/phys/BodyList.h"
#include "kite/phys/BodyType.h"
#include "kite/phys/Material.h"
#include "kite/shape/Circle.h"
#include "kite/shape/Polygon.h"
#include "kite/shape/ShapeList.h"
#include "kite_impl/phys/KI_Body.h"
#include "kite_impl/space/KI_Space.h"

namespace {

using runtime::Ref;

constexpr int kSteps = 600;
constexpr double kDt = 1.0 / 60;
// This engine's time over Box2D's on the same scene.
constexpr double kGoalRatio = 0.8;

// --- this engine ---------------------------------------------------------------------------

struct KiteScene {
    std::unique_ptr<kite_impl::space::KI_Space> space = std::make_unique<kite_impl::space::KI_Space>();
    Ref<kite::phys::Material> mat = runtime::make<kite::phys::Material>(0, 0.6, 0.6, 1);

    KiteScene() { space->gravityy = 600; }

    kite::phys::Body* body(bool isStatic, double x, double y) {
        auto pos = runtime::make<kite::geom::Vec2>(x, y);
        auto b = runtime::make<kite::phys::Body>(
            isStatic ? kite::phys::BodyType::get_STATIC() : kite::phys::BodyType::get_DYNAMIC(), pos.get());
        (void)space->wrap_bodies->push(b.get());
        return b.get();
    }
    void poly(kite::phys::Body* b, std::initializer_list<std::pair<double, double>> pts) {
        std::vector<Ref<kite::geom::Vec2>> vs;
        for (auto [x, y] : pts) vs.push_back(runtime::make<kite::geom::Vec2>(x, y));
        auto p = runtime::make<kite::shape::Polygon>(vs);
        p->set_material(mat.get());
        (void)b->get_shapes()->push(p.get());
    }
    void rect(kite::phys::Body* b, double cx, double cy, double hw, double hh) {
        poly(b, {{cx - hw, cy - hh}, {cx + hw, cy - hh}, {cx + hw, cy + hh}, {cx - hw, cy + hh}});
    }
    void disk(kite::phys::Body* b, double cx, double cy, double r) {
        auto c = runtime::make<kite::geom::Vec2>(cx, cy);
        auto s = runtime::make<kite::shape::Circle>(r, c.get());
        s->set_material(mat.get());
        (void)b->get_shapes()->push(s.get());
    }
    void step() const { space->step(kDt, 10, 10); }
};

void kitePyramid(KiteScene& s, int rows) {
    s.rect(s.body(true, 640, 700), 0, 0, 2000, 10);
    for (int r = 0; r < rows; ++r)
        for (int i = 0; i < rows - r; ++i)
            s.rect(s.body(false, 640 + (i - (rows - r) / 2.0) * 21, 680 - r * 20.0), 0, 0, 10, 10);
}

void kitePour(KiteScene& s) {
    s.rect(s.body(true, 640, 700), 0, 0, 300, 10);
    s.rect(s.body(true, 340, 500), 0, 0, 10, 200);
    s.rect(s.body(true, 940, 500), 0, 0, 10, 200);
    for (int i = 0; i < 1000; ++i) s.disk(s.body(false, 360 + (i % 40) * 14.5, 480 - (i / 40) * 14.5), 0, 0, 6);
}

void kiteTerrain(KiteScene& s) {
    for (int cx = 0; cx < 43; ++cx)
        for (int cy = 12; cy < 24; ++cy) {
            kite::phys::Body* b = s.body(true, cx * 30, cy * 30);
            for (int q = 0; q < 4; ++q) {
                const double x0 = (q % 2) * 15, y0 = (q / 2) * 15;
                s.poly(b, {{x0, y0}, {x0 + 15, y0}, {x0 + 15, y0 + 15}, {x0, y0 + 15}});
            }
        }
    for (int a = 0; a < 8; ++a) {
        kite::phys::Body* b = s.body(false, 100 + a * 140, 250);
        s.disk(b, 20, 12, 10);
        s.disk(b, 20, 49, 10);
        s.rect(b, 20.5, 32.5, 8.5, 21.5);
        b->ki_inner->norotate = true;
        b->ki_inner->invalidate_inertia();
    }
}

// --- Box2D -----------------------------------------------------------------------------------

constexpr float kPx = 30.f;

struct Box2DScene {
    b2World world{b2Vec2(0, 600 / kPx)};

    b2Body* body(bool isStatic, float x, float y, bool fixedRotation = false) {
        b2BodyDef d;
        d.type = isStatic ? b2_staticBody : b2_dynamicBody;
        d.position.Set(x / kPx, y / kPx);
        d.fixedRotation = fixedRotation;
        return world.CreateBody(&d);
    }
    static void fixture(b2Body* b, const b2Shape& s) {
        b2FixtureDef f;
        f.shape = &s;
        f.density = 1;
        f.friction = 0.6f;
        b->CreateFixture(&f);
    }
    static void rect(b2Body* b, float cx, float cy, float hw, float hh) {
        b2PolygonShape s;
        s.SetAsBox(hw / kPx, hh / kPx, b2Vec2(cx / kPx, cy / kPx), 0);
        fixture(b, s);
    }
    static void disk(b2Body* b, float cx, float cy, float r) {
        b2CircleShape s;
        s.m_radius = r / kPx;
        s.m_p.Set(cx / kPx, cy / kPx);
        fixture(b, s);
    }
    void step() { world.Step(static_cast<float>(kDt), 10, 10); }
};

void box2dPyramid(Box2DScene& s, int rows) {
    Box2DScene::rect(s.body(true, 640, 700), 0, 0, 2000, 10);
    for (int r = 0; r < rows; ++r)
        for (int i = 0; i < rows - r; ++i)
            Box2DScene::rect(s.body(false, 640 + (i - (rows - r) / 2.f) * 21, 680 - r * 20.f), 0, 0, 10, 10);
}

void box2dPour(Box2DScene& s) {
    Box2DScene::rect(s.body(true, 640, 700), 0, 0, 300, 10);
    Box2DScene::rect(s.body(true, 340, 500), 0, 0, 10, 200);
    Box2DScene::rect(s.body(true, 940, 500), 0, 0, 10, 200);
    for (int i = 0; i < 1000; ++i)
        Box2DScene::disk(s.body(false, 360 + (i % 40) * 14.5f, 480 - (i / 40) * 14.5f), 0, 0, 6);
}

void box2dTerrain(Box2DScene& s) {
    for (int cx = 0; cx < 43; ++cx)
        for (int cy = 12; cy < 24; ++cy) {
            b2Body* b = s.body(true, cx * 30.f, cy * 30.f);
            for (int q = 0; q < 4; ++q) {
                const float x0 = (q % 2) * 15.f, y0 = (q / 2) * 15.f;
                b2Vec2 v[4] = {{x0 / kPx, y0 / kPx},
                               {(x0 + 15) / kPx, y0 / kPx},
                               {(x0 + 15) / kPx, (y0 + 15) / kPx},
                               {x0 / kPx, (y0 + 15) / kPx}};
                b2PolygonShape p;
                p.Set(v, 4);
                b->CreateFixture(&p, 0);
            }
        }
    for (int a = 0; a < 8; ++a) {
        b2Body* b = s.body(false, 100 + a * 140.f, 250, true);
        Box2DScene::disk(b, 20, 12, 10);
        Box2DScene::disk(b, 20, 49, 10);
        Box2DScene::rect(b, 20.5f, 32.5f, 8.5f, 21.5f);
    }
}

// --- results ------------------------------------------------------------------------------

// The speed work must not change a single result: after 600 steps each scene's bodies (in the
// space's order) are hashed bit for bit over pose and velocities and compared with the hash the
// step gave before that work. The program fails when a hash differs.
uint64_t kitePoseHash(const std::function<void(KiteScene&)>& build) {
    KiteScene scene;
    build(scene);
    for (int i = 0; i < kSteps; ++i) scene.step();
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](double d) {
        uint64_t bits = 0;
        std::memcpy(&bits, &d, sizeof bits);
        for (int i = 0; i < 8; ++i) {
            h ^= (bits >> (8 * i)) & 0xff;
            h *= 1099511628211ull;
        }
    };
    for (auto* n = scene.space->bodies.head; n; n = n->next) {
        const kite_impl::phys::KI_Body* b = n->elt;
        for (double d : {b->posx, b->posy, b->rot, b->velx, b->vely, b->angvel}) mix(d);
    }
    return h;
}

// --- runs ------------------------------------------------------------------------------------

// One run of a scene: a fresh world (not timed), then 600 steps on the thread's processor clock;
// answers their seconds. A whole run reads the clock at its two ends alone. A run read step by
// step (`steps`, kSteps long, made before) reads it around each step too, which adds what a
// reading costs (near a microsecond here) to every step of either engine. `warmAllocs` gets the
// allocations of the steps after the world's first 120, by which its own working lists have
// reached their size.
constexpr int kWorldWarmSteps = 120;

template <class Scene>
double runOnce(const std::function<void(Scene&)>& build, uint64_t& warmAllocs, std::vector<double>* steps = nullptr) {
    auto scene = std::make_unique<Scene>();
    build(*scene);
    const auto step = [&](int i) {
        if (!steps) return scene->step();
        const auto start = bench::ThreadClock::now();
        scene->step();
        (*steps)[i] = std::chrono::duration<double>(bench::ThreadClock::now() - start).count();
    };
    const auto start = bench::ThreadClock::now();
    for (int i = 0; i < kWorldWarmSteps; ++i) step(i);
    const bench::AllocScope scope;
    for (int i = kWorldWarmSteps; i < kSteps; ++i) step(i);
    const auto end = bench::ThreadClock::now();
    warmAllocs = scope.count();
    return std::chrono::duration<double>(end - start).count();
}

// Each step's least time over the runs read step by step. A scene's step n does the same work in
// every run (the pose hash holds it), so their sum is what a run would take if no step ever met
// another program's turn: no run a user meets takes so little, and a step of the terrain scene
// lasts a few of the clock's steps. Printed beside the goal, never deciding it.
class LeastSteps {
public:
    LeastSteps() : least_(kSteps, std::numeric_limits<double>::infinity()) {}
    void take(const std::vector<double>& steps) {
        for (int i = 0; i < kSteps; ++i) least_[i] = std::min(least_[i], steps[i]);
    }
    [[nodiscard]] double seconds() const { return std::accumulate(least_.begin(), least_.end(), 0.0); }

private:
    std::vector<double> least_;
};

struct SceneDef {
    std::string name;
    std::function<void(KiteScene&)> kite;
    std::function<void(Box2DScene&)> box2d;
    uint64_t poseHash;  // what the step gave before the speed work (the pyramids: once their rows touched)
};

const std::vector<SceneDef>& scenes() {
    static const std::vector<SceneDef> defs = {
        {"pyramid20", [](KiteScene& s) { kitePyramid(s, 20); }, [](Box2DScene& s) { box2dPyramid(s, 20); },
         0x5a992e096c7f712aull},
        {"pyramid40", [](KiteScene& s) { kitePyramid(s, 40); }, [](Box2DScene& s) { box2dPyramid(s, 40); },
         0x7492cdf96640ae2eull},
        {"pour", kitePour, box2dPour, 0xa79a0362ce018437ull},
        {"terrain", kiteTerrain, box2dTerrain, 0xaeb39ce6d36fccffull},
    };
    return defs;
}

// Each scene's figures, for the table after the runs: milliseconds per 600 steps.
struct SceneTimes {
    double kiteLeastMs;
    double box2dLeastMs;
    double ratio;
    double ratioOfLeastSteps;
};
std::map<std::string, SceneTimes>& sceneTimes() {
    static std::map<std::string, SceneTimes> times;
    return times;
}

// Both engines in one loop, taking turns at going first, so that both see the same moments of the
// machine's load. Each iteration runs each engine twice: a whole run and a run read step by step.
// The goal reads the whole runs, as a user meets them, the same way for both engines: each one's
// least whole run (every run repeats the same work, see Rounds.h); a burst of another program's
// work on one run moved a ratio of sums by half. Beside it: the ratio of the median whole runs,
// that of the sums of least steps (see LeastSteps) and that of the mean whole runs. The time
// column is this engine's whole run; the allocations are those of each engine's last run, when the
// runs before have filled every pool the scene needs.
void BM_World(benchmark::State& state, const SceneDef& d) {
    bench::Rounds kiteRuns(bench::threadClock(), 64);
    bench::Rounds box2dRuns(bench::threadClock(), 64);
    LeastSteps kiteLeast;
    LeastSteps box2dLeast;
    std::vector<double> steps(kSteps);
    uint64_t kiteAllocs = 0;
    uint64_t box2dAllocs = 0;
    int64_t pairs = 0;
    for (auto _ : state) {
        const bool box2dFirst = (pairs & 1) != 0;
        double kite = 0;
        for (const bool box2dTurn : {box2dFirst, !box2dFirst}) {
            if (box2dTurn) {
                box2dRuns.addSeconds(runOnce(d.box2d, box2dAllocs));
            } else {
                kite = runOnce(d.kite, kiteAllocs);
                kiteRuns.addSeconds(kite);
            }
        }
        for (const bool box2dTurn : {box2dFirst, !box2dFirst}) {
            if (box2dTurn) {
                (void)runOnce(d.box2d, box2dAllocs, &steps);
                box2dLeast.take(steps);
            } else {
                (void)runOnce(d.kite, kiteAllocs, &steps);
                kiteLeast.take(steps);
            }
        }
        state.SetIterationTime(kite);
        ++pairs;
    }
    const auto warmSteps = static_cast<double>(kSteps - kWorldWarmSteps);
    const double ratio = bench::ratioOf(kiteRuns.leastMs(), box2dRuns.leastMs());
    const double ratioOfLeastSteps = bench::ratioOf(kiteLeast.seconds(), box2dLeast.seconds());
    state.counters["ms"] = kiteRuns.leastMs();
    state.counters["box2d ms"] = box2dRuns.leastMs();
    state.counters["x_box2d"] = ratio;
    state.counters["x_box2d_of_medians"] = bench::ratioOf(kiteRuns.medianMs(), box2dRuns.medianMs());
    state.counters["x_box2d_of_least_steps"] = ratioOfLeastSteps;
    state.counters["x_box2d_of_sums"] = bench::ratioOf(kiteRuns.meanMs(), box2dRuns.meanMs());
    state.counters["allocs_per_warm_step"] = static_cast<double>(kiteAllocs) / warmSteps;
    state.counters["box2d allocs_per_warm_step"] = static_cast<double>(box2dAllocs) / warmSteps;
    sceneTimes()[d.name] = {kiteRuns.leastMs(), box2dRuns.leastMs(), ratio, ratioOfLeastSteps};
}

// How the program built as the peer is hands each scene's figures to the program that runs it.
constexpr std::string_view kAsPeerLine = "built as the peer:";

#ifndef WORLD_BUILT_AS_PEER
// The figures of the program built as the peer is, by scene: what it printed after its runs. Its
// output (both streams) is passed on indented, so that no line of it reads as one of this
// program's own.
struct AsPeer {
    std::map<std::string, SceneTimes> times;
    bool ran = false;
};
AsPeer runAsPeer(const std::vector<std::string>& args) {
    AsPeer result;
    std::string program = WORLD_AS_PEER;
    std::vector<std::string> given = args;
    std::vector<char*> argv{program.data()};
    for (std::string& a : given) argv.push_back(a.data());
    argv.push_back(nullptr);
    int out[2];
    if (::pipe(out) != 0) return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned != 0) {
        ::close(out[0]);
        std::printf("%s does not start\n", program.c_str());
        return result;
    }
    std::FILE* in = ::fdopen(out[0], "r");
    char line[4096];
    while (in && std::fgets(line, sizeof line, in)) {
        std::printf("  %s", line);
        char scene[64];
        SceneTimes t{};
        if (std::string_view(line).starts_with(kAsPeerLine) &&
            std::sscanf(line + kAsPeerLine.size(), "%63s %lf %lf %lf %lf", scene, &t.kiteLeastMs, &t.box2dLeastMs,
                        &t.ratio, &t.ratioOfLeastSteps) == 5)
            result.times[scene] = t;
    }
    if (in) std::fclose(in);
    std::fflush(stdout);
    int status = 0;
    result.ran = ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return result;
}
#endif

}  // namespace

int main(int argc, char** argv) {
#ifndef WORLD_BUILT_AS_PEER
    // Declared before any benchmark runs.
    std::vector<bench::Goal> goals;
    for (const SceneDef& d : scenes()) goals.emplace_back("World/" + d.name + "/x_box2d", kGoalRatio);
    // The program built as the peer is runs with the same options (the benchmark library takes its
    // own out of argv), except a file to write the results to, which it would write over.
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        if (!std::string_view(argv[i]).starts_with("--benchmark_out")) args.emplace_back(argv[i]);
#endif
    for (const SceneDef& d : scenes()) {
        benchmark::RegisterBenchmark(("World/" + d.name).c_str(), [&d](benchmark::State& st) { BM_World(st, d); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(4);
    }
    benchmark::Initialize(&argc, argv);
    // Hashed first. Ids and pooled records carry over from one world to the next, but no outcome
    // does: each scene's results depend on that scene alone, whatever ran before it.
    int changed = 0;
    std::printf("\n%-10s %18s %s\n", "scene", "pose hash", "results");
    for (const SceneDef& d : scenes()) {
        const uint64_t h = kitePoseHash(d.kite);
        changed += h != d.poseHash;
        std::printf("%-10s 0x%016llx %s\n", d.name.c_str(), static_cast<unsigned long long>(h),
                    h == d.poseHash ? "identical" : "CHANGED");
    }
    benchmark::RunSpecifiedBenchmarks();
#ifdef WORLD_BUILT_AS_PEER
    std::printf("\nthe physics layer built with %s\n", WORLD_BUILT_AS_PEER);
    for (const SceneDef& d : scenes()) {
        const auto times = sceneTimes().find(d.name);
        if (times == sceneTimes().end()) continue;
        std::printf("%s %s %.6f %.6f %.6f %.6f\n", kAsPeerLine.data(), d.name.c_str(), times->second.kiteLeastMs,
                    times->second.box2dLeastMs, times->second.ratio, times->second.ratioOfLeastSteps);
    }
    benchmark::Shutdown();
    return changed ? 1 : 0;
#else
    for (size_t i = 0; i < scenes().size(); ++i)
        if (sceneTimes().contains(scenes()[i].name)) goals[i].begin();
    std::printf("\n== %s\n", WORLD_AS_PEER);
    std::fflush(stdout);
    const AsPeer asPeer = runAsPeer(args);
    std::printf("\nms per 600 steps, least whole run: this engine as built (-O3 -DNDEBUG), then with its physics\n"
                "layer built with Box2D's two flags (-UNDEBUG -fstack-protector-strong), each beside Box2D in the\n"
                "same program. The goal reads the second.\n");
    std::printf("%-10s %9s %9s %8s %12s %9s %8s %14s\n", "scene", "kite", "box2d", "ratio", "kite alike", "box2d",
                "ratio", "of least steps");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (size_t i = 0; i < scenes().size(); ++i) {
        const SceneDef& d = scenes()[i];
        const auto times = sceneTimes().find(d.name);
        if (times == sceneTimes().end()) continue;
        const auto alike = asPeer.times.find(d.name);
        const bool read = asPeer.ran && alike != asPeer.times.end();
        const SceneTimes a = read ? alike->second : SceneTimes{nan, nan, nan, nan};
        std::printf("%-10s %9.1f %9.1f %8.2f %12.1f %9.1f %8.2f %14.2f\n", d.name.c_str(), times->second.kiteLeastMs,
                    times->second.box2dLeastMs, times->second.ratio, a.kiteLeastMs, a.box2dLeastMs, a.ratio,
                    a.ratioOfLeastSteps);
        if (read) goals[i].record(a.ratio);
    }
    benchmark::Shutdown();
    return changed || !asPeer.ran ? 1 : 0;
#endif
}
