// The canvas and document-object renderers' bookkeeping: removed-children clean-up, render events,
// cache-bitmap short cuts, dirty flags, button states, and reach by name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../support/DisplayListFixture.h"
#include "heron/display/Bitmap.h"
#include "heron/display/BitmapData.h"
#include "heron/display/CanvasRenderer.h"
#include "heron/display/DOMRenderer.h"
#include "heron/display/SimpleButton.h"
#include "heron/events/RenderEvent.h"
#include "runtime/ClassInfo.h"

using heron::display::CanvasRenderer;
using heron::display::DisplayObject;
using heron::display::DOMRenderer;
using heron::display::Shape;
using heron::display::Sprite;
using runtime::make;
using runtime::Ref;

namespace {

class CanvasDomRenderers : public testsupport::DisplayListFixture {
protected:
    // Listens for every render event kind and records "<name>:<type>".
    void listen(DisplayObject& object, const std::string& name) {
        for (const char* type : {"renderCanvas", "renderDOM", "clearDOM"})
            object.addEventListener(type,
                                    [this, name](heron::events::Event& e) { events.push_back(name + ":" + e.type); });
    }
    static Ref<Sprite> renderable(Ref<Sprite> s) {
        s->__renderable = true;
        return s;
    }
    std::vector<std::string> events;
};

}  // namespace

TEST_F(CanvasDomRenderers, CanvasContainerCleansUpBeforeItsVisibilityTest) {
    auto container = renderable(sprite(0, 0, 10, 10));
    auto removed = sprite(0, 0, 5, 5);
    container->addChild(removed.get());
    removed->get_graphics().__cairo = make<wren::graphics::cairo::Cairo>();
    container->removeChild(removed.get());
    ASSERT_GT(container->__removedChildren->get_length(), 0);
    container->__worldAlpha = 0;
    listen(*container, "container");

    auto renderer = make<CanvasRenderer>();
    renderer->__renderDrawable(container.get());
    EXPECT_EQ(container->__removedChildren->get_length(), 0);
    EXPECT_FALSE(removed->get_graphics().__cairo);  // cleaned up
    EXPECT_TRUE(events.empty());
}

TEST_F(CanvasDomRenderers, CanvasRenderEventsFollowMasksAndCacheBitmaps) {
    auto container = renderable(sprite(0, 0, 10, 10));
    auto child = renderable(sprite(0, 0, 5, 5));
    container->addChild(child.get());
    listen(*container, "container");
    listen(*child, "child");
    auto renderer = make<CanvasRenderer>();

    renderer->__renderDrawable(container.get());
    EXPECT_EQ(events, (std::vector<std::string>{"container:renderCanvas", "child:renderCanvas"}));

    // A cache bitmap that is not being drawn into stops the walk after the container's own event.
    events.clear();
    container->__cacheAsBitmap = true;
    renderer->__renderDrawable(container.get());
    ASSERT_TRUE(container->__cacheBitmap);
    EXPECT_EQ(events, std::vector<std::string>{"container:renderCanvas"});
    container->__cacheAsBitmap = false;

    // A shape whose mask has no area still tells its listeners.
    events.clear();
    auto shape = make<Shape>();
    shape->__renderable = true;
    auto mask = make<Shape>();
    shape->set_mask(mask.get());
    listen(*shape, "shape");
    renderer->__renderDrawable(shape.get());
    EXPECT_EQ(events, std::vector<std::string>{"shape:renderCanvas"});
}

TEST_F(CanvasDomRenderers, CanvasBitmapMaskCallsTheContextsRect) {
    auto bitmap = make<heron::display::Bitmap>(make<heron::display::BitmapData>(6, 4, true, 0u));
    std::vector<double> called;
    runtime::Value context = runtime::Value::object();
    context.setField("rect", runtime::Value(runtime::DynamicFunction([&called](std::span<const runtime::Value> a) {
                         for (const auto& v : a) called.push_back(v.toFloat());
                         return runtime::Value();
                     })));
    auto renderer = make<CanvasRenderer>(context);
    renderer->__renderDrawableMask(bitmap.get());
    EXPECT_EQ(called, (std::vector<double>{0, 0, 6, 4}));

    auto bare = make<CanvasRenderer>(runtime::Value::object());
    EXPECT_THROW(
        {
            try {
                bare->__renderDrawableMask(bitmap.get());
            } catch (const runtime::Exception& e) {
                EXPECT_STREQ(e.what(), "Null Function Pointer");
                throw;
            }
        },
        runtime::Exception);
}

TEST_F(CanvasDomRenderers, DomContainerClearsChildrenWhileItShowsItsCache) {
    auto stage = make<heron::display::Stage>();
    auto container = renderable(sprite(0, 0, 10, 10));
    auto child = renderable(sprite(0, 0, 5, 5));
    container->addChild(child.get());
    container->__cacheAsBitmap = true;
    container->__renderDirty = true;
    child->__renderDirty = true;
    listen(*child, "child");
    auto renderer = make<DOMRenderer>();
    renderer->__stage = stage.get();
    renderer->__renderDrawable(container.get());
    ASSERT_TRUE(container->__cacheBitmap);
    EXPECT_TRUE(events.empty());

    // Drawn normally with a stage, dirty flags are reset; without one they stay.
    container->__cacheAsBitmap = false;
    container->__renderDirty = true;
    child->__renderDirty = true;
    renderer->__stage = nullptr;
    renderer->__renderDrawable(container.get());
    EXPECT_TRUE(child->__renderDirty);
    renderer->__stage = stage.get();
    renderer->__renderDrawable(container.get());
    EXPECT_FALSE(child->__renderDirty);
    EXPECT_FALSE(container->__renderDirty);
    renderer->__stage = nullptr;
}

TEST_F(CanvasDomRenderers, DomRemovedChildBackOnAStageIsLeftAlone) {
    auto stage = make<heron::display::Stage>();
    auto container = renderable(sprite(0, 0, 10, 10));
    auto child = sprite(0, 0, 5, 5);
    container->addChild(child.get());
    container->removeChild(child.get());
    stage->addChild(child.get());
    child->get_graphics().__cairo = make<wren::graphics::cairo::Cairo>();
    auto renderer = make<DOMRenderer>();
    renderer->__renderDrawable(container.get());
    EXPECT_EQ(container->__removedChildren->get_length(), 0);
    EXPECT_TRUE(child->get_graphics().__cairo);
}

TEST_F(CanvasDomRenderers, RoutinesAreReachableByName) {
    const std::vector<std::pair<const char*, std::vector<const char*>>> routines = {
        {"CanvasBitmap", {"renderDrawable", "renderDrawableMask"}},
        {"CanvasBitmapData", {"renderDrawable", "renderDrawableMask"}},
        {"CanvasDisplayObject", {"renderDrawable", "renderDrawableMask"}},
        {"CanvasDisplayObjectContainer", {"renderDrawable", "renderDrawableMask"}},
        {"CanvasGraphics", {"renderMask"}},
        {"CanvasSimpleButton", {"renderDrawable", "renderDrawableMask"}},
        {"CanvasTextField", {"renderDrawable", "renderDrawableMask"}},
        {"CanvasTilemap", {"renderDrawable", "renderDrawableMask"}},
        {"CanvasVideo", {"render", "renderDrawable", "renderDrawableMask"}},
        {"DOMBitmap", {"clear", "renderDrawable", "renderDrawableClear"}},
        {"DOMDisplayObject", {"clear", "renderDrawable", "renderDrawableClear"}},
        {"DOMDisplayObjectContainer", {"renderDrawable", "renderDrawableClear"}},
        {"DOMShape", {"clear"}},
        {"DOMSimpleButton", {"renderDrawable", "renderDrawableClear"}},
        {"DOMTextField", {"clear", "renderDrawable", "renderDrawableClear"}},
        {"DOMTilemap", {"clear", "renderDrawable", "renderDrawableClear"}},
        {"DOMVideo", {"render", "renderDrawable", "renderDrawableClear"}},
        {"CairoShape", {"render"}},
        {"CairoDisplayObject", {"render"}},
        {"CairoTilemap", {"render", "renderTileContainer"}},
    };
    for (const auto& [name, statics] : routines) {
        SCOPED_TRACE(name);
        const auto* info = runtime::ClassInfo::forName(std::string("heron.display._internal.") + name);
        ASSERT_TRUE(info);
        for (const char* s : statics) EXPECT_TRUE(info->findStatic(s)) << s;
    }
    EXPECT_TRUE(runtime::ClassInfo::forName("heron.display.CanvasRenderer"));
    EXPECT_TRUE(runtime::ClassInfo::forName("heron.display.DOMRenderer"));
}
