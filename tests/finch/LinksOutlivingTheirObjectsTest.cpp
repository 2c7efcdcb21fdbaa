// A link that a caller by name can set, or keep together with its holder, must not outlive the
// object it names: once that object is gone the holder acts as one without it (a null read, the
// documented answer for a missing link, or the runtime's error), never a read of freed memory.
// Each case makes the holder, links it by name (or the way the program does) to an object that
// then dies, and uses the holder by name; the sanitizer build turns a dangling read into a failure.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "finch/FinG.h"
#include "finch/FinSprite.h"
#include "finch/animation/FinAnimation.h"
#include "finch/animation/FinAnimationController.h"
#include "finch/graphics/FinGraphic.h"
#include "finch/system/frontEnds/BitmapFrontEnd.h"
#include "native/events/EventManagers.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"
#include "runtime/Weak.h"
#include "wren/_internal/backend/native/NativeCFFI.h"
#include "wren/app/Application.h"
#include "wren/ui/Window.h"

using runtime::ClassInfo;
using runtime::Object;
using runtime::Ref;
using runtime::Value;

namespace {
namespace links_outliving {

Ref<Object> create(const char* className, std::vector<Value> args = {}) {
    const ClassInfo* info = ClassInfo::forName(className);
    if (!info) throw runtime::Exception(std::string("no class ") + className);
    return info->create(args);
}

Value read(Object& holder, const char* name) { return Value(Ref<Object>(&holder)).classOf()->getProperty(holder, name); }

void write(Object& holder, const char* name, const Value& value) {
    Value(Ref<Object>(&holder)).classOf()->setProperty(holder, name, value);
}

Value call(Object& holder, const char* name, std::vector<Value> args = {}) {
    return Value(Ref<Object>(&holder)).classOf()->method(holder, name).call(args);
}

// The value of `object`, noted as the object the case lets go.
Value noted(runtime::Weak<Object>& gone, const Ref<Object>& object) {
    gone = object;
    return Value(object);
}

// A framework sprite of four frames with a "run" animation.
Ref<finch::FinSprite> animatedSprite() {
    auto sprite = runtime::make<finch::FinSprite>();
    sprite->loadGraphic(Value(finch::graphics::FinGraphic::fromRectangle(64, 16, 0xFFFFFFFFu)), true);
    sprite->animation->add("run", {0, 1, 2, 3}, 10, true);
    return sprite;
}

struct Case {
    const char* name;
    // The holder, its linked object (noted in `gone`) already gone.
    std::function<Ref<Object>(runtime::Weak<Object>& gone)> holder;
    // Uses the holder by name and checks what it answers without its object.
    std::function<void(Object&)> use;
};

// Calls that may answer the runtime's error rather than act: either is clean.
void tolerated(const std::function<void()>& f) {
    try {
        f();
    } catch (const runtime::Exception& e) {
        EXPECT_EQ(std::string(e.what()), "Null Object Reference");
    }
}

const std::function<void(Object&)> keyListUse = [](Object& list) {
    EXPECT_TRUE(read(list, "keyManager").isNull());
    EXPECT_TRUE(call(list, "get_NONE").toBool());
    EXPECT_FALSE(call(list, "get_ANY").toBool());
};
const std::function<void(Object&)> transformUse = [](Object& transform) {
    EXPECT_TRUE(read(transform, "__displayObject").isNull());
    EXPECT_TRUE(read(transform, "matrix").isNull());
    write(transform, "matrix", Value(create("heron.geom.Matrix", {Value(2), Value(0), Value(0), Value(2)})));
    call(transform, "__setTransform", {Value(3), Value(0), Value(0), Value(3), Value(1), Value(1)});
    write(transform, "colorTransform", Value(create("heron.geom.ColorTransform", {Value(1), Value(1), Value(1), Value(0.5)})));
    EXPECT_TRUE(read(transform, "matrix").isNull());
};
const Case kCases[] = {
    {"a key list given a manager by name",
     [](runtime::Weak<Object>& gone) {
         Ref<Object> list = create("finch.input.FinBaseKeyList");
         write(*list, "keyManager", noted(gone, create("finch.input.keyboard.FinKeyboard")));
         return list;
     },
     keyListUse},
    {"a keyboard's key list made by name with its manager",
     [](runtime::Weak<Object>& gone) {
         return create("finch.input.keyboard.FinKeyList", {Value(1), noted(gone, create("finch.input.keyboard.FinKeyboard"))});
     },
     keyListUse},
    {"a transform given a display object by name",
     [](runtime::Weak<Object>& gone) {
         Ref<Object> transform = create("heron.geom.Transform", {Value()});
         write(*transform, "__displayObject", noted(gone, create("heron.display.Sprite")));
         return transform;
     },
     transformUse},
    {"a transform made by name for a display object",
     [](runtime::Weak<Object>& gone) { return create("heron.geom.Transform", {noted(gone, create("heron.display.Sprite"))}); },
     transformUse},
    {"a text engine taken from its field by name and given to another",
     [](runtime::Weak<Object>& gone) {
         Value owner = noted(gone, create("heron.text.TextField"));
         Value engine = read(*owner.asObject(), "__textEngine");
         // The field that made the engine lets go of it first, so its end does not reach the engine.
         write(*owner.asObject(), "__textEngine", Value());
         Ref<Object> field = create("heron.text.TextField");
         write(*field, "__textEngine", engine);
         return field;
     },
     [](Object& field) {
         write(field, "type", Value(1));
         for (const char* text : {"", "\n", "a"}) {
             write(field, "text", Value(text));
             EXPECT_GE(read(field, "height").toFloat(), 0);
         }
     }},
    {"a sprite's animation controller kept after the sprite",
     [](runtime::Weak<Object>& gone) {
         Ref<finch::FinSprite> sprite = animatedSprite();
         gone = sprite;
         return Ref<Object>(sprite->animation);
     },
     [](Object& controller) {
         tolerated([&] { call(controller, "set_frameIndex", {Value(2)}); });
         tolerated([&] { call(controller, "update", {Value(0.5)}); });
         EXPECT_EQ(call(controller, "getFrameDuration", {Value(1)}).toFloat(), 0);
     }},
    {"an animation kept after its controller",
     [](runtime::Weak<Object>& gone) {
         Ref<finch::FinSprite> sprite = animatedSprite();
         gone = Ref<Object>(sprite->animation);
         return Ref<Object>((*sprite->animation->_animations)["run"]);
     },
     [](Object& animation) {
         call(animation, "play", {Value(true), Value(false), Value(1)});
         call(animation, "update", {Value(1.0)});
         EXPECT_EQ(call(animation, "set_curIndex", {Value(3)}).toInt32(), 3);
     }},
    {"a window its application dropped by name, kept after the application",
     [](runtime::Weak<Object>& gone) {
         auto application = runtime::make<wren::app::Application>();
         gone = application;
         auto window = runtime::make<wren::ui::Window>(application.get(), Value::object());
         application->addWindow_(window);
         write(*application, "__windows", Value::array());
         return Ref<Object>(window);
     },
     [](Object& window) {
         EXPECT_TRUE(read(window, "application").isNull());
         write(window, "application", Value());
         EXPECT_TRUE(read(window, "application").isNull());
     }},
};

// Each case's name as a test name: its words joined, letters and digits only.
std::string caseName(const testing::TestParamInfo<size_t>& info) {
    std::string name;
    bool upper = true;
    for (const char ch : std::string(kCases[info.param].name)) {
        if (std::isalnum(static_cast<unsigned char>(ch))) {
            name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(ch))) : ch;
            upper = false;
        } else {
            upper = true;
        }
    }
    return name;
}

class LinksOutlivingTheirObjects : public testing::TestWithParam<size_t> {
protected:
    void SetUp() override {
        wren::_internal::backend::native::NativeCFFI::__init();
        finch::FinG::bitmap->reset();
    }
    void TearDown() override {
        finch::FinG::bitmap->reset();
        native::events::clearManagers();
    }
};

TEST_P(LinksOutlivingTheirObjects, HolderActsAsWithoutIt) {
    const Case& k = kCases[GetParam()];
    SCOPED_TRACE(k.name);
    runtime::Weak<Object> gone;
    const Ref<Object> holder = k.holder(gone);
    ASSERT_TRUE(holder);
    ASSERT_TRUE(gone.expired()) << "the linked object is still held, so the case shows nothing";
    k.use(*holder);
}

INSTANTIATE_TEST_SUITE_P(Links, LinksOutlivingTheirObjects, testing::Range<size_t>(0, std::size(kCases)), caseName);

}  // namespace links_outliving
}  // namespace
