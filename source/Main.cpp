#include "source/Main.h"

#include "heron/display/Graphics.h"
#include "heron/display/Stage.h"
#include "heron/events/Event.h"
#include "runtime/ClassInfo.h"
#include "runtime/Weak.h"

RUNTIME_REGISTER_CLASS(Main, "Main", heron::display::Sprite) {
    c.constructor([](runtime::Args) { return runtime::make<Main>(); });
}

Main::Main() {
    addEventListener("addedToStage", heron::events::EventListener::bind(this, &Main::this_onAddedToStage));
}

void Main::this_onAddedToStage(heron::events::Event&) {
    removeEventListener("addedToStage", heron::events::EventListener::bind(this, &Main::this_onAddedToStage));
    // The stage may outlive this sprite: its listener holds it weakly.
    runtime::Weak<Main> self(this);
    stage->addEventListener("resize", [self](heron::events::Event&) {
        if (Main* main = self.get()) main->fill_();
    });
    fill_();
}

void Main::fill_() {
    if (!stage) return;
    heron::display::Graphics& graphics = get_graphics();
    graphics.clear();
    graphics.beginFill(kColor, 1);
    graphics.drawRect(0, 0, stage->stageWidth, stage->stageHeight);
}
