// An application with windows made and registered as the display layer does it, over the real
// native layer. Events are injected through the native layer's own delivery: each is written into
// the registered record by field name and the handler is called, as for an event from SDL.
#pragma once

#include <gtest/gtest.h>

#include "native/events/EventManagers.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"
#include "wren/_internal/backend/native/NativeApplication.h"
#include "wren/_internal/backend/native/NativeCFFI.h"
#include "wren/app/Application.h"
#include "wren/ui/Window.h"
#include "wren/utils/Log.h"

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        wren::_internal::backend::native::NativeCFFI::__init();
        app = runtime::make<wren::app::Application>();
    }
    void TearDown() override { native::events::clearManagers(); }

    runtime::Ref<wren::ui::Window> open(runtime::Value attributes) {
        auto window = runtime::make<wren::ui::Window>(app.get(), std::move(attributes));
        app->addWindow_(window);
        return window;
    }

    static runtime::Value record(std::initializer_list<std::pair<const char*, runtime::Value>> fields) {
        runtime::Value r = runtime::Value::object();
        for (const auto& [k, v] : fields) r.setField(k, v);
        return r;
    }

    runtime::Ref<wren::app::Application> app;
};
