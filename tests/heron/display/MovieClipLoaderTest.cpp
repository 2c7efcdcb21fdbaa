#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "DisplayListFixture.h"
#include "heron/display/FrameLabel.h"
#include "heron/display/Loader.h"
#include "heron/display/LoaderInfo.h"
#include "heron/display/MovieClip.h"
#include "heron/display/Timeline.h"
#include "heron/errors/Error.h"
#include "heron/events/ProgressEvent.h"
#include "runtime/ClassInfo.h"

using heron::display::FrameLabel;
using heron::display::Loader;
using heron::display::LoaderInfo;
using heron::display::MovieClip;
using heron::display::Sprite;
using heron::display::Timeline;
using runtime::make;
using runtime::Ref;
using runtime::Value;

namespace {

using Timelines = testsupport::DisplayListFixture;
using Loaders = testsupport::DisplayListFixture;

Ref<Timeline> byName() {
    auto t = runtime::cast<Timeline>(runtime::ClassInfo::forName("heron.display.Timeline")->create());
    EXPECT_TRUE(t);
    return t;
}

TEST_F(Timelines, OneFramePerPassWrapsAndLabelsFollow) {
    auto clip = make<MovieClip>();
    auto t = byName();
    clip->__timeline = t;
    t->__totalFrames = 3;
    t->__isPlaying = true;
    t->__currentLabels = {make<FrameLabel>("a", 1), make<FrameLabel>("b", 3)};
    std::vector<std::string> seen;
    for (int i = 0; i < 4; ++i) {
        clip->__enterFrame(16);
        seen.push_back(std::to_string(t->__currentFrame) + ":" + t->__currentLabel.value_or("-") + ":" +
                       t->__currentFrameLabel.value_or("-"));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"2:a:-", "3:b:b", "1:a:a", "2:a:-"}));
}

TEST_F(Timelines, ElapsedTimeAdvancesAndWraps) {
    struct Case {
        int32_t from, total, delta, next, left;
    };
    const Case cases[] = {{1, 10, 250, 3, 50}, {9, 10, 350, 2, 50}, {1, 10, 99, 1, 99}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        auto t = make<Timeline>();
        t->frameRate = 10;
        t->__frameTime = 100;
        t->__currentFrame = c.from;
        t->__totalFrames = c.total;
        EXPECT_EQ(t->__getNextFrame(c.delta), c.next);
        EXPECT_EQ(t->__timeElapsed, c.left);
    }
    auto t = make<Timeline>();
    t->frameRate = 10;
    try {
        (void)t->__getNextFrame(10);
        FAIL();
    } catch (const runtime::Exception& e) {
        EXPECT_EQ(e.toString(), "Mod by 0 Error.");
    }
}

TEST_F(Timelines, StoppedTimelineStillUpdatesLabelsAndScriptsCanStop) {
    auto t = make<Timeline>();
    t->__currentLabels = {make<FrameLabel>("a", 1), make<FrameLabel>("b", 3)};
    t->__currentFrame = 2;
    t->__enterFrame(16);
    EXPECT_EQ(t->__currentFrame, 2);
    EXPECT_EQ(t->__currentLabel, "a");
    EXPECT_EQ(t->__currentFrameLabel, std::nullopt);

    auto clip = make<MovieClip>();
    auto s = make<Timeline>();
    s->__scope = clip;
    s->__totalFrames = 10;
    s->__isPlaying = true;
    s->frameRate = 10;
    s->__frameTime = 100;
    int ran = 0;
    s->__frameScripts = std::map<int32_t, Timeline::FrameScript>{
        {2, [&ran, s](MovieClip* scope) {
             ++ran;
             EXPECT_NE(scope, nullptr);
             s->__isPlaying = false;
         }}};
    s->__enterFrame(300);  // would reach frame 4
    EXPECT_EQ(s->__currentFrame, 2);
    EXPECT_EQ(ran, 1);
    s->__frameScripts = std::map<int32_t, Timeline::FrameScript>{};
    s->__frameScripts->emplace(3, nullptr);
    s->__isPlaying = true;
    EXPECT_THROW(s->__enterFrame(100), runtime::Exception);
    s->__frameScripts.reset();
}

TEST_F(Timelines, FrameScriptsRunInOrderAcrossAnyRangeOfFrames) {
    // Frames written by name may span the whole range of an int; the walk between them runs each
    // script at its frame and ends where the frames end, as a frame-by-frame walk does.
    constexpr int32_t kMin = INT32_MIN, kMax = INT32_MAX;
    struct Case {
        const char* name;
        int32_t from, lastEval, to;
        std::vector<int32_t> scripts;
        std::vector<std::string> ran;  // frame:currentFrame:lastFrameScriptEval, seen by each script
        int32_t endFrame, endEval;
    };
    const Case cases[] = {
        {"a few frames", 1, 0, 20, {4, 9}, {"4:4:4", "9:9:9"}, 20, 20},
        {"the first frame already evaluated", 4, 4, 9, {4, 9}, {"9:9:9"}, 9, 9},
        {"the last frame already evaluated", 1, 20, 20, {3}, {"3:3:3"}, 20, 20},
        {"the whole range of an int", kMin, 0, kMax, {kMin, -7, kMax - 1, kMax},
         {std::to_string(kMin) + ":" + std::to_string(kMin) + ":" + std::to_string(kMin), "-7:-7:-7",
          std::to_string(kMax - 1) + ":" + std::to_string(kMax - 1) + ":" + std::to_string(kMax - 1),
          std::to_string(kMax) + ":" + std::to_string(kMax) + ":" + std::to_string(kMax)},
         kMax, kMax},
        {"no script in the whole range", kMin, 0, kMax, {}, {}, kMax, kMax},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto t = make<Timeline>();
        t->__isPlaying = true;
        t->__currentFrame = c.from;
        t->__lastFrameScriptEval = c.lastEval;
        std::vector<std::string> ran;
        Timeline* raw = t.get();
        t->__frameScripts = std::map<int32_t, Timeline::FrameScript>{};
        for (int32_t frame : c.scripts) {
            t->__frameScripts->emplace(frame, [&ran, raw, frame](MovieClip*) {
                ran.push_back(std::to_string(frame) + ":" + std::to_string(raw->__currentFrame) + ":" +
                              std::to_string(raw->__lastFrameScriptEval));
            });
        }
        EXPECT_TRUE(t->__evaluateFrameScripts(c.to));
        EXPECT_EQ(ran, c.ran);
        EXPECT_EQ(t->__currentFrame, c.endFrame);
        EXPECT_EQ(t->__lastFrameScriptEval, c.endEval);
        t->__frameScripts.reset();
    }
}

TEST_F(Timelines, DisabledClipLeavesTheTabOrder) {
    auto clip = make<MovieClip>();
    auto child = make<Sprite>();
    child->__tabEnabled = true;
    clip->addChild(child.get());
    std::vector<heron::display::InteractiveObject*> stack;
    clip->__tabTest(stack);
    EXPECT_EQ(stack.size(), 1u);
    clip->__enabled = false;
    stack.clear();
    clip->__tabTest(stack);
    EXPECT_TRUE(stack.empty());
}

TEST_F(Loaders, ProgressAndCompletion) {
    struct Case {
        int32_t loaded, total;
        std::vector<std::string> expected;
        int32_t finalLoaded;
    };
    const Case cases[] = {{10, 100, {"progress 100/100", "complete"}, 100},
                          {120, 100, {"progress 120/100", "complete"}, 120}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loaded);
        auto info = LoaderInfo::create(nullptr);
        std::vector<std::string> seen;
        info->bytesLoaded = c.loaded;
        info->bytesTotal = c.total;
        info->addEventListener("progress", [&](heron::events::Event& e) {
            auto& p = static_cast<heron::events::ProgressEvent&>(e);
            seen.push_back("progress " + std::to_string(static_cast<int>(p.bytesLoaded)) + "/" +
                           std::to_string(static_cast<int>(p.bytesTotal)));
        });
        info->addEventListener("complete", [&](heron::events::Event&) { seen.push_back("complete"); });
        info->__complete();
        info->__complete();
        EXPECT_EQ(seen, c.expected);
        EXPECT_EQ(info->bytesLoaded, c.finalLoaded);
    }
    auto info = LoaderInfo::create(nullptr);
    info->__update(5, 0);
    EXPECT_EQ(info->bytesLoaded, 5);
    EXPECT_EQ(info->bytesTotal, 0);
    EXPECT_EQ(info->url, "");
    EXPECT_EQ(info->loader, nullptr);
}

TEST_F(Loaders, LoaderIsClosedToChildren) {
    auto loader = make<Loader>();
    EXPECT_EQ(loader->__drawableType, 4);
    EXPECT_EQ(loader->uncaughtErrorEvents, loader->contentLoaderInfo->uncaughtErrorEvents);
    EXPECT_EQ(loader->contentLoaderInfo->loader, loader.get());
    EXPECT_EQ(loader->contentLoaderInfo->url, std::nullopt);
    auto sprite = make<Sprite>();
    for (auto call : {+[](Loader& l, Sprite* s) { l.addChild(s); }, +[](Loader& l, Sprite*) { l.addChild(nullptr); },
                      +[](Loader& l, Sprite* s) { l.addChildAt(s, 0); }, +[](Loader& l, Sprite*) { l.removeChildAt(0); },
                      +[](Loader& l, Sprite* s) { l.removeChild(s); }}) {
        try {
            call(*loader, sprite.get());
            ADD_FAILURE() << "no throw";
        } catch (const heron::errors::Error& e) {
            EXPECT_EQ(e.errorID, 2069);
            EXPECT_EQ(e.toString(), "Error #2069: The Loader class does not implement this method.");
        }
    }
    EXPECT_EQ(loader->removeChild(nullptr), nullptr);  // the (null) content
}

TEST_F(Loaders, ByName) {
    const auto* label = runtime::ClassInfo::forName("heron.display.FrameLabel");
    ASSERT_NE(label, nullptr);
    auto made = label->create(std::vector<Value>{Value("intro"), Value(3.9)});
    EXPECT_EQ(label->getField(*made, "name").toString(), "intro");
    EXPECT_EQ(label->getField(*made, "frame").toInt32(), 3);
    const auto fields = label->instanceFields();
    ASSERT_GE(fields.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(fields.end() - 2, fields.end()), (std::vector<std::string>{"frame", "name"}));
    EXPECT_EQ(label->getField(*label->create(std::vector<Value>{Value("x")}), "frame").toInt32(), 0);

    for (const char* name : {"heron.display.DisplayObject", "heron.display.InteractiveObject",
                             "heron.display.DisplayObjectContainer", "heron.display.Sprite", "heron.display.Shape",
                             "heron.display.MovieClip", "heron.display.Timeline", "heron.display.Loader",
                             "heron.display.LoaderInfo", "heron.display.Stage", "heron.display.Graphics"}) {
        EXPECT_NE(runtime::ClassInfo::forName(name), nullptr) << name;
    }
    const auto* sprite = runtime::ClassInfo::forName("heron.display.Sprite");
    auto s = sprite->create();
    sprite->setProperty(*s, "x", Value(12.5));
    EXPECT_EQ(sprite->getProperty(*s, "x").toFloat(), 12.5);
    sprite->setField(*s, "__buttonMode", Value(1));
    EXPECT_STREQ(static_cast<Sprite&>(*s).__getCursor(), "button");
    sprite->setField(*s, "__tabIndex", Value(2.7));
    EXPECT_EQ(sprite->getProperty(*s, "tabIndex").toInt32(), 2);
    EXPECT_TRUE(sprite->getField(*s, "graphics").as<heron::display::Graphics>());

    // Placement through its setters; a back-link written by name reads null once its object is
    // gone, and is refused where it would make an object its own ancestor.
    const auto* display = runtime::ClassInfo::forName("heron.display.DisplayObject");
    auto object = display->create();
    display->setProperty(*object, "rotation", Value(190.0));
    EXPECT_EQ(display->getProperty(*object, "rotation").toFloat(), -170);
    {
        auto container = runtime::make<Sprite>();
        display->setField(*object, "parent", Value(container));
        EXPECT_EQ(display->getField(*object, "parent").asObject().get(), container.get());
    }
    EXPECT_TRUE(display->getField(*object, "parent").isNull());
    auto outer = runtime::make<Sprite>();
    auto inner = runtime::make<Sprite>();
    outer->addChild(inner.get());
    EXPECT_THROW(display->setField(*outer, "parent", Value(inner)), runtime::Exception);
    EXPECT_THROW(display->setField(*inner, "__children", Value::array({Value(outer)})), runtime::Exception);
    EXPECT_TRUE(outer->parent == nullptr);
    // Once a child list was written by name, adding a child looks down the lists for a loop too.
    auto loose = runtime::make<Sprite>();
    display->setField(*loose, "__children", Value::array({Value(outer), Value("not a display object")}));
    EXPECT_EQ(display->getField(*loose, "__children").asArray()->items.size(), 1u);
    EXPECT_THROW(outer->addChild(loose.get()), runtime::Exception);
    EXPECT_TRUE(display->getStatic("__broadcastEvents").asAnonymous());
}

}  // namespace
