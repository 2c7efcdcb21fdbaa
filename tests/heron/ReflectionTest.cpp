#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "heron/display/Bitmap.h"
#include "heron/display/BitmapData.h"
#include "heron/display/DisplayObject.h"
#include "heron/display/Graphics.h"
#include "heron/display/InteractiveObject.h"
#include "heron/display/Shape.h"
#include "heron/display/Sprite.h"
#include "heron/display/Stage.h"
#include "heron/display/Tile.h"
#include "heron/display/TileContainer.h"
#include "heron/display/Tilemap.h"
#include "heron/display/Tileset.h"
#include "heron/errors/EOFError.h"
#include "heron/events/Event.h"
#include "heron/events/EventDispatcher.h"
#include "heron/events/MouseEvent.h"
#include "heron/events/SampleDataEvent.h"
#include "heron/events/TouchEvent.h"
#include "heron/geom/ColorTransform.h"
#include "heron/geom/Matrix.h"
#include "heron/geom/Point.h"
#include "heron/geom/Rectangle.h"
#include "heron/media/Video.h"
#include "heron/utils/ByteArray.h"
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

// The operations that fill an argument the caller hands over (a rectangle they grow, an array
// they push onto, a byte array they write) give a caller by name exactly what they give a direct
// caller: each case builds its scene once, runs the operation by name and directly on fresh
// arguments, and compares what the out argument holds afterwards, and the results.
namespace {
namespace out_arguments_by_name {

using heron::display::DisplayObject;
using heron::geom::Matrix;
using heron::geom::Point;
using heron::geom::Rectangle;
using runtime::make;
using runtime::Ref;
using runtime::Value;

// What an out argument holds, in a form two runs can be compared by: numbers of the geometry
// records, each entry of an array (objects by identity), the bytes of a byte array.
std::string describe(const Value& v) {
    char text[160];
    if (v.isNull()) return "null";
    if (const runtime::Array* array = v.asArray()) {
        std::string out = "[";
        for (const Value& item : array->items) out += describe(item) + ",";
        return out + "]";
    }
    if (auto r = v.as<Rectangle>()) {
        std::snprintf(text, sizeof text, "rect(%g,%g,%g,%g)", r->x, r->y, r->width, r->height);
        return text;
    }
    if (auto p = v.as<Point>()) {
        std::snprintf(text, sizeof text, "point(%g,%g)", p->x, p->y);
        return text;
    }
    if (auto bytes = v.as<heron::utils::ByteArray>()) {
        std::string out = "bytes:";
        for (int32_t i = 0; i < bytes->get_length(); ++i) out += std::to_string(bytes->get(i)) + " ";
        return out;
    }
    if (v.isObject()) {
        std::snprintf(text, sizeof text, "object@%p", static_cast<const void*>(v.asObject().get()));
        return text;
    }
    return v.toString();
}

Value objects(const std::vector<DisplayObject*>& found) {
    std::vector<Value> items(found.begin(), found.end());
    return Value::array(std::move(items));
}

Value numbers(const std::vector<double>& found) {
    std::vector<Value> items(found.begin(), found.end());
    return Value::array(std::move(items));
}

struct OutCase {
    const char* name;            // class.method, for the trace
    const char* className;       // the class the operation is fetched from by name
    const char* method;
    Ref<runtime::Object> object;  // the scene the operation runs on
    std::function<std::vector<Value>()> arguments;  // fresh arguments for one run
    size_t out;                                     // which of them the operation fills
    // The same operation called directly on the given arguments: the out argument filled as a
    // direct caller sees it, and the result.
    std::function<Value(std::vector<Value>& args)> direct;
};

Ref<heron::display::Shape> squareShape(double x, double y, double side) {
    auto shape = make<heron::display::Shape>();
    heron::display::Graphics& g = shape->get_graphics();
    g.beginFill(0xFF0000, 1);
    g.drawRect(x, y, side, side);
    return shape;
}

// A sprite holding a square at (10, 10)-(30, 30), itself drawn from (0, 0) to (5, 5); its hit
// area a second sprite drawn over (100, 100)-(120, 120).
struct Scene {
    Ref<heron::display::Sprite> root = make<heron::display::Sprite>();
    Ref<heron::display::Sprite> inner = make<heron::display::Sprite>();
    Ref<heron::display::Shape> square = squareShape(10, 10, 20);
    Ref<heron::display::Sprite> area = make<heron::display::Sprite>();
    Ref<heron::display::Sprite> withArea = make<heron::display::Sprite>();

    Scene() {
        root->addChild(inner.get());
        inner->addChild(square.get());
        inner->get_graphics().beginFill(0x00FF00, 1);
        inner->get_graphics().drawRect(0, 0, 5, 5);
        inner->__tabEnabled = true;
        area->get_graphics().beginFill(0, 1);
        area->get_graphics().drawRect(100, 100, 20, 20);
        area->mouseEnabled = false;
        withArea->hitArea = area;
        root->addChild(withArea.get());
    }
};

std::vector<OutCase> cases(Scene& s) {
    const auto rectAndMatrix = [] {
        return std::vector<Value>{Value(make<Rectangle>()), Value(make<Matrix>(2, 0, 0, 3, 5, 7))};
    };
    const auto boundsDirect = [](DisplayObject& d, void (DisplayObject::*grow)(Rectangle&, const Matrix&)) {
        return [&d, grow](std::vector<Value>& a) {
            (d.*grow)(*a[0].as<Rectangle>(), *a[1].as<Matrix>());
            return Value();
        };
    };
    const auto hitArguments = [](double x, double y, bool interactiveOnly, Value hitObject) {
        return [=] {
            return std::vector<Value>{Value(x), Value(y), Value(false), Value::array({}), Value(interactiveOnly), hitObject};
        };
    };
    const auto hitDirect = [](DisplayObject& d) {
        return [&d](std::vector<Value>& a) {
            std::vector<DisplayObject*> stack;
            auto* hitObject = a[5].as<DisplayObject>().get();
            const bool hit = d.__hitTest(a[0].toFloat(), a[1].toFloat(), a[2].toBool(), &stack, a[4].toBool(), hitObject);
            a[3] = objects(stack);
            return Value(hit);
        };
    };

    auto bitmapData = make<heron::display::BitmapData>(8, 6);
    auto tileset = make<heron::display::Tileset>(bitmapData);
    tileset->addRect(make<Rectangle>(1, 2, 4, 3).get());
    auto tile = make<heron::display::Tile>(0, 3, 4, 2, 1);
    tile->set_tileset(tileset.get());
    auto tilemap = make<heron::display::Tilemap>(50, 40, tileset);
    tilemap->__group->addTile_(make<heron::display::Tile>(0, 7, 9));
    auto video = make<heron::media::Video>(32, 24);
    auto stage = make<heron::display::Stage>();
    stage->set_scaleX(2);
    auto samples = make<heron::events::SampleDataEvent>("sampleData");
    samples->data = make<heron::utils::ByteArray>();
    for (float f : {0.5F, -0.25F, 1.0F, -1.0F}) samples->data->writeFloat(f);
    auto colors = make<heron::geom::ColorTransform>(0.5, 0.25, 1, 0.75, 10, -20, 30, 40);
    auto source = make<Rectangle>(1, 2, 3, 4);

    return {
        {"Rectangle.__transform", "heron.geom.Rectangle", "__transform", source,
         [] { return std::vector<Value>{Value(make<Rectangle>()), Value(make<Matrix>(0, 1, -1, 0, 5, 6))}; }, 0,
         [source](std::vector<Value>& a) {
             source->__transform(*a[0].as<Rectangle>(), *a[1].as<Matrix>());
             return Value();
         }},
        {"ColorTransform.__setArrays (multipliers)", "heron.geom.ColorTransform", "__setArrays", colors,
         [] { return std::vector<Value>{Value::array({}), Value::array({})}; }, 0,
         [colors](std::vector<Value>& a) {
             std::vector<double> m, o;
             colors->__setArrays(m, o);
             a[0] = numbers(m);
             a[1] = numbers(o);
             return Value();
         }},
        {"ColorTransform.__setArrays (offsets)", "heron.geom.ColorTransform", "__setArrays", colors,
         [] { return std::vector<Value>{Value::array({}), Value::array({})}; }, 1,
         [colors](std::vector<Value>& a) {
             std::vector<double> m, o;
             colors->__setArrays(m, o);
             a[0] = numbers(m);
             a[1] = numbers(o);
             return Value();
         }},
        {"BitmapData.__getBounds", "heron.display.BitmapData", "__getBounds", bitmapData, rectAndMatrix, 0,
         [bitmapData](std::vector<Value>& a) {
             bitmapData->__getBounds(*a[0].as<Rectangle>(), *a[1].as<Matrix>());
             return Value();
         }},
        {"DisplayObjectContainer.__getBounds", "heron.display.DisplayObjectContainer", "__getBounds", s.inner,
         rectAndMatrix, 0, boundsDirect(*s.inner, &DisplayObject::__getBounds)},
        {"DisplayObjectContainer.__getFilterBounds", "heron.display.DisplayObjectContainer", "__getFilterBounds",
         s.inner, rectAndMatrix, 0, boundsDirect(*s.inner, &DisplayObject::__getFilterBounds)},
        {"DisplayObjectContainer.__getRenderBounds", "heron.display.DisplayObjectContainer", "__getRenderBounds",
         s.inner, rectAndMatrix, 0, boundsDirect(*s.inner, &DisplayObject::__getRenderBounds)},
        {"Tilemap.__getBounds", "heron.display.Tilemap", "__getBounds", tilemap, rectAndMatrix, 0,
         boundsDirect(*tilemap, &DisplayObject::__getBounds)},
        {"Tile.__findTileRect", "heron.display.Tile", "__findTileRect", tile,
         [] { return std::vector<Value>{Value(make<Rectangle>(9, 9, 9, 9))}; }, 0,
         [tile](std::vector<Value>& a) {
             tile->__findTileRect(*a[0].as<Rectangle>());
             return Value();
         }},
        {"Tile.__getBounds", "heron.display.Tile", "__getBounds", tile, rectAndMatrix, 0,
         [tile](std::vector<Value>& a) {
             tile->__getBounds(*a[0].as<Rectangle>(), *a[1].as<Matrix>());
             return Value();
         }},
        {"Stage.__globalToLocal", "heron.display.Stage", "__globalToLocal", stage,
         [] { return std::vector<Value>{Value(make<Point>(30, 50)), Value(make<Point>())}; }, 1,
         [stage](std::vector<Value>& a) {
             stage->__globalToLocal(*a[0].as<Point>(), *a[1].as<Point>());
             return Value(a[1]);
         }},
        {"SampleDataEvent.getSamples", "heron.events.SampleDataEvent", "getSamples", samples,
         [] { return std::vector<Value>{Value(make<heron::utils::ByteArray>())}; }, 0,
         [samples](std::vector<Value>& a) {
             samples->getSamples(*a[0].as<heron::utils::ByteArray>());
             return Value();
         }},
        // Hit tests: a child hit through a container, the container answering false although a
        // child went onto the stack, a hit through the hit area, misses and interactive-only tests.
        {"Sprite.__hitTest (child)", "heron.display.Sprite", "__hitTest", s.root, hitArguments(15, 15, false, Value(s.root)),
         3, hitDirect(*s.root)},
        {"Sprite.__hitTest (interactive)", "heron.display.Sprite", "__hitTest", s.root,
         hitArguments(15, 15, true, Value(s.root)), 3, hitDirect(*s.root)},
        {"Sprite.__hitTest (own graphics)", "heron.display.Sprite", "__hitTest", s.inner,
         hitArguments(2, 2, false, Value(s.inner)), 3, hitDirect(*s.inner)},
        {"Sprite.__hitTest (miss)", "heron.display.Sprite", "__hitTest", s.root, hitArguments(60, 60, true, Value(s.root)),
         3, hitDirect(*s.root)},
        {"Sprite.__hitTest (hit area)", "heron.display.Sprite", "__hitTest", s.withArea,
         hitArguments(110, 110, true, Value(s.withArea)), 3, hitDirect(*s.withArea)},
        {"Sprite.__hitTestHitArea", "heron.display.Sprite", "__hitTestHitArea", s.withArea,
         hitArguments(110, 110, false, Value(s.withArea)), 3,
         [&s](std::vector<Value>& a) {
             std::vector<DisplayObject*> stack;
             const bool hit = s.withArea->__hitTestHitArea(a[0].toFloat(), a[1].toFloat(), false, &stack, false,
                                                           s.withArea.get());
             a[3] = objects(stack);
             return Value(hit);
         }},
        {"DisplayObjectContainer.__hitTest", "heron.display.DisplayObjectContainer", "__hitTest", s.inner,
         hitArguments(15, 15, true, Value(s.inner)), 3, hitDirect(*s.inner)},
        {"InteractiveObject.__hitTest", "heron.display.InteractiveObject", "__hitTest", s.inner,
         hitArguments(20, 20, false, Value(s.inner)), 3, hitDirect(*s.inner)},
        {"Tilemap.__hitTest", "heron.display.Tilemap", "__hitTest", tilemap, hitArguments(8, 10, false, Value(tilemap)), 3,
         hitDirect(*tilemap)},
        {"Video.__hitTest", "heron.media.Video", "__hitTest", video, hitArguments(3, 4, false, Value(video)), 3,
         hitDirect(*video)},
        {"DisplayObjectContainer.__tabTest", "heron.display.DisplayObjectContainer", "__tabTest", s.root,
         [] { return std::vector<Value>{Value::array({})}; }, 0,
         [&s](std::vector<Value>& a) {
             std::vector<heron::display::InteractiveObject*> stack;
             s.root->__tabTest(stack);
             a[0] = objects(std::vector<DisplayObject*>(stack.begin(), stack.end()));
             return Value();
         }},
        {"InteractiveObject.__getInteractive", "heron.display.InteractiveObject", "__getInteractive", s.inner,
         [] { return std::vector<Value>{Value::array({})}; }, 0,
         [&s](std::vector<Value>& a) {
             std::vector<DisplayObject*> stack;
             const bool found = s.inner->__getInteractive(&stack);
             a[0] = objects(stack);
             return Value(found);
         }},
        {"Stage.__getInteractive", "heron.display.Stage", "__getInteractive", stage,
         [] { return std::vector<Value>{Value::array({})}; }, 0,
         [stage](std::vector<Value>& a) {
             std::vector<DisplayObject*> stack;
             const bool found = stage->__getInteractive(&stack);
             a[0] = objects(stack);
             return Value(found);
         }},
    };
}

TEST(OutArgumentsByName, FillTheCallersArgumentAsTheDirectCallDoes) {
    Scene scene;
    for (OutCase& c : cases(scene)) {
        SCOPED_TRACE(c.name);
        const runtime::ClassInfo* cls = runtime::ClassInfo::forName(c.className);
        ASSERT_TRUE(cls);
        ASSERT_TRUE(cls->findMethod(c.method));
        std::vector<Value> byName = c.arguments();
        const Value answered = cls->method(*c.object, c.method).call(byName);
        std::vector<Value> direct = c.arguments();
        const Value expected = c.direct(direct);
        EXPECT_EQ(describe(byName[c.out]), describe(direct[c.out]));
        if (!expected.isNull()) {
            EXPECT_EQ(describe(answered), describe(expected));
        }
    }
}

// The stack a caller by name gives is pushed onto, after what it held already, in the order the
// direct caller's vector receives.
TEST(OutArgumentsByName, AHitTestAppendsToTheCallersStack) {
    Scene scene;
    const runtime::ClassInfo& sprite = heron::display::Sprite::classInfo();
    Value stack = Value::array({Value("before")});
    const Value hit = sprite.method(*scene.root, "__hitTest")
                          .call(std::vector<Value>{Value(15.0), Value(15.0), Value(false), stack, Value(false), Value(scene.root)});
    EXPECT_FALSE(hit.toBool());  // with a stack and not interactive only, a container answers false
    ASSERT_EQ(stack.asArray()->items.size(), 2u);
    EXPECT_EQ(stack.asArray()->items[1].asObject().get(), scene.square.get());
    EXPECT_THROW(sprite.method(*scene.root, "__hitTest")
                     .call(std::vector<Value>{Value(15.0), Value(15.0), Value(false), Value("stack"), Value(false), Value()}),
                 runtime::Exception);
}

}  // namespace out_arguments_by_name
}  // namespace
