// A display-layer application over the real native layer (SDL's offscreen driver), with the
// display layer's roots and the desktop application reset around each test. Ending the program
// is caught: an exit request cancels `onExit` and is recorded in `exitCodes`, so a test can close
// the last window and see what the program would have done.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "DisplayListFixture.h"
#include "heron/Lib.h"
#include "heron/desktop/NativeApplication.h"
#include "heron/display/Application.h"
#include "heron/display/Stage.h"
#include "native/events/EventManagers.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"
#include "wren/_internal/backend/native/NativeApplication.h"
#include "wren/_internal/backend/native/NativeCFFI.h"
#include "wren/_internal/backend/native/RenderEventInfo.h"
#include "wren/ui/Window.h"

namespace testsupport {

struct DisplayApplicationFixture : DisplayListFixture {
    void SetUp() override {
        DisplayListFixture::SetUp();
        heron::Lib::current_ = nullptr;
        heron::utils::_internal::Lib::application = nullptr;
        heron::desktop::NativeApplication::__nativeApplication = nullptr;
        wren::_internal::backend::native::NativeCFFI::__init();
        app = runtime::make<heron::display::Application>();
        app->onExit->add(
            [this](int32_t code) {
                exitCodes.push_back(code);
                app->onExit->cancel();
            },
            false, 1000000);
        now = 0;
        heron::Lib::timer_ = [] { return now; };
    }
    void TearDown() override {
        // The application keeps its modules as plain pointers: each stage leaves before its window.
        for (const auto& window : app->__windows) {
            if (auto* stage = dynamic_cast<heron::display::Stage*>(window->stage.get())) app->removeModule(stage);
        }
        heron::desktop::NativeApplication::__nativeApplication = nullptr;
        app = nullptr;
        heron::utils::_internal::Lib::application = nullptr;
        native::events::clearManagers();
        heron::Lib::timer_ = nullptr;
        DisplayListFixture::TearDown();
    }

    static runtime::Value record(std::initializer_list<std::pair<const char*, runtime::Value>> fields) {
        runtime::Value r = runtime::Value::object();
        for (const auto& [k, v] : fields) r.setField(k, v);
        return r;
    }
    static heron::display::Stage* stageOf(const runtime::Ref<wren::ui::Window>& window) {
        return dynamic_cast<heron::display::Stage*>(window->stage.get());
    }

    // One frame as the native loop runs it: the update, then the render event.
    void frame(int32_t deltaTime = 16) {
        app->onUpdate->dispatch(deltaTime);
        app->__backend->renderEventInfo->type = 0;
        app->__backend->handleRenderEvent();
    }

    static inline int32_t now = 0;
    runtime::Ref<heron::display::Application> app;
    std::vector<int32_t> exitCodes;
};

}  // namespace testsupport
