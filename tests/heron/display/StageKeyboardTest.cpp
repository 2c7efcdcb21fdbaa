#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "StageFixture.h"
#include "heron/display/Sprite.h"
#include "heron/events/FocusEvent.h"
#include "heron/events/KeyboardEvent.h"
#include "heron/events/TextEvent.h"
#include "heron/display/LoaderInfo.h"
#include "heron/ui/GameInput.h"
#include "wren/ui/Gamepad.h"

using heron::display::InteractiveObject;
using heron::display::Sprite;
using heron::events::Event;
using heron::events::KeyboardEvent;
using runtime::make;
using runtime::Ref;

namespace {

constexpr int32_t SCAN = 1 << 30;
constexpr int32_t SHIFT = 0x1, RIGHT_SHIFT = 0x2, CTRL = 0x40;

struct StageKeys : testsupport::StageFixture {
    void down(int32_t code, int32_t modifier = 0) { window->onKeyDown->dispatch(code, modifier); }
    void up(int32_t code, int32_t modifier = 0) { window->onKeyUp->dispatch(code, modifier); }
    Ref<Sprite> tabbable() {
        auto s = sprite(0, 0, 10, 10);
        s->__tabEnabled = true;
        stage->addChild(s.get());
        return s;
    }
};

TEST_F(StageKeys, KeyCodesLocationsAndCharacterCodes) {
    struct Case {
        const char* key;
        int32_t code, modifier;
        int32_t keyCode, location, charCode;
    };
    const Case cases[] = {
        {"a", 97, 0, 65, 0, 97},
        {"A with Shift", 97, SHIFT, 65, 0, 65},
        {"semicolon", 59, 0, 186, 0, 59},
        {"colon", 58, SHIFT, 186, 0, 58},
        {"apostrophe", 39, 0, 222, 0, 39},
        {"delete", 127, 0, 46, 0, 127},
        {"keypad Enter", SCAN + 88, 0, 13, 3, 13},
        {"keypad 0", SCAN + 98, 0, 96, 3, 48},
        {"keypad decimal", SCAN + 220, 0, 110, 3, 46},
        {"right Shift", SCAN + 229, RIGHT_SHIFT, 16, 2, 0},
        {"left Control", SCAN + 224, CTRL, 17, 1, 0},
        {"F1", SCAN + 58, 0, 112, 0, 0},
        {"Up", SCAN + 82, 0, 38, 0, 0},
        {"scan 76 keeps its code", SCAN + 76, 0, SCAN + 76, 0, 0},
    };
    std::vector<std::string> seen;
    stage->addEventListener("keyDown", [&](Event& e) {
        const auto& k = static_cast<KeyboardEvent&>(e);
        seen.push_back(std::to_string(k.keyCode) + " " + std::to_string(k.keyLocation) + " " + std::to_string(k.charCode) +
                       " phase " + std::to_string(e.eventPhase));
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        seen.clear();
        down(c.code, c.modifier);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0], std::to_string(c.keyCode) + " " + std::to_string(c.location) + " " +
                               std::to_string(c.charCode) + " phase 2");
    }
}

TEST_F(StageKeys, TabWrapsBothWaysAndIsConsumed) {
    auto first = tabbable(), second = tabbable(), third = tabbable();
    int later = 0;
    window->onKeyDown->add([&](int32_t, int32_t) { ++later; });
    down(9);  // no focus: the remembered tab position, 0
    EXPECT_EQ(stage->get_focus(), first.get());
    down(9, SHIFT);  // from the first back to the last
    EXPECT_EQ(stage->get_focus(), third.get());
    down(9);  // from the last on to the first
    EXPECT_EQ(stage->get_focus(), first.get());
    down(9);
    EXPECT_EQ(stage->get_focus(), second.get());
    // A step that had to wrap around leaves the key to the window's other listeners.
    EXPECT_EQ(later, 2);
}

TEST_F(StageKeys, TabOrderByTabIndexDropsUnindexedObjectsOnlyWhenSomeAreIndexed) {
    auto plain = tabbable(), last = tabbable(), firstIndexed = tabbable();
    last->__tabIndex = 5;
    firstIndexed->__tabIndex = 1;
    down(9);
    EXPECT_EQ(stage->get_focus(), firstIndexed.get());
    down(9);
    EXPECT_EQ(stage->get_focus(), last.get());
    down(9);
    EXPECT_EQ(stage->get_focus(), firstIndexed.get());
}

TEST_F(StageKeys, TabWithNothingToFocusAndWithOnlyTheFocusedObject) {
    down(9);
    EXPECT_EQ(stage->__currentTabOrderIndex, -1);
    EXPECT_EQ(stage->get_focus(), nullptr);

    auto only = tabbable();
    stage->set_focus(only.get());
    std::vector<std::string> seen;
    only->addEventListener("keyFocusChange", [&](Event& e) {
        seen.push_back(static_cast<heron::events::FocusEvent&>(e).relatedObject ? "related" : "none");
    });
    down(9);
    EXPECT_EQ(stage->get_focus(), only.get());
    EXPECT_EQ(seen, (std::vector<std::string>{"none"}));
}

TEST_F(StageKeys, APreventedKeyStopsTheWindowEventTabAndShortcuts) {
    auto focused = tabbable();
    auto other = tabbable();
    stage->set_focus(focused.get());
    focused->addEventListener("copy", record("focused"));
    int later = 0;
    window->onKeyDown->add([&](int32_t, int32_t) { ++later; });
    down('c', CTRL);
    EXPECT_EQ(log, (std::vector<std::string>{"focused:copy:2"}));
    EXPECT_EQ(later, 1);

    stage->addEventListener("keyDown", [](Event& e) { e.preventDefault(); });
    log.clear();
    down('c', CTRL);
    down(9);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(stage->get_focus(), focused.get());
    EXPECT_EQ(later, 1);
}

TEST_F(StageKeys, SpaceReleasedOnAFocusedButtonClicksItAndTextGoesToTheFocus) {
    auto button = tabbable();
    button->__buttonMode = true;
    button->focusRect = runtime::Value(true);
    stage->set_focus(button.get());
    button->addEventListener("click", record("button"));
    up(' ');
    EXPECT_EQ(log, (std::vector<std::string>{"button:click:2"}));

    std::string typed;
    button->addEventListener("textInput", [&](Event& e) {
        typed += static_cast<heron::events::TextEvent&>(e).text;
        e.preventDefault();
    });
    int later = 0;
    window->onTextInput->add([&](const std::string&) { ++later; });
    window->onTextInput->dispatch("hé");
    EXPECT_EQ(typed, "hé");
    EXPECT_EQ(later, 0);
}

// A gamepad's connection reaches GameInput even when a "deviceAdded" listener throws (the report
// is handled), and the stage still follows the pad's own events, here its disconnection.
TEST_F(StageKeys, GamepadsReachGameInputThroughGuardedCalls) {
    using heron::ui::GameInput;
    const auto savedDevices = GameInput::__devices;
    const auto savedList = GameInput::__deviceList;
    const auto savedInstances = GameInput::__instances;
    const int32_t savedCount = GameInput::numDevices;
    GameInput::__devices.clear();
    GameInput::__deviceList.clear();
    GameInput::numDevices = 0;
    {
        auto input = make<GameInput>();
        input->addEventListener("deviceAdded", [&](Event&) {
            log.push_back("added");
            throw std::runtime_error("listener broke");
        });
        input->addEventListener("deviceRemoved", [&](Event&) { log.push_back("removed"); });
        heron::Lib::get_current()->__loaderInfo->uncaughtErrorEvents->addEventListener(
            "uncaughtError", [&](Event& e) {
                log.push_back("reported");
                e.preventDefault();
            });
        auto pad = make<wren::ui::Gamepad>(7);
        wren::ui::Gamepad::onConnect->dispatch(pad);
        EXPECT_EQ(GameInput::numDevices, 1);
        pad->onDisconnect->dispatch();
        EXPECT_EQ(GameInput::numDevices, 0);
        EXPECT_EQ(log, (std::vector<std::string>{"added", "reported", "removed"}));
    }
    GameInput::__devices = savedDevices;
    GameInput::__deviceList = savedList;
    GameInput::__instances = savedInstances;
    GameInput::numDevices = savedCount;
}

}  // namespace
