#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "heron/errors/EOFError.h"
#include "heron/events/Event.h"
#include "heron/events/EventDispatcher.h"
#include "heron/events/MouseEvent.h"
#include "heron/events/TouchEvent.h"
#include "heron/geom/Matrix.h"
#include "runtime/ClassInfo.h"

using runtime::ClassInfo;
using runtime::Value;

namespace {

const ClassInfo& classNamed(std::string_view name) {
    const ClassInfo* info = ClassInfo::forName(name);
    if (!info) throw std::runtime_error("not registered: " + std::string(name));
    return *info;
}

TEST(HeronReflection, EveryClassIsRegistered) {
    for (const char* name :
         {"heron.events.Event", "heron.events.EventDispatcher", "heron.events._EventDispatcher.Listener",
          "heron.events._EventDispatcher.DispatchIterator", "heron.events.TextEvent", "heron.events.ErrorEvent",
          "heron.events.IOErrorEvent", "heron.events.SecurityErrorEvent", "heron.events.UncaughtErrorEvent",
          "heron.events.UncaughtErrorEvents", "heron.events.HTTPStatusEvent", "heron.events.ProgressEvent",
          "heron.events.RenderEvent", "heron.events.SampleDataEvent", "heron.events.MouseEvent",
          "heron.events.KeyboardEvent", "heron.events.FocusEvent", "heron.events.TouchEvent",
          "heron.events.InvokeEvent", "heron.events.NativeWindowBoundsEvent",
          "heron.events.NativeWindowDisplayStateEvent", "heron.events.ActivityEvent", "heron.events.FullScreenEvent",
          "heron.errors.Error", "heron.errors.ArgumentError", "heron.errors.RangeError", "heron.errors.TypeError",
          "heron.errors.IllegalOperationError", "heron.errors.IOError", "heron.errors.EOFError", "heron.geom.Matrix",
          "heron.geom.Rectangle", "heron.geom.Point", "heron.geom.ColorTransform", "heron.geom.Transform",
          "heron.geom.Matrix3D"}) {
        EXPECT_NE(ClassInfo::forName(name), nullptr) << name;
    }
}

TEST(HeronReflection, EventsByName) {
    const ClassInfo& event = classNamed("heron.events.Event");
    EXPECT_EQ(event.instanceFields(),
              (std::vector<std::string>{"bubbles", "cancelable", "currentTarget", "eventPhase", "target", "type",
                                        "__isCanceled", "__isCanceledNow", "__preventDefault"}));
    auto made = event.create(std::vector<Value>{Value("resize"), Value(true)});
    EXPECT_EQ(event.getField(*made, "type").toString(), "resize");
    EXPECT_TRUE(event.getField(*made, "bubbles").toBool());
    EXPECT_FALSE(event.getField(*made, "cancelable").toBool());
    EXPECT_EQ(event.getField(*made, "eventPhase").toInt32(), 2);
    EXPECT_EQ(event.createEmpty()->getClass(), &event);
    EXPECT_EQ(event.getField(*event.createEmpty(), "eventPhase").toInt32(), 0);

    event.setField(*made, "cancelable", Value(true));
    event.method(*made, "preventDefault").call();
    EXPECT_TRUE(event.method(*made, "isDefaultPrevented").call().toBool());

    // Each class's own defaults apply to absent arguments.
    auto io = classNamed("heron.events.IOErrorEvent").create(std::vector<Value>{Value("ioError")});
    EXPECT_TRUE(runtime::cast<heron::events::Event>(io)->bubbles);
    auto mouse = classNamed("heron.events.MouseEvent").create(std::vector<Value>{Value("click")});
    EXPECT_TRUE(runtime::cast<heron::events::MouseEvent>(mouse)->bubbles);

    // No event has a text form of its own: each reads as its class's short name.
    EXPECT_EQ(Value(made).toString(), "Event");
    EXPECT_EQ(Value(io).toString(), "IOErrorEvent");

    // A touch event by name takes twenty positions; the last four are not kept.
    std::vector<Value> touchArgs{Value("touchBegin"), Value(true), Value(false), Value(int32_t{4}), Value(true)};
    touchArgs.resize(10, Value(1.5));
    touchArgs.emplace_back();
    touchArgs.resize(20, Value(true));
    auto touch = runtime::cast<heron::events::TouchEvent>(classNamed("heron.events.TouchEvent").create(touchArgs));
    ASSERT_TRUE(touch);
    EXPECT_EQ(touch->touchPointID, 4);
    EXPECT_TRUE(touch->controlKey);
}

TEST(HeronReflection, ListenersAddedByNameCanBeRemovedByName) {
    const ClassInfo& info = classNamed("heron.events.EventDispatcher");
    auto dispatcher = info.create();
    int calls = 0;
    Value listener{runtime::DynamicFunction([&calls](runtime::Args) {
        ++calls;
        return Value();
    })};
    info.method(*dispatcher, "addEventListener").call(std::vector<Value>{Value("tick"), listener});
    info.method(*dispatcher, "addEventListener").call(std::vector<Value>{Value("tick"), listener});
    auto event = classNamed("heron.events.Event").create(std::vector<Value>{Value("tick")});
    EXPECT_TRUE(info.method(*dispatcher, "dispatchEvent").call(std::vector<Value>{Value(event)}).toBool());
    EXPECT_EQ(calls, 1);
    info.method(*dispatcher, "removeEventListener").call(std::vector<Value>{Value("tick"), listener});
    EXPECT_TRUE(info.getField(*dispatcher, "__eventMap").isNull());
}

TEST(HeronReflection, ErrorsAndGeometryByName) {
    auto eof = classNamed("heron.errors.EOFError").create(std::vector<Value>{Value("x"), Value(int32_t{5})});
    const ClassInfo& error = classNamed("heron.errors.Error");
    EXPECT_EQ(error.getField(*eof, "errorID").toInt32(), 2030);
    EXPECT_EQ(error.getField(*eof, "name").toString(), "EOFError");
    EXPECT_EQ(error.method(*eof, "toString").call().toString(), "End of file was encountered");

    const ClassInfo& matrix = classNamed("heron.geom.Matrix");
    auto m = matrix.create(std::vector<Value>{Value(2.0), Value(), Value(), Value(4.0), Value(10.0), Value(20.0)});
    matrix.method(*m, "invert").call();
    EXPECT_EQ(matrix.getField(*m, "tx").toFloat(), -5);
    EXPECT_EQ(matrix.getField(*m, "b").toFloat(), 0);
    EXPECT_FALSE(matrix.getStatic("__identity").isNull());

    const ClassInfo& rect = classNamed("heron.geom.Rectangle");
    auto r = rect.create(std::vector<Value>{Value(1.0), Value(2.0), Value(3.0), Value(4.0)});
    EXPECT_EQ(rect.getProperty(*r, "right").toFloat(), 4);
    EXPECT_EQ(rect.instanceFields(), (std::vector<std::string>{"x", "y", "width", "height"}));
}

}  // namespace

namespace {

TEST(HeronReflection, ListenerCallbackKeepsItsIdentityThroughNames) {
    heron::events::EventListener direct = [](heron::events::Event&) {};
    auto record = runtime::make<heron::events::_EventDispatcher::Listener>(direct, false, 0, false);
    const ClassInfo& info = classNamed("heron.events._EventDispatcher.Listener");
    Value read = info.getField(*record, "callback");
    EXPECT_EQ(info.getField(*record, "callback"), read);
    info.setField(*record, "callback", read);
    EXPECT_TRUE(record->match(direct, false));
    EXPECT_TRUE(info.method(*record, "match").call(std::vector<Value>{read, Value(false)}).toBool());
}

}  // namespace

namespace {

TEST(HeronReflection, GeometryStaticsByName) {
    const ClassInfo& matrix = classNamed("heron.geom.Matrix");
    EXPECT_EQ(matrix.getStatic("__pool").asObject().get(), heron::geom::Matrix::__pool.get());
    EXPECT_EQ(matrix.getStatic("__identity").asObject().get(), heron::geom::Matrix::__identity.get());
    EXPECT_EQ(matrix.getStatic("__matrix3").asObject().get(), heron::geom::Matrix::__matrix3.array().get());
}

}  // namespace

namespace {

// An object argument the call reads through is required: null or missing is refused as a null
// reference instead of being read.
TEST(HeronReflection, RequiredObjectArgumentsByName) {
    const Value rectangle(classNamed("heron.geom.Rectangle").create());
    const Value matrix(classNamed("heron.geom.Matrix").create());
    struct Case {
        const char* className;
        std::vector<Value> made;
        const char* name;
        std::vector<Value> args;
    };
    const std::vector<Case> cases = {
        {"heron.geom.Rectangle", {}, "containsPoint", {Value()}},
        {"heron.geom.Rectangle", {}, "copyFrom", {}},
        {"heron.geom.Rectangle", {}, "__transform", {rectangle}},
        {"heron.geom.Rectangle", {}, "__transform", {Value(), matrix}},
        {"heron.geom.Point", {}, "copyFrom", {Value()}},
        {"heron.geom.Matrix3D", {}, "append", {}},
        {"heron.events.SampleDataEvent", {Value("sampleData")}, "getSamples", {Value()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.className) + "." + c.name + " with " + std::to_string(c.args.size()));
        const ClassInfo& info = classNamed(c.className);
        auto object = info.create(c.made);
        try {
            info.method(*object, c.name).call(c.args);
            ADD_FAILURE() << "no error";
        } catch (const runtime::Exception& e) {
            EXPECT_STREQ(e.what(), "Null Object Reference");
        }
    }
}

}  // namespace
