#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StageFixture.h"
#include "finch/input/keyboard/FinKey.h"
#include "finch/input/keyboard/FinKeyboard.h"
#include "heron/events/KeyboardEvent.h"
#include "runtime/ClassInfo.h"
#include "runtime/Weak.h"

namespace {

using finch::input::keyboard::FinKey;
using finch::input::keyboard::FinKeyboard;
using heron::events::KeyboardEvent;
using S = finch::input::FinInputState;

constexpr int32_t SCAN = 1 << 30;

struct Keys : testsupport::StageFixture {
    void SetUp() override {
        StageFixture::SetUp();
        stage->addChild(heron::Lib::get_current());
        keys = runtime::make<FinKeyboard>();
    }
    void TearDown() override {
        keys->destroy();
        keys = nullptr;
        StageFixture::TearDown();
    }
    // A key event as the stage makes it from the window's key report.
    void down(int32_t sdlCode) { window->onKeyDown->dispatch(sdlCode, 0); }
    void up(int32_t sdlCode) { window->onKeyUp->dispatch(sdlCode, 0); }
    void event(const char* type, int32_t charCode, int32_t keyCode) {
        auto e = runtime::make<KeyboardEvent>(type, true, false, charCode, keyCode);
        stage->dispatchEvent(*e);
    }
    [[nodiscard]] std::vector<int32_t> inState(int32_t status) const {
        std::vector<int32_t> found;
        for (const auto& key : *keys->_keyListArray) {
            if (key->hasState(status)) found.push_back(key->ID.toInt32());
        }
        return found;
    }
    runtime::Ref<FinKeyboard> keys;
};

// The window's key code for every tracked key, as the native layer reports it on Linux.
std::vector<std::pair<int32_t, int32_t>> windowCodes() {
    std::vector<std::pair<int32_t, int32_t>> codes;
    for (int32_t c = FinKey::A; c <= FinKey::Z; ++c) codes.emplace_back(c, c + 32);
    for (int32_t c = FinKey::ZERO; c <= FinKey::NINE; ++c) codes.emplace_back(c, c);
    for (int32_t f = 0; f < 12; ++f) codes.emplace_back(FinKey::F1 + f, SCAN + 58 + f);
    for (int32_t n = 1; n <= 9; ++n) codes.emplace_back(FinKey::NUMPADZERO + n, SCAN + 88 + n);
    const std::pair<int32_t, int32_t> rest[] = {
        {FinKey::PAGEUP, SCAN + 75}, {FinKey::PAGEDOWN, SCAN + 78}, {FinKey::HOME, SCAN + 74}, {FinKey::END, SCAN + 77},
        {FinKey::INSERT, SCAN + 73}, {FinKey::ESCAPE, 27}, {FinKey::MINUS, 45}, {FinKey::PLUS, 61}, {FinKey::DELETE, 127},
        {FinKey::BACKSPACE, 8}, {FinKey::LBRACKET, 91}, {FinKey::RBRACKET, 93}, {FinKey::BACKSLASH, 92},
        {FinKey::CAPSLOCK, SCAN + 57}, {FinKey::SCROLL_LOCK, SCAN + 71}, {FinKey::NUMLOCK, SCAN + 83},
        {FinKey::SEMICOLON, 59}, {FinKey::QUOTE, 39}, {FinKey::ENTER, 13}, {FinKey::SHIFT, SCAN + 225},
        {FinKey::COMMA, 44}, {FinKey::PERIOD, 46}, {FinKey::SLASH, 47}, {FinKey::GRAVEACCENT, 96},
        {FinKey::CONTROL, SCAN + 224}, {FinKey::ALT, SCAN + 226}, {FinKey::SPACE, 32}, {FinKey::UP, SCAN + 82},
        {FinKey::DOWN, SCAN + 81}, {FinKey::LEFT, SCAN + 80}, {FinKey::RIGHT, SCAN + 79}, {FinKey::TAB, 9},
        {FinKey::WINDOWS, SCAN + 227}, {FinKey::MENU, SCAN + 101}, {FinKey::PRINTSCREEN, SCAN + 70},
        {FinKey::BREAK, SCAN + 72}, {FinKey::NUMPADZERO, SCAN + 98}, {FinKey::NUMPADMINUS, SCAN + 86},
        {FinKey::NUMPADPLUS, SCAN + 87}, {FinKey::NUMPADPERIOD, SCAN + 99}, {FinKey::NUMPADMULTIPLY, SCAN + 85},
        {FinKey::NUMPADSLASH, SCAN + 84}};
    codes.insert(codes.end(), std::begin(rest), std::end(rest));
    return codes;
}

TEST_F(Keys, EveryWindowKeyLandsInItsOwnRecordUncorrected) {
    ASSERT_EQ(FinKey::fromStringMap.size(), 101u);
    ASSERT_EQ(keys->_keyListArray->size(), 99u);
    ASSERT_EQ(keys->_keyListMap->size(), 99u);
    ASSERT_EQ(keys->_nativeCorrection.size(), 46u);
    const auto codes = windowCodes();
    ASSERT_EQ(codes.size(), 99u);
    for (const auto& [code, sdl] : codes) {
        SCOPED_TRACE(code);
        down(sdl);
        keys->update();
        EXPECT_EQ(inState(S::JUST_PRESSED), std::vector<int32_t>{code});
        down(sdl);  // auto-repeat
        keys->update();
        EXPECT_EQ(inState(S::PRESSED), std::vector<int32_t>{code});
        EXPECT_TRUE(inState(S::JUST_PRESSED).empty());
        up(sdl);
        keys->update();
        EXPECT_EQ(inState(S::JUST_RELEASED), std::vector<int32_t>{code});
        keys->update();
        EXPECT_TRUE(keys->pressed->get_NONE());
        EXPECT_TRUE(keys->justReleased->get_NONE());
    }
}

TEST_F(Keys, ConstructedEventsAndTheCorrectionTable) {
    event("keyDown", 0, 69);  // corrected to NONE: no record
    keys->update();
    EXPECT_TRUE(keys->pressed->get_NONE());
    EXPECT_FALSE(keys->checkStatus(FinKey::E, S::PRESSED));

    event("keyDown", 48, 64);
    keys->update();
    EXPECT_EQ(inState(S::JUST_PRESSED), std::vector<int32_t>{FinKey::NUMPADZERO});

    event("keyDown", 0, 300);  // not a tracked code
    keys->update();
    EXPECT_EQ(inState(S::PRESSED), std::vector<int32_t>{FinKey::NUMPADZERO});
}

TEST_F(Keys, DownAndUpBetweenStepsEnabledAndFocusLoss) {
    // A tap between two steps: pressed in the first, released in the next.
    down('a');
    up('a');
    keys->update();
    EXPECT_TRUE(keys->checkStatus(FinKey::A, S::JUST_PRESSED));
    keys->update();
    EXPECT_TRUE(keys->checkStatus(FinKey::A, S::JUST_RELEASED));
    EXPECT_FALSE(keys->justPressed->get_ANY());
    keys->update();

    keys->enabled = false;
    down('a');
    keys->update();
    EXPECT_TRUE(keys->pressed->get_NONE());
    keys->enabled = true;
    down('a');
    keys->update();
    EXPECT_TRUE(keys->checkStatus(FinKey::A, S::JUST_PRESSED));
    EXPECT_TRUE(keys->checkStatus(runtime::Value(FinKey::ANY), S::JUST_PRESSED));
    keys->update();

    keys->onFocusLost();
    keys->update();
    EXPECT_TRUE(keys->checkStatus(FinKey::A, S::JUST_RELEASED));
    keys->update();
    EXPECT_TRUE(keys->checkStatus(FinKey::A, S::RELEASED));
    EXPECT_FALSE(keys->checkStatus(FinKey::A, S::JUST_RELEASED));
}

// Events that only carry the names of key events hold no key: the keyboard ignores them.
TEST_F(Keys, PlainEventsUnderKeyNamesAreIgnored) {
    down('a');
    for (const char* type : {"keyUp", "keyDown"}) {
        auto plain = runtime::make<heron::events::Event>(type, true, false);
        stage->dispatchEvent(*plain);
    }
    keys->update();
    EXPECT_EQ(inState(S::JUST_PRESSED), std::vector<int32_t>{FinKey::A});
    EXPECT_EQ(inState(S::PRESSED), std::vector<int32_t>{FinKey::A});
}

TEST_F(Keys, StatusQueries) {
    EXPECT_FALSE(keys->checkStatus(FinKey::ANY, S::PRESSED));
    EXPECT_TRUE(keys->checkStatus(FinKey::NONE, S::PRESSED));
    EXPECT_FALSE(keys->checkStatus(FinKey::ANY, 7));
    EXPECT_FALSE(keys->checkStatus(FinKey::NONE, 7));
    EXPECT_FALSE(keys->checkStatus(runtime::Value(), S::RELEASED));  // null is code 0: no record
    EXPECT_TRUE(keys->released->get_ANY());
    EXPECT_FALSE(keys->released->get_NONE());

    EXPECT_FALSE(keys->checkKeyArrayState(nullptr, S::RELEASED));
    const std::vector<runtime::Value> none;
    EXPECT_FALSE(keys->checkKeyArrayState(&none, S::RELEASED));
    const std::vector<runtime::Value> leftOrA{runtime::Value(FinKey::LEFT), runtime::Value(FinKey::A)};
    EXPECT_FALSE(keys->checkKeyArrayState(&leftOrA, S::PRESSED));
    down('a');
    keys->update();
    EXPECT_TRUE(keys->checkKeyArrayState(&leftOrA, S::PRESSED));

    runtime::Value list(keys->pressed);
    list.setField("status", runtime::Value(5));
    EXPECT_FALSE(list.field("ANY").toBool());
    EXPECT_TRUE(list.field("NONE").toBool());
}

TEST_F(Keys, PreventDefaultKeysStopsTheEventButStillPresses) {
    int32_t later = 0;
    heron::events::EventListener after = [&later](heron::events::Event&) { ++later; };
    stage->addEventListener("keyDown", after);
    down(' ');
    EXPECT_EQ(later, 1);
    keys->preventDefaultKeys.push_back(runtime::Value(FinKey::SPACE));
    up(' ');
    down(' ');
    EXPECT_EQ(later, 1);
    keys->update();
    EXPECT_TRUE(keys->checkStatus(FinKey::SPACE, S::JUST_PRESSED));
    stage->removeEventListener("keyDown", after);
}

TEST_F(Keys, DestroyStopsListeningAndByName) {
    runtime::Value byName(keys);
    EXPECT_EQ(byName.fieldNames(),
              (std::vector<std::string>{"enabled", "preventDefaultKeys", "pressed", "justPressed", "released",
                                        "justReleased", "_keyListArray", "_keyListMap", "_nativeCorrection"}));
    keys->destroy();
    EXPECT_FALSE(keys->_keyListArray.has_value());
    down('a');  // no listener left: nothing reaches the destroyed keyboard
    EXPECT_FALSE(keys->checkStatus(FinKey::A, S::JUST_PRESSED));
}

}  // namespace

namespace {

// An input has a `release` of its own, which must not stand in for the reference count's: the
// keyboard's records go with its destroy.
TEST(KeyRecords, DestroyReleasesTheRecords) {
    auto keyboard = runtime::make<finch::input::keyboard::FinKeyboard>();
    runtime::Weak<finch::input::FinInput> record((*keyboard->_keyListArray)[0]);
    EXPECT_EQ(record.lock()->refCount(), 3);  // the array, the map and the lock
    keyboard->destroy();
    EXPECT_EQ(record.lock(), nullptr);
}

}  // namespace
