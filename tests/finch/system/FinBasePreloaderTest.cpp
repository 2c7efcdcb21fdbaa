#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StageFixture.h"
#include "finch/system/FinBasePreloader.h"
#include "heron/display/BitmapData.h"
#include "heron/events/Event.h"
#include "heron/events/ProgressEvent.h"
#include "runtime/ClassInfo.h"

namespace {

using finch::system::FinBasePreloader;
using runtime::make;
using runtime::Ref;

// Records its hooks ("create", "update 0.25", "destroy") and the "unload"s it dispatches.
struct Recorded : FinBasePreloader {
    explicit Recorded(double minDisplayTime) : FinBasePreloader(minDisplayTime) {
        addEventListener("unload", [this](heron::events::Event&) { calls.push_back("unload"); });
    }
    void create() override { calls.push_back("create"); }
    void destroy() override { calls.push_back("destroy"); }
    void update(double percent) override { calls.push_back("update " + runtime::Value(percent).toString()); }
    std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

struct Preloaders : testsupport::StageFixture {
    // A preloader made at `now` 0 and put on the stage; the frames then run at the given times.
    Calls run(double minDisplayTime, std::vector<int32_t> frames) {
        now = 0;
        preloader = make<Recorded>(minDisplayTime);
        stage->addChild(preloader.get());
        for (int32_t at : frames) {
            now = at;
            frame(16);
        }
        return preloader->calls;
    }
    Ref<Recorded> preloader;
};

TEST_F(Preloaders, ProgressFollowsTheMinimumDisplayTime) {
    struct Row {
        double minDisplayTime;
        std::vector<int32_t> frames;
        Calls calls;
    };
    const Row rows[] = {
        {0, {10, 20}, {"create", "update 1", "unload", "destroy"}},
        {-1, {10, 20}, {"create", "update 1", "unload", "destroy"}},
        {1, {250, 999, 1000, 1100}, {"create", "update 0.25", "update 0.999", "update 1", "unload", "destroy"}},
        {1, {1500}, {"create", "update 1", "unload", "destroy"}},
    };
    stage->set_scaleMode(0);
    stage->align = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.minDisplayTime);
        EXPECT_EQ(run(row.minDisplayTime, row.frames), row.calls);
        EXPECT_TRUE(preloader->_destroyed);
        EXPECT_TRUE(preloader->_loaded);
        EXPECT_EQ(preloader->_percent, 1);
        stage->removeChild(preloader.get());
    }
    EXPECT_EQ(stage->get_scaleMode(), 2);
    EXPECT_EQ(stage->align, 6);
}

TEST_F(Preloaders, TheHostsCompleteIsCancelledAndNeverUnloads) {
    run(1, {100});
    heron::events::ProgressEvent progress("progress", false, false, 10, 20);
    preloader->dispatchEvent(progress);
    heron::events::Event complete("complete", false, true);
    preloader->dispatchEvent(complete);
    EXPECT_TRUE(complete.isDefaultPrevented());
    EXPECT_EQ(preloader->calls, (Calls{"create", "update 0.1"}));
    now = 1000;
    frame(16);
    EXPECT_EQ(preloader->calls, (Calls{"create", "update 0.1", "update 1", "unload", "destroy"}));
}

TEST_F(Preloaders, CreateBitmapWrapsANewBitmapDataWithoutAddingIt) {
    auto preloader = make<FinBasePreloader>(0);
    Ref<heron::display::Bitmap> seen;
    auto bitmap = preloader->createBitmap(&heron::display::BitmapData::classInfo(),
                                          [&seen](Ref<heron::display::Bitmap> b) { seen = b; });
    EXPECT_EQ(seen, bitmap);
    EXPECT_TRUE(bitmap->get_bitmapData());
    EXPECT_EQ(bitmap->parent, nullptr);
    auto empty = preloader->createBitmap(&FinBasePreloader::classInfo(), nullptr);
    EXPECT_EQ(empty->get_bitmapData(), nullptr);
}

}  // namespace
