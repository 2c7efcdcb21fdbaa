#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "heron/events/ActivityEvent.h"
#include "heron/events/ErrorEvent.h"
#include "heron/events/Event.h"
#include "heron/events/EventDispatcher.h"
#include "heron/events/FocusEvent.h"
#include "heron/events/FullScreenEvent.h"
#include "heron/events/HTTPStatusEvent.h"
#include "heron/events/IOErrorEvent.h"
#include "heron/events/InvokeEvent.h"
#include "heron/events/KeyboardEvent.h"
#include "heron/events/MouseEvent.h"
#include "heron/events/NativeWindowBoundsEvent.h"
#include "heron/events/NativeWindowDisplayStateEvent.h"
#include "heron/events/ProgressEvent.h"
#include "heron/events/RenderEvent.h"
#include "heron/events/SecurityErrorEvent.h"
#include "heron/events/TextEvent.h"
#include "heron/events/TouchEvent.h"
#include "heron/events/UncaughtErrorEvent.h"
#include "heron/filesystem/File.h"
#include "heron/geom/Point.h"
#include "runtime/ClassInfo.h"
#include "runtime/Value.h"

using namespace heron::events;
using runtime::make;

namespace {

TEST(EventRecord, FlagsSetByOperations) {
    Event plain("enterFrame");
    EXPECT_FALSE(plain.bubbles);
    EXPECT_FALSE(plain.cancelable);
    EXPECT_EQ(plain.eventPhase, 2);
    EXPECT_EQ(plain.target, nullptr);
    EXPECT_EQ(plain.currentTarget, nullptr);
    plain.preventDefault();
    EXPECT_FALSE(plain.isDefaultPrevented());
    plain.stopPropagation();
    EXPECT_TRUE(plain.__isCanceled);
    EXPECT_FALSE(plain.__isCanceledNow);

    Event cancelable("keyDown", true, true);
    cancelable.preventDefault();
    cancelable.preventDefault();
    EXPECT_TRUE(cancelable.isDefaultPrevented());
    cancelable.stopImmediatePropagation();
    EXPECT_TRUE(cancelable.__isCanceled);
    EXPECT_TRUE(cancelable.__isCanceledNow);
}

// The flags each class takes when built with only a type.
TEST(EventRecord, DefaultFlagsPerClass) {
    struct Case {
        const char* name;
        runtime::Ref<Event> event;
        bool bubbles;
        bool cancelable;
    };
    const Case cases[] = {
        {"Event", make<Event>("x"), false, false},
        {"TextEvent", make<TextEvent>("x"), false, false},
        {"ErrorEvent", make<ErrorEvent>("x"), false, false},
        {"IOErrorEvent", make<IOErrorEvent>("x"), true, false},
        {"SecurityErrorEvent", make<SecurityErrorEvent>("x"), false, false},
        {"UncaughtErrorEvent", make<UncaughtErrorEvent>("x"), true, true},
        {"MouseEvent", make<MouseEvent>("x"), true, false},
        {"TouchEvent", make<TouchEvent>("x"), true, false},
        {"KeyboardEvent", make<KeyboardEvent>("x"), false, false},
        {"FocusEvent", make<FocusEvent>("x"), false, false},
        {"FullScreenEvent", make<FullScreenEvent>("x"), false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.event->bubbles, c.bubbles) << c.name;
        EXPECT_EQ(c.event->cancelable, c.cancelable) << c.name;
        EXPECT_EQ(c.event->eventPhase, 2) << c.name;
    }
}

TEST(EventRecord, DataEventsStartEmpty) {
    // A null text, which only a caller by name can give, is the empty string.
    const runtime::Value textArgs[] = {runtime::Value("textInput"), runtime::Value(true), runtime::Value(true),
                                       runtime::Value()};
    const auto text = runtime::cast<TextEvent>(TextEvent::classInfo().create(textArgs));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, "");
    UncaughtErrorEvent uncaught("uncaughtError");
    EXPECT_EQ(uncaught.text, "");
    EXPECT_EQ(uncaught.errorID, 0);
    EXPECT_TRUE(uncaught.error.isNull());
    ErrorEvent error("error", false, false, std::string("Context3D not available"), 0);
    EXPECT_EQ(error.text, "Context3D not available");

    HTTPStatusEvent status("httpStatus");
    ASSERT_NE(status.responseHeaders, nullptr);
    EXPECT_TRUE(status.responseHeaders->items.empty());
    EXPECT_FALSE(status.responseURL.has_value());
    EXPECT_EQ(status.status, 0);
    EXPECT_FALSE(status.redirected);

    ProgressEvent progress("progress", false, false, 10, 40);
    EXPECT_EQ(progress.bytesLoaded, 10);
    EXPECT_EQ(progress.bytesTotal, 40);

    RenderEvent render("renderOpenGL");
    EXPECT_TRUE(render.allowSmoothing);
    EXPECT_EQ(render.objectMatrix, nullptr);
    EXPECT_EQ(render.objectColorTransform, nullptr);
    EXPECT_EQ(render.renderer, nullptr);
}

TEST(InputEvents, ConstructedWithOnlyAType) {
    MouseEvent click("click");
    EXPECT_TRUE(std::isnan(click.stageX));
    EXPECT_TRUE(std::isnan(click.stageY));
    EXPECT_FALSE(click.isRelatedObjectInaccessible);

    TouchEvent touch("touchBegin");
    EXPECT_EQ(touch.touchPointID, 0);
    EXPECT_EQ(touch.sizeX, 0);
    EXPECT_EQ(touch.sizeY, 0);
    EXPECT_EQ(touch.pressure, 0);
    EXPECT_TRUE(std::isnan(touch.stageX));

    KeyboardEvent key("keyDown", false, false, 0, 0, std::nullopt);
    EXPECT_EQ(key.charCode, 0);
    EXPECT_EQ(key.keyCode, 0);
    EXPECT_EQ(key.keyLocation, 0);
    EXPECT_FALSE(key.ctrlKey || key.altKey || key.shiftKey || key.controlKey || key.commandKey);

    FocusEvent focus("focusIn");
    EXPECT_EQ(focus.relatedObject, nullptr);
    EXPECT_EQ(focus.keyCode, 0);
}

struct MouseModifiers : ::testing::Test {
    void TearDown() override {
        MouseEvent::__altKey = MouseEvent::__buttonDown = MouseEvent::__commandKey = false;
        MouseEvent::__controlKey = MouseEvent::__ctrlKey = MouseEvent::__shiftKey = false;
    }
};

TEST_F(MouseModifiers, CreateTakesTheStaticState) {
    // As after a key event with Control and Command held.
    MouseEvent::__ctrlKey = true;
    MouseEvent::__commandKey = true;
    MouseEvent::__controlKey = false;
    MouseEvent::__buttonDown = true;
    runtime::Object target;
    heron::geom::Point local(3, 4);
    auto event = MouseEvent::__create("middleClick", 1, 2, 30, 40, local, &target);
    EXPECT_TRUE(event->bubbles);
    EXPECT_FALSE(event->cancelable);
    EXPECT_TRUE(event->ctrlKey);
    EXPECT_TRUE(event->commandKey);
    EXPECT_FALSE(event->controlKey);
    EXPECT_TRUE(event->buttonDown);
    EXPECT_EQ(event->clickCount, 2);
    EXPECT_EQ(event->localX, 3);
    EXPECT_EQ(event->localY, 4);
    EXPECT_EQ(event->stageX, 30);
    EXPECT_EQ(event->stageY, 40);
    EXPECT_EQ(event->delta, 0);
    EXPECT_EQ(event->target, &target);

    auto touch = TouchEvent::__create("touchTap", nullptr, 7, 8, local, &target);
    EXPECT_TRUE(touch->isPrimaryTouchPoint);
    EXPECT_EQ(touch->touchPointID, 0);
    EXPECT_EQ(touch->sizeX, 1);
    EXPECT_EQ(touch->sizeY, 1);
    EXPECT_EQ(touch->pressure, 1);
    EXPECT_EQ(touch->stageX, 7);
    EXPECT_EQ(touch->localY, 4);
    EXPECT_EQ(touch->target, &target);
}

TEST(WindowEvents, InvokeArgumentsAndReason) {
    std::vector<runtime::Value> argv{runtime::Value("-v"), runtime::Value(), runtime::Value(int32_t{7})};
    InvokeEvent invoke("invoke", argv);
    argv.clear();
    EXPECT_EQ(invoke.arguments, (std::vector<std::string>{"-v", "null", "7"}));
    EXPECT_EQ(invoke.reason, 3);
    EXPECT_EQ(invoke.currentDirectory, nullptr);
    EXPECT_TRUE(InvokeEvent("invoke", {}).arguments.empty());
    EXPECT_EQ(InvokeEvent("invoke", false, false, nullptr, {}, 0).reason, 0);
}

TEST(WindowEvents, BoundsStateAndFullScreen) {
    NativeWindowBoundsEvent bounds("move");
    EXPECT_EQ(bounds.beforeBounds, nullptr);
    EXPECT_EQ(bounds.afterBounds, nullptr);
    auto after = make<heron::geom::Rectangle>(1, 2, 3, 4);
    EXPECT_EQ(NativeWindowBoundsEvent("resize", false, false, nullptr, after).afterBounds, after);

    NativeWindowDisplayStateEvent state("displayStateChange", false, false, 0, std::nullopt);
    EXPECT_EQ(state.beforeDisplayState, 0);
    EXPECT_FALSE(state.afterDisplayState.has_value());

    FullScreenEvent full("fullScreen", false, false, true, false);
    EXPECT_FALSE(full.activating);
    EXPECT_TRUE(full.fullScreen);
    EXPECT_FALSE(full.interactive);
    EXPECT_TRUE(ActivityEvent("activate", false, false, true).activating);
}

}  // namespace

// Every back-link a listener can keep reads null once its object is gone (run under ASan).
TEST(EventBackLinks, ReadNullOnceTheirObjectIsGone) {
    runtime::Ref<Event> kept;
    runtime::Ref<MouseEvent> mouse = make<MouseEvent>("mouseOut");
    runtime::Ref<FocusEvent> focus = make<FocusEvent>("focusOut");
    runtime::Ref<TouchEvent> touch = make<TouchEvent>("touchOut");
    runtime::Ref<RenderEvent> render = make<RenderEvent>("render");
    {
        auto dispatcher = make<EventDispatcher>();
        auto other = make<EventDispatcher>();
        dispatcher->addEventListener("tick", [&](Event& e) { kept = runtime::Ref<Event>(&e); });
        dispatcher->dispatchEvent(*make<Event>("tick"));
        ASSERT_TRUE(kept);
        EXPECT_EQ(kept->target, dispatcher.get());
        EXPECT_EQ(kept->currentTarget, dispatcher.get());
        mouse->relatedObject = other.get();
        focus->relatedObject = other.get();
        touch->relatedObject = other.get();
        render->renderer = other.get();
    }
    EXPECT_EQ(kept->target.get(), nullptr);
    EXPECT_EQ(kept->currentTarget.get(), nullptr);
    EXPECT_EQ(mouse->relatedObject.get(), nullptr);
    EXPECT_EQ(focus->relatedObject.get(), nullptr);
    EXPECT_EQ(touch->relatedObject.get(), nullptr);
    EXPECT_EQ(render->renderer.get(), nullptr);
    const runtime::Value byName(kept);
    EXPECT_TRUE(byName.field("target").isNull());

    // A dispatcher that sends on behalf of an owner that is gone names itself.
    auto forwarded = make<EventDispatcher>(make<EventDispatcher>().get());
    auto event = make<Event>("tick");
    forwarded->dispatchEvent(*event);
    EXPECT_EQ(event->target, forwarded.get());
}
