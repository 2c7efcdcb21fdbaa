// One emitter keeping 5,000 particles alive on one camera, the frame a state runs for it: the
// emitter's update (100 launches per step, every setting drawn, every range moving, every particle
// moved) and the sprite draw that queues the particles on the camera. Limit: 2 ms per frame, and
// no allocation once every particle has been made and the camera's batches exist. Prints the
// ratio of the update and of the whole frame against the limit; 1,000 particles for scale. The
// *_cpu_ms figures count this thread's processor time only. Every frame does the same work, so the
// goal reads the least frame: a busy machine still lengthens the others (see Rounds.h).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "AllocCounter.h"
#include "Goal.h"
#include "Rounds.h"
#include "ThreadClock.h"
#include "finch/CameraList.h"
#include "finch/FinCamera.h"
#include "finch/FinG.h"
#include "finch/effects/particles/FinTypedEmitter.h"
#include "finch/math/FinRandom.h"
#include "finch/system/frontEnds/BitmapFrontEnd.h"
#include "heron/display/BitmapData.h"
#include "runtime/Value.h"

namespace {

using finch::FinCamera;
using finch::FinG;
using finch::effects::particles::FinEmitterMode;
using finch::effects::particles::FinTypedEmitter;
using runtime::make;
using runtime::Ref;

constexpr double kStep = 1.0 / 60;
constexpr double kLimitMs = 2.0;

const bench::Goal emitterGoals[] = {{"EmitterFrame/5000/ms", kLimitMs},
                                    {"EmitterFrame/5000/allocs_per_frame", 0},
                                    {"EmitterFrame/1000/ms", kLimitMs},
                                    {"EmitterFrame/1000/allocs_per_frame", 0}};

void BM_EmitterFrame(benchmark::State& state) {
    const auto particles = static_cast<int32_t>(state.range(0));
    const std::string name = "EmitterFrame/" + std::to_string(particles);
    const bench::Goal msGoal = bench::Goal::declared(name + "/ms");
    const bench::Goal allocsGoal = bench::Goal::declared(name + "/allocs_per_frame");
    msGoal.begin();
    allocsGoal.begin();
    FinG::renderTile = true;
    FinG::renderBlit = false;
    FinG::random = make<finch::math::FinRandom>(5000);
    auto camera = make<FinCamera>(0, 0, 640, 480, 1);
    auto cameras = make<finch::CameraList>();
    cameras->items.push_back(camera);
    const Ref<finch::CameraList> savedDefaults = FinCamera::_defaultCameras;
    FinCamera::_defaultCameras = cameras;

    // Dust: a wide strip, launched upward in a cone, slowed, pulled down, shrinking, fading and
    // reddening, turning as it goes.
    auto emitter = make<FinTypedEmitter>(20, 400);
    emitter->loadParticles(runtime::Value(make<heron::display::BitmapData>(4, 4, true, 0xFFFFFFFFu)), particles);
    emitter->width = 600;
    emitter->height = 20;
    emitter->launchMode = FinEmitterMode::CIRCLE;
    emitter->launchAngle->set(-150, -30);
    emitter->speed->set(60, 140, 0, 20);
    emitter->lifespan->set(2.5, 3.5);
    emitter->angularVelocity->set(-90, 90, 0, 0);
    emitter->scale->set(1, 1, 1.5, 1.5, 0.25, 0.25, 0.5, 0.5);
    emitter->keepScaleRatio = true;
    emitter->alpha->set(0.8, 1, 0, 0);
    emitter->color->set(static_cast<int32_t>(0xFFFFFFFFu), static_cast<int32_t>(0xFFFFFFFFu), static_cast<int32_t>(0xFFC04020u),
                        static_cast<int32_t>(0xFFE06040u));
    emitter->drag->set(10, 10, 20, 20, 30, 30, 40, 40);
    emitter->acceleration->set(0, 40, 0, 60, 0, 80, 0, 120);
    // 100 launches a step: the ring of 5,000 turns over every 50 steps, well within a lifespan.
    emitter->start(false, kStep / 100.5, 0);

    auto drawFrame = [&] {
        camera->clearDrawStack();
        emitter->draw();
    };
    for (int i = 0; i < 120; ++i) {  // every particle made, launched and alive; batches made
        emitter->update(kStep);
        drawFrame();
    }

    using Clock = std::chrono::steady_clock;
    Clock::duration updating{}, drawing{};
    bench::ThreadClock::duration updatingCpu{}, drawingCpu{};
    uint64_t allocations = 0;
    int64_t living = 0;
    bench::Rounds frames;
    for (auto _ : state) {
        bench::AllocScope allocs;
        const auto c0 = bench::ThreadClock::now();
        const auto t0 = Clock::now();
        emitter->update(kStep);
        const auto t1 = Clock::now();
        const auto c1 = bench::ThreadClock::now();
        drawFrame();
        const auto t2 = Clock::now();
        const auto c2 = bench::ThreadClock::now();
        frames.add(c2 - c0);
        updatingCpu += c1 - c0;
        drawingCpu += c2 - c1;
        allocations += allocs.count();
        updating += t1 - t0;
        drawing += t2 - t1;
        living += emitter->countLiving();
    }
    const double frameCount = static_cast<double>(state.iterations());
    const double updateMs = std::chrono::duration<double, std::milli>(updating).count() / frameCount;
    const double drawMs = std::chrono::duration<double, std::milli>(drawing).count() / frameCount;
    const double ms = updateMs + drawMs;
    const double updateCpuMs = std::chrono::duration<double, std::milli>(updatingCpu).count() / frameCount;
    const double drawCpuMs = std::chrono::duration<double, std::milli>(drawingCpu).count() / frameCount;
    state.counters["update_cpu_ms"] = updateCpuMs;
    state.counters["draw_cpu_ms"] = drawCpuMs;
    state.counters["update_cpu_ratio"] = updateCpuMs / kLimitMs;
    state.counters["ratio_cpu"] = (updateCpuMs + drawCpuMs) / kLimitMs;
    state.counters["update_ms"] = updateMs;
    state.counters["draw_ms"] = drawMs;
    state.counters["frame_ms"] = ms;
    state.counters["limit_ms"] = kLimitMs;
    state.counters["update_ratio"] = updateMs / kLimitMs;
    state.counters["ratio"] = ms / kLimitMs;
    state.counters["least_cpu_ms"] = frames.leastMs();
    state.counters["median_cpu_ms"] = frames.medianMs();
    state.counters["allocs/frame"] = static_cast<double>(allocations) / frameCount;
    msGoal.record(frames.leastMs());
    allocsGoal.record(state.counters["allocs/frame"]);
    state.counters["living"] = static_cast<double>(living) / frameCount;

    emitter->destroy();
    camera->destroy();
    FinCamera::_defaultCameras = savedDefaults;
    FinG::bitmap->reset();
}
BENCHMARK(BM_EmitterFrame)->Arg(5000)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
