// A stage on a real application-layer window (software context, SDL's offscreen driver), made
// and subscribed as the display layer's window does it, with a test clock for the display
// layer's timer. Window events are injected by dispatching the window's own listener lists, as
// the native loop does. `StageLog` records display events as "name:type:phase" lines plus any
// detail the test adds.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "DisplayListFixture.h"
#include "heron/Lib.h"
#include "heron/display/Stage.h"
#include "heron/events/MouseEvent.h"
#include "heron/ui/Mouse.h"
#include "native/events/EventManagers.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"
#include "wren/_internal/backend/native/NativeApplication.h"
#include "wren/_internal/backend/native/NativeCFFI.h"
#include "wren/_internal/backend/native/RenderEventInfo.h"
#include "wren/app/Application.h"
#include "wren/ui/Window.h"

namespace testsupport {

struct StageFixture : DisplayListFixture {
    void SetUp() override {
        DisplayListFixture::SetUp();
        // A root clip of the test's own (the base fixture puts the old one back): listeners a
        // test leaves on the root, its uncaught-error dispatcher among them, go with it.
        heron::Lib::current_ = nullptr;
        wren::_internal::backend::native::NativeCFFI::__init();
        app = runtime::make<wren::app::Application>();
        window = openWindow(400, 300);
        stage = attachStage(window);
        now = 0;
        heron::Lib::timer_ = [] { return now; };
    }
    void TearDown() override {
        if (stage) app->removeModule(stage.get());
        stage = nullptr;
        window = nullptr;
        app = nullptr;
        native::events::clearManagers();
        heron::Lib::timer_ = nullptr;
        using heron::events::MouseEvent;
        MouseEvent::__altKey = MouseEvent::__buttonDown = MouseEvent::__commandKey = false;
        MouseEvent::__controlKey = MouseEvent::__ctrlKey = MouseEvent::__shiftKey = false;
        DisplayListFixture::TearDown();
    }

    runtime::Ref<wren::ui::Window> openWindow(int32_t width, int32_t height, bool hardware = false) {
        runtime::Value context = runtime::Value::object();
        context.setField("hardware", hardware);
        runtime::Value attributes = runtime::Value::object();
        attributes.setField("width", width);
        attributes.setField("height", height);
        attributes.setField("context", context);
        auto made = runtime::make<wren::ui::Window>(app.get(), attributes);
        app->addWindow_(made);
        return made;
    }
    // The stage of a window, added as a module and told of its window's creation.
    runtime::Ref<heron::display::Stage> attachStage(const runtime::Ref<wren::ui::Window>& on) {
        auto made = runtime::make<heron::display::Stage>(on.get(), 0xFFFFFF);
        on->stage = made;
        app->addModule(made.get());
        app->onCreateWindow->dispatch(on);
        return made;
    }

    // One frame as the native loop runs it: the update, then the render event, which makes each
    // window's context current, dispatches its onRender and presents unless that was cancelled.
    void frame(int32_t deltaTime = 16) {
        app->onUpdate->dispatch(deltaTime);
        app->__backend->renderEventInfo->type = 0;
        app->__backend->handleRenderEvent();
    }

    static inline int32_t now = 0;
    runtime::Ref<wren::app::Application> app;
    runtime::Ref<wren::ui::Window> window;
    runtime::Ref<heron::display::Stage> stage;
};

}  // namespace testsupport
