#include <benchmark/benchmark.h>

#include <cstdlib>

#include "AllocCounter.h"
#include "runtime/NativeEntry.h"
#include "runtime/Value.h"
#include "wren/_internal/backend/native/NativeCFFI.h"
#include "wren/_internal/backend/native/NativeOpenGLRenderContext.h"

namespace {

using runtime::Value;
using wren::_internal::backend::native::NativeCFFI;
using wren::_internal::backend::native::NativeOpenGLRenderContext;

void bindInProcessSlots() {
    for (const auto& slot : NativeCFFI::slots_()) {
        const runtime::native::Entry* entry = runtime::native::findEntry(slot.name);
        if (entry && entry->signature == slot.signature) NativeCFFI::setSlot_(slot.name, entry->function);
    }
}

// One hidden window with an ES context for the whole program; it is never closed.
runtime::Ref<NativeOpenGLRenderContext> liveContext() {
    static runtime::Ref<NativeOpenGLRenderContext> context = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        bindInProcessSlots();
        static Value* application = new Value(NativeCFFI::wren_application_create());
        static Value* window = new Value(NativeCFFI::wren_window_create(*application, 16, 16, 0x8 | 0x1000 | 0x10000, "bench"));
        NativeCFFI::wren_window_context_make_current(*window);
        return runtime::make<NativeOpenGLRenderContext>();
    }();
    return context;
}

// A state change as the renderers issue it: a constant read from the object, one slot call.
void BM_EnableDisable(benchmark::State& state) {
    auto gl = liveContext();
    bench::AllocScope allocs;
    for (auto _ : state) {
        gl->enable(gl->BLEND);
        gl->disable(gl->BLEND);
    }
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocs.count()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_EnableDisable);

// A bind keeps the binding record as well as reaching GL.
void BM_BindBuffer(benchmark::State& state) {
    auto gl = liveContext();
    auto buffer = gl->createBuffer();
    bench::AllocScope allocs;
    for (auto _ : state) {
        gl->bindBuffer(gl->ARRAY_BUFFER, buffer);
        gl->bindBuffer(gl->ARRAY_BUFFER, nullptr);
    }
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocs.count()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BindBuffer);

// After the first request an extension is a map lookup or two, and allocates nothing.
void BM_RepeatedGetExtension(benchmark::State& state) {
    auto gl = liveContext();
    // The first reported extension that has an object, so that the whole path runs.
    std::string name;
    for (const Value& reported : gl->getSupportedExtensions()->items) {
        name = reported.toString();
        if (gl->getExtension(name)) break;
    }
    bench::AllocScope allocs;
    for (auto _ : state) benchmark::DoNotOptimize(gl->getExtension(name));
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocs.count()), benchmark::Counter::kAvgIterations);
    state.SetLabel(name);
}
BENCHMARK(BM_RepeatedGetExtension);

}  // namespace
