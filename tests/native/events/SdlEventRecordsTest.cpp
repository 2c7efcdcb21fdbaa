#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "NativeEntryCall.h"
#include "RecordRecorder.h"
#include "native/events/EventManagers.h"
#include "runtime/Value.h"

namespace {

using runtime::Value;
using testsupport::nativeEntry;

using testsupport::Snapshot;
using KindRecorder = testsupport::RecordRecorder;

Snapshot fields(std::vector<std::string> names, std::vector<std::string> values) {
    Snapshot s;
    for (size_t i = 0; i < names.size(); ++i) s.emplace_back(names[i], values[i]);
    return s;
}

const std::vector<std::string> kWindowFields = {"type", "windowID", "width", "height", "x", "y"};

SDL_Event windowEvent(Uint8 kind, Sint32 data1 = 0, Sint32 data2 = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = 77;
    e.window.event = kind;
    e.window.data1 = data1;
    e.window.data2 = data2;
    return e;
}

}  // namespace

// Pushes SDL events, runs the loop for one frame and reads what each kind's record held when its
// handler ran.
TEST(SdlEventRecords, EveryKindIsWrittenFieldByFieldInTheRecordOrder) {
    Value app = nativeEntry<"o">("wren_application_create")();
    KindRecorder window, text, touch, drop, clipboard;
    nativeEntry<"oov">("wren_window_event_manager_register")(window.handler(), window.record);
    nativeEntry<"oov">("wren_text_event_manager_register")(text.handler(), text.record);
    nativeEntry<"oov">("wren_touch_event_manager_register")(touch.handler(), touch.record);
    nativeEntry<"oov">("wren_drop_event_manager_register")(drop.handler(), drop.record);
    nativeEntry<"oov">("wren_clipboard_event_manager_register")(clipboard.handler(), clipboard.record);
    Value renderRecord = Value::object();
    nativeEntry<"oov">("wren_render_event_manager_register")(
        Value(runtime::DynamicFunction([&](std::span<const Value>) -> Value {
            nativeEntry<"oi">("wren_application_quit")(app);
            return {};
        })),
        renderRecord);

    const struct {
        Uint8 sdl;
        Sint32 data1, data2;
        std::vector<std::string> values;
    } windowCases[] = {
        {SDL_WINDOWEVENT_SHOWN, 0, 0, {"13", "77", "0", "0", "0", "0"}},
        {SDL_WINDOWEVENT_HIDDEN, 0, 0, {"14", "77", "0", "0", "0", "0"}},
        {SDL_WINDOWEVENT_EXPOSED, 0, 0, {"4", "77", "0", "0", "0", "0"}},
        {SDL_WINDOWEVENT_MOVED, 5, 6, {"10", "77", "0", "0", "5", "6"}},
        {SDL_WINDOWEVENT_RESIZED, 30, 40, {}},  // SIZE_CHANGED follows every resize
        {SDL_WINDOWEVENT_SIZE_CHANGED, 30, 40, {"11", "77", "30", "40", "0", "0"}},
        {SDL_WINDOWEVENT_MINIMIZED, 0, 0, {"9", "77", "0", "0", "0", "0"}},
        {SDL_WINDOWEVENT_MAXIMIZED, 0, 0, {"8", "77", "0", "0", "0", "0"}},
        {SDL_WINDOWEVENT_RESTORED, 0, 0, {"12", "77", "0", "0", "0", "0"}},
        {SDL_WINDOWEVENT_ENTER, 0, 0, {"3", "77", "0", "0", "0", "0"}},
        {SDL_WINDOWEVENT_LEAVE, 0, 0, {"7", "77", "0", "0", "0", "0"}},
        {SDL_WINDOWEVENT_CLOSE, 0, 0, {"1", "77", "0", "0", "0", "0"}},
    };
    for (const auto& c : windowCases) {
        SDL_Event e = windowEvent(c.sdl, c.data1, c.data2);
        SDL_PushEvent(&e);
    }

    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = 77;
    SDL_strlcpy(e.text.text, "é!", sizeof e.text.text);
    SDL_PushEvent(&e);
    e = {};
    e.type = SDL_TEXTEDITING;
    e.edit.windowID = 77;
    SDL_strlcpy(e.edit.text, "ka", sizeof e.edit.text);
    e.edit.start = 1;
    e.edit.length = 2;
    SDL_PushEvent(&e);
    e = {};
    e.type = SDL_FINGERDOWN;
    e.tfinger.touchId = 4;
    e.tfinger.fingerId = 9;
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.25f;
    e.tfinger.dx = 0.125f;
    e.tfinger.dy = -0.125f;
    e.tfinger.pressure = 0.75f;
    SDL_PushEvent(&e);
    e = {};
    e.type = SDL_DROPFILE;
    e.drop.file = SDL_strdup("/tmp/dropped.png");
    e.drop.windowID = 77;
    SDL_PushEvent(&e);
    e = {};
    e.type = SDL_CLIPBOARDUPDATE;
    SDL_PushEvent(&e);

    nativeEntry<"oi">("wren_application_exec")(app);
    native::events::clearManagers();

    std::vector<Snapshot> expectedWindow;
    for (const auto& c : windowCases)
        if (!c.values.empty()) expectedWindow.push_back(fields(kWindowFields, c.values));
    // Window creation elsewhere in this program may have queued events of its own windows.
    std::vector<Snapshot> ours;
    for (const auto& s : window.seen)
        if (s[1].second == "77") ours.push_back(s);
    EXPECT_EQ(ours, expectedWindow);

    const std::vector<std::string> textFields = {"type", "windowID", "text", "start", "length"};
    ASSERT_EQ(text.seen.size(), 2u);
    EXPECT_EQ(text.seen[0], fields(textFields, {"0", "77", "é!", "0", "0"}));
    EXPECT_EQ(text.seen[1], fields(textFields, {"1", "77", "ka", "1", "2"}));

    ASSERT_EQ(touch.seen.size(), 1u);
    EXPECT_EQ(touch.seen[0], fields({"type", "x", "y", "id", "dx", "dy", "pressure", "device"},
                                    {"0", "0.5", "0.25", "9", "0.125", "-0.125", "0.75", "4"}));
    ASSERT_EQ(drop.seen.size(), 1u);
    EXPECT_EQ(drop.seen[0], fields({"type", "file"}, {"0", "/tmp/dropped.png"}));
    ASSERT_GE(clipboard.seen.size(), 1u);
    EXPECT_EQ(clipboard.seen.back(), fields({"type"}, {"0"}));
}
