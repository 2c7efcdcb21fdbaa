// The callback phase at the end of a step: 1,000 balls resting on the ground, each pair with an
// ONGOING listener, so every step queues and delivers 1,000 interaction events. Compared with the
// same scene without the listener, and counted for allocations once the pools are warm (0).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "AllocCounter.h"
#include "Goal.h"
#include "kite/Config.h"
#include "kite/callbacks/CbEvent.h"
#include "kite/callbacks/CbType.h"
#include "kite/callbacks/InteractionCallback.h"
#include "kite/callbacks/InteractionListener.h"
#include "kite/callbacks/InteractionType.h"
#include "kite/callbacks/ListenerList.h"
#include "kite/geom/Vec2.h"
#include "kite/phys/Body.h"
#include "kite/phys/BodyType.h"
#include "kite/shape/Circle.h"
#include "kite/shape/Polygon.h"
#include "kite/shape/ShapeList.h"
#include "kite/space/Space.h"

namespace {

using kite::geom::Vec2;
using kite::phys::Body;
using runtime::make;
using runtime::Ref;

const bench::Goal silentGoal("CallbackPhase1000Contacts/silent/allocs", 0);
const bench::Goal listeningGoal("CallbackPhase1000Contacts/listening/allocs", 0);

void BM_CallbackPhase1000Contacts(benchmark::State& state) {
    const bool listening = state.range(0) != 0;
    const bench::Goal& allocsGoal = listening ? listeningGoal : silentGoal;
    allocsGoal.begin();
    // Resting bodies would fall asleep and stop reporting; this measures the awake case.
    const int32_t sleepDelay = kite::Config::sleepDelay;
    kite::Config::sleepDelay = 1 << 30;
    {
        auto space = make<kite::space::Space>(Vec2::get(0, 600, true).get());
        auto groundT = make<kite::callbacks::CbType>();
        auto ballT = make<kite::callbacks::CbType>();
        auto ground = make<Body>(kite::phys::BodyType::get_STATIC(), Vec2::get(5000, 500, true).get());
        (void)ground->get_shapes()->add(
            make<kite::shape::Polygon>(kite::shape::Polygon::rect(-5200, -20, 10400, 40, true)).get());
        ground->addCbType(groundT.get());
        ground->set_space(space.get());
        for (int i = 0; i < 1000; ++i) {
            auto b = make<Body>(kite::phys::BodyType::get_DYNAMIC(), Vec2::get(i * 10.0, 476, true).get());
            (void)b->get_shapes()->add(make<kite::shape::Circle>(4).get());
            b->addCbType(ballT.get());
            b->set_space(space.get());
        }
        int64_t heard = 0;
        auto listener = make<kite::callbacks::InteractionListener>(
            kite::callbacks::CbEvent::get_ONGOING().get(), kite::callbacks::InteractionType::get_COLLISION().get(),
            ballT.get(), groundT.get(), [&heard](kite::callbacks::InteractionCallback*) { ++heard; });
        if (listening) (void)space->get_listeners()->add(listener.get());
        for (int i = 0; i < 120; ++i) space->step(1.0 / 60);  // settled, pools warm
        heard = 0;
        uint64_t allocs = 0;
        for (auto _ : state) {
            bench::AllocScope scope;
            space->step(1.0 / 60);
            allocs += scope.count();
        }
        state.counters["allocs/step"] = benchmark::Counter(double(allocs), benchmark::Counter::kAvgIterations);
        state.counters["events/step"] = benchmark::Counter(double(heard), benchmark::Counter::kAvgIterations);
        allocsGoal.record(double(allocs));
    }
    kite::Config::sleepDelay = sleepDelay;
}
BENCHMARK(BM_CallbackPhase1000Contacts)->ArgName("listening")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
