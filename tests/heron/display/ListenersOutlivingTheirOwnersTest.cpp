// A listener the display layer puts on a list reaches its owner only while the owner lives: a list
// that outlives it (read by name into another dispatcher, or a device's list held past the device)
// still calls it, and it then does nothing.
#include <gtest/gtest.h>

#include <string>

#include "StageFixture.h"
#include "heron/events/EventDispatcher.h"
#include "heron/events/FocusEvent.h"
#include "heron/events/KeyboardEvent.h"
#include "heron/events/MouseEvent.h"
#include "runtime/ClassInfo.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"
#include "runtime/Weak.h"
#include "wren/ui/Gamepad.h"

using runtime::Ref;
using runtime::Value;

// The listeners a text field and a button put on their own lists, written by name into another
// dispatcher's, which dispatches each type once they are gone.
TEST(ListenersOutlivingTheirOwners, AnObjectsOwnListenersCopiedOutByNameReachItNoMore) {
    for (const char* className : {"heron.text.TextField", "heron.display.SimpleButton"}) {
        SCOPED_TRACE(className);
        Value owner(runtime::ClassInfo::forName(className)->create());
        const auto other = runtime::make<heron::events::EventDispatcher>();
        Value(other).setField("__eventMap", owner.field("__eventMap"));
        const runtime::Weak<runtime::Object> gone(owner.asObject());
        owner = Value();
        ASSERT_TRUE(gone.expired());
        for (const char* type : {"mouseDown", "mouseUp", "mouseOver", "mouseOut", "mouseWheel"}) {
            auto event = runtime::make<heron::events::MouseEvent>(type);
            other->dispatchEvent(*event);
        }
        for (const char* type : {"focusIn", "focusOut"}) {
            auto event = runtime::make<heron::events::FocusEvent>(type);
            other->dispatchEvent(*event);
        }
        auto key = runtime::make<heron::events::KeyboardEvent>("keyDown");
        other->dispatchEvent(*key);
        EXPECT_TRUE(other->hasEventListener("mouseDown"));
    }
}

using StageListenersOutliving = testsupport::StageFixture;

// A gamepad's lists held past its disconnect: the stage's listeners on them find it gone.
TEST_F(StageListenersOutliving, AGamepadsListsHeldPastItsDisconnectReachNoGoneGamepad) {
    static constexpr int32_t kId = 4102;
    wren::ui::Gamepad::__connect(kId);
    Ref<wren::ui::Gamepad> pad = wren::ui::Gamepad::devices.at(kId);
    const auto buttonDown = pad->onButtonDown;
    const auto buttonUp = pad->onButtonUp;
    const auto axisMove = pad->onAxisMove;
    const auto disconnect = pad->onDisconnect;
    const runtime::Weak<wren::ui::Gamepad> gone(pad);
    pad = nullptr;
    wren::ui::Gamepad::__disconnect(kId);
    ASSERT_TRUE(gone.expired());
    buttonDown->dispatch(0);
    buttonUp->dispatch(0);
    axisMove->dispatch(0, 0.5);
    disconnect->dispatch();
}
