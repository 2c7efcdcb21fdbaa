// The front ends' share of a steady frame: one update step and one draw of a game whose state is
// empty, so that all the frame spends goes to what the game object asks of the front ends: the
// step and draw signals (each with a listener), the keyboard, mouse and gamepad managers, the
// sound front end with 64 looping sounds (32 of them playing, as many channels as there are),
// five plugins (the timer, tween, mouse-event and input-text managers and one of the game's own)
// and four cameras in tile mode updated, locked, filled, rendered and unlocked. Against the 0.2 ms
// a frame may spend on them, in the benchmark thread's processor time of the least round of 200
// frames; a warm frame allocates nothing.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "AllocCounter.h"
#include "FinInputs.h"
#include "Goal.h"
#include "Rounds.h"
#include "ThreadClock.h"
#include "SoundFixtures.h"
#include "WrenBytes.h"
#include "finch/FinBasic.h"
#include "finch/FinCamera.h"
#include "finch/FinG.h"
#include "finch/FinGame.h"
#include "finch/FinState.h"
#include "finch/sound/FinSound.h"
#include "finch/system/frontEnds/BitmapFrontEnd.h"
#include "finch/system/frontEnds/CameraFrontEnd.h"
#include "finch/system/frontEnds/PluginFrontEnd.h"
#include "finch/system/frontEnds/SoundFrontEnd.h"
#include "heron/media/Sound.h"
#include "wren/_internal/backend/native/NativeCFFI.h"
#include "wren/media/AudioBuffer.h"

namespace {

using finch::FinG;

constexpr double kLimitUs = 200;
constexpr int kSounds = 64;

struct CountingPlugin : finch::FinBasic {
    void update(double) override { ++updates; }
    void draw() override { ++draws; }
    int64_t updates = 0;
    int64_t draws = 0;
};

const bench::Goal frontEndsGoal("FrontEndsShareOfAFrame/us", kLimitUs);
const bench::Goal frontEndsAllocsGoal("FrontEndsShareOfAFrame/allocs_per_frame", 0);

void BM_FrontEndsShareOfAFrame(benchmark::State& state) {
    frontEndsGoal.begin();
    frontEndsAllocsGoal.begin();
    wren::_internal::backend::native::NativeCFFI::__init();
    auto game = runtime::make<finch::FinGame>(640, 360, runtime::Value(), 60, 60, true);
    // Not on a stage: the input container (above which no camera goes) and the state are set here
    // as the game's creation and first switch would make them.
    game->addChild(game->_inputContainer.get());
    game->_state = runtime::make<finch::FinState>();
    FinG::renderTile = true;
    FinG::renderBlit = false;
    FinG::cameras->reset(runtime::make<finch::FinCamera>(0, 0, 320, 180, 1));
    for (int i = 1; i < 4; ++i) {
        auto camera = runtime::make<finch::FinCamera>((i % 2) * 320, (i / 2) * 180, 320, 180, 1);
        camera->bgColor = static_cast<int32_t>(0xFF203040u);
        FinG::cameras->add(camera, false);
    }
    auto plugin = runtime::make<CountingPlugin>();
    FinG::plugins->addPlugin(plugin);
    const auto pcm = testsupport::bytesOf(testsupport::makeWave(2, 16, 22050, 22050));
    const auto tone = heron::media::Sound::fromAudioBuffer(wren::media::AudioBuffer::fromBytes(pcm));
    // The display layer gives out 32 channels; a sound refused one would be recycled by the next
    // play, so the other half is loaded and listed without playing.
    for (int i = 0; i < kSounds; ++i) {
        if (i < kSounds / 2) (void)FinG::sound->play(runtime::Value(tone), 0.5, true, nullptr, false);
        else (void)FinG::sound->load(runtime::Value(tone), 0.5, true, nullptr, false);
    }

    int64_t heard = 0;
    const finch::util::_FinSignal::FinSignal0::Listener listener = [&heard] { ++heard; };
    const auto& s = *FinG::signals;
    for (const auto& signal : {s.preUpdate, s.postUpdate, s.preDraw, s.postDraw}) signal->add(listener);
    const auto frame = [&] {
        game->step();
        game->draw();
    };
    for (int i = 0; i < 4; ++i) frame();  // warm
    using Clock = bench::ThreadClock;
    // A frame lasts a few readings of the clock: a round is kFramesPerRound frames. Every round
    // repeats the same work: the goal reads the least (see Rounds.h).
    constexpr int kFramesPerRound = 200;
    bench::Rounds rounds;
    uint64_t allocs = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        bench::AllocScope scope;
        for (int i = 0; i < kFramesPerRound; ++i) frame();
        allocs += scope.count();
        rounds.add(Clock::now() - t0);
        benchmark::DoNotOptimize(heard);
    }
    const double frames = static_cast<double>(state.iterations()) * kFramesPerRound;
    const double us = rounds.leastMs() * 1000 / kFramesPerRound;
    state.counters["frame_us"] = us;
    state.counters["limit_us"] = kLimitUs;
    state.counters["ratio"] = us / kLimitUs;
    state.counters["allocs/frame"] = static_cast<double>(allocs) / frames;
    frontEndsGoal.record(us);
    frontEndsAllocsGoal.record(state.counters["allocs/frame"]);
    state.counters["sounds"] = FinG::sound->list->length;
    state.counters["plugins"] = static_cast<double>(FinG::plugins->list.size());
    state.counters["cameras"] = static_cast<double>(FinG::cameras->list.size());
    state.counters["inputs"] = static_cast<double>(FinG::inputs->list.size());
    state.counters["plugin_updates/frame"] = static_cast<double>(plugin->updates) / (frames + 4);

    for (const auto& signal : {s.preUpdate, s.postUpdate, s.preDraw, s.postDraw}) signal->remove(listener);
    FinG::sound->destroy(true);
    FinG::plugins->list.pop_back();
    while (!FinG::cameras->list.empty()) FinG::cameras->remove(FinG::cameras->list.front());
    FinG::camera = nullptr;
    FinG::bitmap->reset();
    game->_state->destroy();
    // Google Benchmark runs this function more than once: each run starts from the framework's
    // managers of its own game only.
    testsupport::dropInputManagers();
}
BENCHMARK(BM_FrontEndsShareOfAFrame);

}  // namespace
