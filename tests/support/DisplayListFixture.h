// A fixture for display-list tests: restores the display layer's statics (the instance counter,
// the adopting stage, the sprite hook, the root clip) and builds objects with rectangular
// recordings, so a test can measure and hit them without the drawing calls.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "heron/Lib.h"
#include "heron/display/DisplayObject.h"
#include "heron/display/Graphics.h"
#include "heron/display/MovieClip.h"
#include "heron/display/Shape.h"
#include "heron/display/Sprite.h"
#include "heron/display/Stage.h"
#include "heron/events/Event.h"
#include "runtime/Ref.h"

namespace testsupport {

struct DisplayListFixture : ::testing::Test {
    void SetUp() override {
        savedCount = heron::display::DisplayObject::__instanceCount;
        savedRoot = heron::Lib::current_;
    }
    void TearDown() override {
        heron::display::DisplayObject::__instanceCount = savedCount;
        heron::display::DisplayObject::__initStage = nullptr;
        heron::display::Sprite::__constructor = nullptr;
        heron::Lib::current_ = savedRoot;
    }

    // A recording whose local bounds are exactly (x, y, width, height).
    // Its commands fill that rectangle, so an exact shape test hits where the bounds do.
    static void giveBounds(heron::display::Graphics& graphics, double x, double y, double width, double height) {
        graphics.__inflateBounds(x, y);
        graphics.__inflateBounds(x + width, y + height);
        graphics.__commands->beginFill(0, 1);
        graphics.__commands->drawRect(x, y, width, height);
    }
    static runtime::Ref<heron::display::Shape> shape(double x, double y, double width, double height) {
        auto s = runtime::make<heron::display::Shape>();
        giveBounds(s->get_graphics(), x, y, width, height);
        return s;
    }
    static runtime::Ref<heron::display::Sprite> sprite(double x, double y, double width, double height) {
        auto s = runtime::make<heron::display::Sprite>();
        giveBounds(s->get_graphics(), x, y, width, height);
        return s;
    }
    // Records "<name>:<type>:<phase>" for each delivery.
    heron::events::EventListener record(const std::string& name) {
        return [this, name](heron::events::Event& e) {
            log.push_back(name + ":" + e.type + ":" + std::to_string(e.eventPhase));
        };
    }

    std::vector<std::string> log;

private:
    int32_t savedCount = 0;
    runtime::Ref<heron::display::MovieClip> savedRoot;
};

}  // namespace testsupport
