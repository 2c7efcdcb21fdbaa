// A listener the application layer puts on another object's list reaches what it serves only while
// that lives: a list read before its object went (a device's, a window's, a load's future) still
// calls it, and it then does nothing. The application's hooks count what reaches them.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "ShellFixture.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"
#include "runtime/Weak.h"
#include "wren/app/Future.h"
#include "wren/app/Promise.h"
#include "wren/ui/Gamepad.h"
#include "wren/ui/Joystick.h"
#include "wren/ui/Window.h"
#include "wren/utils/AssetLibrary.h"
#include "wren/utils/Preloader.h"

namespace {

struct CountingApplication : wren::app::Application {
    explicit CountingApplication(int& reached) : reached(reached) {}
    void onGamepadButtonDown(const runtime::Ref<wren::ui::Gamepad>&, int32_t) override { ++reached; }
    void onJoystickButtonDown(const runtime::Ref<wren::ui::Joystick>&, int32_t) override { ++reached; }
    void onWindowClose() override { ++reached; }
    // Closing its last window would end the program.
    void __checkForAllWindowsClosed() override {}
    int& reached;
};

// A library whose load is under the test's hand.
struct PendingLibrary : wren::utils::AssetLibrary {
    runtime::Ref<wren::app::Future> load() override { return pending; }
    runtime::Ref<wren::app::Future> pending = runtime::make<wren::app::Future>();
};

}  // namespace

using ListenersOutliving = ShellTest;

// A device's button list, held by a caller by name past the device's disconnect: the application's
// relay on it finds the device gone.
TEST_F(ListenersOutliving, ADevicesListHeldPastItsDisconnectReachesNoGoneDevice) {
    struct Device {
        const char* name;
        std::function<runtime::Ref<wren::app::_Event_Int_Void>()> connect;
        std::function<void()> disconnect;
    };
    static constexpr int32_t kId = 4101;
    const Device devices[] = {
        {"a gamepad",
         [] {
             wren::ui::Gamepad::__connect(kId);
             return wren::ui::Gamepad::devices.at(kId)->onButtonDown;
         },
         [] { wren::ui::Gamepad::__disconnect(kId); }},
        {"a joystick",
         [] {
             wren::ui::Joystick::__connect(kId);
             return wren::ui::Joystick::devices.at(kId)->onButtonDown;
         },
         [] { wren::ui::Joystick::__disconnect(kId); }},
    };
    for (const Device& d : devices) {
        SCOPED_TRACE(d.name);
        int reached = 0;
        const auto counting = runtime::make<CountingApplication>(reached);
        const runtime::Ref<wren::app::_Event_Int_Void> buttons = d.connect();
        buttons->dispatch(3);
        ASSERT_EQ(reached, 1);
        d.disconnect();
        buttons->dispatch(3);
        EXPECT_EQ(reached, 1) << "the relay ran for a gone device";
    }
}

// A window kept past its application: its close reaches no gone application.
TEST_F(ListenersOutliving, AWindowKeptPastItsApplicationClosesWithoutIt) {
    int reached = 0;
    runtime::Ref<CountingApplication> counting = runtime::make<CountingApplication>(reached);
    runtime::Value attributes = runtime::Value::object();
    attributes.setField("width", 64);
    attributes.setField("height", 48);
    const auto window = runtime::make<wren::ui::Window>(counting.get(), attributes);
    counting->addWindow_(window);
    counting = nullptr;
    window->onClose->dispatch();
    EXPECT_EQ(reached, 0) << "the gone application heard the close";
}

// A library's load that reports after the preloader that started it is gone.
TEST_F(ListenersOutliving, ALoadReportingAfterItsPreloaderIsGoneReachesNoPreloader) {
    const auto library = runtime::make<PendingLibrary>();
    runtime::Ref<wren::utils::Preloader> preloader = runtime::make<wren::utils::Preloader>();
    preloader->addLibrary(library);
    preloader->load();
    const runtime::Weak<wren::utils::Preloader> gone(preloader);
    preloader = nullptr;
    ASSERT_TRUE(gone.expired());
    wren::app::promise_detail::progress(*library->pending, 1, 2);
    wren::app::promise_detail::complete(*library->pending, runtime::Value());
    EXPECT_TRUE(library->pending->isComplete);
}
