#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "finch/FinObject.h"
#include "finch/FinSprite.h"
#include "finch/path/_FinPath/AnchorTools.h"
#include "finch/path/FinPath.h"
#include "finch/path/FinTypedBasePath.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"

using finch::FinObject;
using finch::math::FinPoint;
using finch::path::FinPath;
using finch::path::FinPathAnchorKind;
using finch::path::FinPathAnchorMode;
using finch::path::FinTypedBasePath;
using runtime::make;
using runtime::Ref;

namespace {

Ref<runtime::Array> nodes(std::initializer_list<std::pair<double, double>> points) {
    auto out = make<runtime::Array>();
    for (auto [x, y] : points) out->edit().emplace_back(FinPoint::fromPool(x, y));
    return out;
}

// Records the path's signals as "end", "node", "finish".
struct Recorder {
    explicit Recorder(FinTypedBasePath& path) {
        using Listener = finch::util::_FinSignal::FinSignal1::Listener;
        path.onEndReached->add(Listener([this](runtime::Value) { log.push_back("end"); }));
        path.onNodeReached->add(Listener([this](runtime::Value) { log.push_back("node"); }));
        path.onFinish->add(Listener([this](runtime::Value) { log.push_back("finish"); }));
    }
    std::vector<std::string> log;
};

TEST(FinPath, LoopTypesWalkTheIndices) {
    struct Case {
        const char* name;
        int32_t loopType;
        bool forward;
        int32_t nodeCount;
        std::vector<int32_t> nextIndices;  // after restart, then after each nodeReached
    };
    const Case cases[] = {
        {"stop", FinTypedBasePath::STOP, true, 3, {1, 2, -1}},
        {"wrap", FinTypedBasePath::WRAP, true, 3, {1, 2, 0, 1}},
        {"wrap backward", FinTypedBasePath::WRAP, false, 3, {1, 0, 2}},
        {"bounce", FinTypedBasePath::BOUNCE, true, 3, {1, 2, 1, 0, 1}},
        {"one node stop", FinTypedBasePath::STOP, true, 1, {-1}},
        {"one node wrap", FinTypedBasePath::WRAP, true, 1, {0, 0}},
        {"one node bounce", FinTypedBasePath::BOUNCE, true, 1, {-1}},
        {"one node bounce backward finishes", FinTypedBasePath::BOUNCE, false, 1, {-1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto path = make<FinPath>(nodes({{0, 0}, {10, 0}, {20, 0}}));
        if (c.nodeCount == 1) path = make<FinPath>(nodes({{0, 0}}));
        path->loopType = c.loopType;
        path->direction = c.forward;
        path->restart();
        EXPECT_TRUE(path->active);
        std::vector<int32_t> seen{path->nextIndex};
        while (seen.size() < c.nextIndices.size()) {
            path->nodeReached();
            seen.push_back(path->nextIndex);
        }
        EXPECT_EQ(seen, c.nextIndices);
    }
}

TEST(FinPath, EndNotificationsInOrder) {
    auto path = make<FinPath>(nodes({{0, 0}, {10, 0}, {20, 0}}));
    path->loopType = FinTypedBasePath::STOP;
    int completes = 0;
    path->onComplete = [&](FinPath*) { ++completes; };
    Recorder r(*path);
    path->restart();
    path->nodeReached();
    path->nodeReached();
    EXPECT_EQ(r.log, (std::vector<std::string>{"node", "end", "node", "finish"}));
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(path->nextIndex, -1);
    // Finished: a further advance only warns.
    path->advance();
    EXPECT_EQ(path->currentIndex, 2);
}

TEST(FinPath, SteersAndSnapsTheObject) {
    auto object = make<FinObject>(0, 0, 20, 10);
    auto path = make<FinPath>(nodes({{0, 0}, {100, 50}}));
    path->target = object.get();
    path->speed = 100;
    path->restart();
    object->path = path;

    // The anchor (the object's centre) is 9.9 px from the node: reached at 100 px/s over 0.1 s.
    object->setPosition(100 - 10 - 9.9, 50 - 5);
    EXPECT_TRUE(path->isTargetAtNext(0.1));
    object->setPosition(100 - 10 - 10, 50 - 5);
    EXPECT_FALSE(path->isTargetAtNext(0.1));

    // Snapped so that its centre sits on the node.
    path->nodeReached();
    EXPECT_EQ(object->x, 90);
    EXPECT_EQ(object->y, 45);

    // Steering towards node 0 from (100, 50): a full-speed velocity along the way.
    path->updateTarget(0.1);
    EXPECT_NEAR(std::hypot(object->velocity->x, object->velocity->y), 100, 1e-9);
    EXPECT_LT(object->velocity->x, 0);
    EXPECT_NEAR(path->angle, std::atan2(-50, -100) * 180 / std::numbers::pi, 1e-9);

    // One axis: only the horizontal velocity is set, the vertical one left as it was.
    auto mover = make<FinObject>(0, 0, 0, 0);
    mover->velocity->set_y(7);
    auto sideways = make<FinPath>(nodes({{0, 0}, {50, -30}}));
    sideways->axes = FinPath::X;
    sideways->centerMode = FinPathAnchorMode{FinPathAnchorKind::TOP_LEFT, nullptr};
    sideways->target = mover.get();
    sideways->speed = 40;
    sideways->restart();
    sideways->updateTarget(0.1);
    EXPECT_EQ(mover->velocity->x, 40);
    EXPECT_EQ(mover->velocity->y, 7);
    EXPECT_EQ(sideways->angle, 0);

    // The object's update runs its active path before its motion.
    mover->path = sideways;
    mover->update(0.1);
    EXPECT_EQ(mover->x, 4);
}

// Each anchor mode on a 20 × 10 sprite with origin (4, 6) at (10, 20), and on a plain object of
// that size: the anchor point, and where a node reached at (100, 50) puts the object.
TEST(FinPath, AnchorModesOnSpritesAndObjects) {
    struct Case {
        FinPathAnchorKind kind;
        bool sprite;
        double anchorX, anchorY, placedX, placedY;
    };
    const Case cases[] = {
        {FinPathAnchorKind::TOP_LEFT, true, 10, 20, 100, 50},  {FinPathAnchorKind::CENTER, true, 20, 25, 90, 45},
        {FinPathAnchorKind::ORIGIN, true, 14, 26, 96, 44},     {FinPathAnchorKind::ORIGIN, false, 10, 20, 100, 50},
        {FinPathAnchorKind::CUSTOM, true, 11, 22, 99, 48},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.kind)) + (c.sprite ? " sprite" : " object"));
        Ref<FinObject> object;
        if (c.sprite) {
            auto sprite = make<finch::FinSprite>(10, 20);
            sprite->setSize(20, 10);
            sprite->origin->set(4, 6);
            object = sprite;
        } else {
            object = make<FinObject>(10, 20, 20, 10);
        }
        FinPathAnchorMode mode{c.kind, c.kind == FinPathAnchorKind::CUSTOM ? FinPoint::fromPool(1, 2) : nullptr};
        Ref<FinPoint> anchor = finch::path::_FinPath::AnchorTools::computeAnchor(mode, *object, nullptr);
        EXPECT_EQ(anchor->x, c.anchorX);
        EXPECT_EQ(anchor->y, c.anchorY);
        anchor->put();

        auto path = make<FinPath>(nodes({{0, 0}, {100, 50}}));
        path->centerMode = FinPathAnchorMode{c.kind, c.kind == FinPathAnchorKind::CUSTOM ? FinPoint::fromPool(1, 2) : nullptr};
        path->target = object.get();
        path->speed = 10;
        path->restart();
        path->nodeReached();
        EXPECT_EQ(object->x, c.placedX);
        EXPECT_EQ(object->y, c.placedY);
    }
}

TEST(FinPath, DestroyedAndEmptyPaths) {
    auto empty = make<FinPath>(nullptr);
    EXPECT_TRUE(empty->nodes->items.empty());
    EXPECT_FALSE(empty->active);
    empty->restart();
    EXPECT_FALSE(empty->active);

    auto object = make<FinObject>();
    auto path = make<FinPath>(nodes({{0, 0}, {10, 0}}));
    path->target = object.get();
    path->centerMode = FinPathAnchorMode{FinPathAnchorKind::TOP_LEFT, nullptr};
    path->speed = 10;
    path->restart();
    object->path = path;
    object->update(0.1);
    EXPECT_EQ(object->velocity->x, 10) << "steered towards the second node";
    EXPECT_DOUBLE_EQ(object->x, 1);
    Ref<FinPoint> node = path->nodes->items[0].as<FinPoint>();
    path->destroy();
    EXPECT_TRUE(node->_inPool);
    EXPECT_EQ(path->nodes, nullptr);
    EXPECT_EQ(path->nextIndex, -1);
    path->update(0.1);  // nothing to read, nothing done
    // The object still holds the destroyed path, which stays active: its updates go on without it,
    // keeping the velocity of the last leg, with nothing steered or snapped.
    EXPECT_TRUE(path->active);
    object->velocity->set_y(2);
    object->update(0.5);
    EXPECT_DOUBLE_EQ(object->x, 6);
    EXPECT_DOUBLE_EQ(object->y, 1);
    EXPECT_EQ(object->velocity->x, 10);
    EXPECT_EQ(object->velocity->y, 2);
    EXPECT_EQ(path->nextIndex, -1);

    auto base = make<FinTypedBasePath>(nodes({{0, 0}, {1, 1}}), object.get());
    EXPECT_EQ(base->nextIndex, 1);
    EXPECT_THROW(base->update(0.1), runtime::Exception);
}

// How a path gets its node list by name: the base walker made over a list, and either path given
// one by a field write, hold the caller's list itself, so a node the caller pushes afterwards is
// walked; the framework path made over a list walks a copy of it.
TEST(FinPath, NodeListsGivenByName) {
    const struct {
        const char* name;
        const char* className;
        bool byField;
        bool held;
    } cases[] = {
        {"base path made over the list", "finch.path.FinTypedBasePath", false, true},
        {"base path given the list", "finch.path.FinTypedBasePath", true, true},
        {"framework path made over the list", "finch.path.FinPath", false, false},
        {"framework path given the list", "finch.path.FinPath", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const runtime::ClassInfo* info = runtime::ClassInfo::forName(c.className);
        ASSERT_NE(info, nullptr);
        Ref<runtime::Array> list = nodes({{0, 0}, {10, 0}});
        runtime::Value path(info->create(c.byField ? std::vector<runtime::Value>{} : std::vector<runtime::Value>{runtime::Value(list)}));
        if (c.byField) path.setField("nodes", runtime::Value(list));
        list->edit().emplace_back(FinPoint::fromPool(20, 0));

        EXPECT_EQ(path.field("nodes").asArray() == list.get(), c.held);
        EXPECT_EQ(path.field("nodes").asArray()->items.size(), c.held ? 3u : 2u);
        path.setField("loopType", FinTypedBasePath::STOP);
        path.field("restart").call();
        std::vector<int32_t> next{path.field("nextIndex").toInt32()};
        while (next.back() >= 0) {
            path.field("nodeReached").call();
            next.push_back(path.field("nextIndex").toInt32());
        }
        EXPECT_EQ(next, c.held ? (std::vector<int32_t>{1, 2, -1}) : (std::vector<int32_t>{1, -1}));
    }

    // A list the caller empties under a walking path leaves it no node to read: the runtime's null
    // reference error, not a read past the list.
    auto object = make<FinObject>();
    auto path = make<FinPath>();
    Ref<runtime::Array> list = nodes({{0, 0}, {10, 0}});
    runtime::ClassInfo::forName("finch.path.FinPath")->setField(*path, "nodes", runtime::Value(list));
    path->target = object.get();
    path->speed = 10;
    path->restart();
    list->edit().clear();
    try {
        path->update(0.1);
        ADD_FAILURE() << "no error";
    } catch (const runtime::Exception& e) {
        EXPECT_STREQ(e.what(), "Null Object Reference");
    }
    path->destroy();
    EXPECT_EQ(path->nodes, nullptr);
}

TEST(FinPath, ReachedByName) {
    const runtime::ClassInfo* info = runtime::ClassInfo::forName("finch.path.FinPath");
    ASSERT_NE(info, nullptr);
    Ref<runtime::Object> path = info->create();
    EXPECT_EQ(info->getField(*path, "axes").toInt32(), 17);
    EXPECT_EQ(info->getField(*path, "loopType").toInt32(), 16);
    EXPECT_EQ(info->getField(*path, "centerMode").toString(), "CENTER");
    runtime::Value offset(FinPoint::fromPool(3, 4));
    info->setField(*path, "centerMode",
                   finch::path::finPathAnchorModeEnum().create("CUSTOM", std::span<const runtime::Value>(&offset, 1)));
    EXPECT_EQ(static_cast<FinPath&>(*path).centerMode.kind, FinPathAnchorKind::CUSTOM);
    EXPECT_EQ(static_cast<FinPath&>(*path).centerMode.offset->x, 3);
    for (const char* m : {"restart", "advance", "updateTarget", "computeCenter", "isTargetAtNext", "calculateVelocity",
                          "nodeReached", "setNextIndex", "getStartingNode"}) {
        SCOPED_TRACE(m);
        EXPECT_NE(info->findMethod(m), nullptr);
    }
    EXPECT_NE(info->findStatic("_point"), nullptr);
    const runtime::ClassInfo* tools = runtime::ClassInfo::forName("finch.path._FinPath.AnchorTools");
    ASSERT_NE(tools, nullptr);
    auto object = make<FinObject>(10, 20, 4, 6);
    runtime::Value args[] = {finch::path::finPathAnchorModeEnum().create("CENTER"), runtime::Value(object)};
    Ref<FinPoint> anchor = tools->getStatic("computeAnchor").asFunction()->operator()(args).as<FinPoint>();
    EXPECT_EQ(anchor->x, 12);
    EXPECT_EQ(anchor->y, 23);
}

}  // namespace
