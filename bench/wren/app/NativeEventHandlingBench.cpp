#include <benchmark/benchmark.h>

#include "AllocCounter.h"
#include "wren/_internal/backend/native/NativeApplication.h"
#include "wren/_internal/backend/native/NativeCFFI.h"
#include "wren/app/Application.h"
#include "wren/ui/Touch.h"
#include "wren/ui/Window.h"

namespace {

struct Shell {
    Shell() {
        wren::_internal::backend::native::NativeCFFI::__init();
        app = runtime::make<wren::app::Application>();
        runtime::Value attributes = runtime::Value::object();
        attributes.setField("width", 64);
        attributes.setField("height", 48);
        runtime::Value context = runtime::Value::object();
        context.setField("hardware", false);
        attributes.setField("context", context);
        window = runtime::make<wren::ui::Window>(app.get(), attributes);
        app->addWindow_(window);
    }
    runtime::Ref<wren::app::Application> app;
    runtime::Ref<wren::ui::Window> window;
};

// One key press and release, one pointer move and one touch start-move-end per iteration, through
// the handlers with a listener on each list: steady use allocates nothing ("allocs" stays 0).
void BM_InputEventHandling(benchmark::State& state) {
    Shell shell;
    auto& backend = *shell.app->__backend;
    int64_t seen = 0;
    shell.window->onKeyDown->add([&](int32_t key, int32_t) { seen += key; });
    shell.window->onKeyUp->add([&](int32_t key, int32_t) { seen -= key; });
    shell.window->onMouseMove->add([&](double x, double) { seen += static_cast<int64_t>(x); });
    auto touched = wren::app::_Event_wren_ui_Touch_Void::Listener([&](const runtime::Ref<wren::ui::Touch>& t) { seen += t->id; });
    wren::ui::Touch::onStart->add(touched);
    wren::ui::Touch::onMove->add(touched);
    wren::ui::Touch::onEnd->add(touched);
    auto round = [&] {
        backend.keyEventInfo->windowID = shell.window->id;
        backend.keyEventInfo->keyCode = 65;
        backend.keyEventInfo->type = 0;
        backend.handleKeyEvent();
        backend.keyEventInfo->type = 1;
        backend.handleKeyEvent();
        backend.mouseEventInfo->windowID = shell.window->id;
        backend.mouseEventInfo->type = 2;
        backend.mouseEventInfo->x = 3;
        backend.handleMouseEvent();
        backend.touchEventInfo->id = 5;
        for (int type : {0, 2, 1}) {
            backend.touchEventInfo->type = type;
            backend.handleTouchEvent();
        }
    };
    round();  // the first touch object is made here, outside the measured loop
    bench::AllocScope allocs;
    for (auto _ : state) {
        round();
        benchmark::ClobberMemory();
    }
    state.counters["allocs"] = static_cast<double>(allocs.count());
    benchmark::DoNotOptimize(seen);
    wren::ui::Touch::onStart->remove(touched);
    wren::ui::Touch::onMove->remove(touched);
    wren::ui::Touch::onEnd->remove(touched);
}
BENCHMARK(BM_InputEventHandling);

}  // namespace
