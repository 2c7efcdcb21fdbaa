#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "wren/utils/ObjectPool.h"

#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "runtime/Limits.h"

using runtime::make;
using runtime::Ref;
using wren::utils::ObjectPool;

namespace {

struct Item : runtime::Object {
    explicit Item(int id) : id(id) {}
    int id;
    int cleaned = 0;
};

// A pool whose create and clean are counted, as most of these tests need.
struct Fixture {
    int created = 0;
    int cleanCalls = 0;
    Ref<ObjectPool<Item>> pool;

    explicit Fixture(std::optional<int32_t> size = std::nullopt) {
        pool = make<ObjectPool<Item>>(
            [this]() -> Ref<Item> { return make<Item>(++created); },
            [this](Item* item) {
                ++cleanCalls;
                ++item->cleaned;
            },
            size);
    }
};

}  // namespace

TEST(ObjectPool, WithoutCreateGivesNothing) {
    auto pool = make<ObjectPool<Item>>();
    EXPECT_FALSE(pool->get());
    EXPECT_EQ(pool->activeObjects, 0);
    EXPECT_TRUE(pool->__pool.empty());
}

TEST(ObjectPool, SlotsThenList) {
    Fixture f;
    auto a = f.pool->get(), b = f.pool->get(), c = f.pool->get();
    EXPECT_EQ(f.pool->activeObjects, 3);
    f.pool->release(a);
    f.pool->release(b);
    f.pool->release(c);
    EXPECT_EQ(f.pool->inactiveObjects, 3);
    EXPECT_EQ(f.pool->activeObjects, 0);
    EXPECT_EQ(f.pool->__inactiveObject0.get(), a.get());
    EXPECT_EQ(f.pool->__inactiveObject1.get(), b.get());
    EXPECT_EQ(f.pool->__inactiveObjectList.first(), c.get());
    EXPECT_EQ(f.cleanCalls, 3);
    EXPECT_EQ(f.pool->get().get(), a.get());
    EXPECT_EQ(f.created, 3);
}

TEST(ObjectPool, TakingFromTheListRefillsBothSlots) {
    Fixture f;
    f.pool->set_size(3);  // three objects into the list, slots empty
    f.pool->set_size(std::nullopt);
    auto* a = f.pool->__inactiveObjectList.first();
    ASSERT_FALSE(f.pool->__inactiveObject0);
    auto got = f.pool->get();
    EXPECT_EQ(got.get(), a);
    ASSERT_TRUE(f.pool->__inactiveObject0);
    ASSERT_TRUE(f.pool->__inactiveObject1);
    EXPECT_EQ(f.pool->__inactiveObject0->id, 2);
    EXPECT_EQ(f.pool->__inactiveObject1->id, 3);
    EXPECT_TRUE(f.pool->__inactiveObjectList.isEmpty());
    EXPECT_EQ(f.cleanCalls, 0);  // objects are cleaned on the way back only
}

TEST(ObjectPool, Capacity) {
    Fixture f(2);
    EXPECT_EQ(f.pool->inactiveObjects, 2);  // set at construction: filled
    auto a = f.pool->get(), b = f.pool->get();
    EXPECT_FALSE(f.pool->get());
    EXPECT_EQ(f.created, 2);
    f.pool->release(a);
    EXPECT_EQ(f.cleanCalls, 1);
    EXPECT_EQ(f.pool->inactiveObjects, 1);

    Fixture g;
    auto x = g.pool->get(), y = g.pool->get();
    g.pool->set_size(1);
    EXPECT_EQ(g.pool->activeObjects, 2);  // active objects are never dropped by shrinking
    g.pool->release(x);
    EXPECT_EQ(g.cleanCalls, 0);  // dropped, not cleaned
    EXPECT_EQ(g.pool->__pool.count(x.get()), 0u);
    g.pool->release(y);
    EXPECT_EQ(g.cleanCalls, 1);
    EXPECT_EQ(g.pool->inactiveObjects, 1);
}

TEST(ObjectPool, SetSize) {
    Fixture f;
    EXPECT_EQ(f.pool->set_size(3), 3);
    EXPECT_EQ(f.created, 3);
    EXPECT_EQ(f.pool->__inactiveObjectList.length(), 3);
    EXPECT_FALSE(f.pool->__inactiveObject0);
    EXPECT_EQ(f.cleanCalls, 0);
    f.pool->set_size(1);  // drops two from the head of the list
    EXPECT_EQ(f.pool->inactiveObjects, 1);
    EXPECT_EQ(f.pool->__inactiveObjectList.first()->id, 3);
    EXPECT_EQ(f.pool->__pool.size(), 1u);

    Fixture g;
    auto a = g.pool->get(), b = g.pool->get(), c = g.pool->get(), d = g.pool->get();
    g.pool->release(c);
    g.pool->release(d);
    g.pool->set_size(1);  // 2 active + 2 held: both held go, slot 0 first
    EXPECT_EQ(g.pool->inactiveObjects, 0);
    EXPECT_EQ(g.pool->activeObjects, 2);
    EXPECT_FALSE(g.pool->__inactiveObject0);
    EXPECT_FALSE(g.pool->__inactiveObject1);

    g.pool->set_size(std::nullopt);
    EXPECT_FALSE(g.pool->get_size());
    EXPECT_EQ(g.created, 4);
    EXPECT_TRUE(g.pool->get());  // unbounded again
}

TEST(ObjectPool, CreateReturningNullStopsFilling) {
    int calls = 0;
    auto pool = make<ObjectPool<Item>>([&]() -> Ref<Item> { return ++calls < 3 ? make<Item>(calls) : nullptr; });
    pool->set_size(5);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(pool->inactiveObjects, 2);
}

TEST(ObjectPool, ForeignObjectsAreHeld) {
    Fixture f;
    auto stranger = make<Item>(99);
    f.pool->activeObjects = 1;  // as if it had been handed out
    f.pool->release(stranger);
    EXPECT_EQ(f.pool->get().get(), stranger.get());
}

TEST(ObjectPool, SecondReleaseIsIgnored) {
    Fixture f;
    auto a = f.pool->get();
    f.pool->release(a);
    f.pool->release(a);  // the object is held once and lent once
    EXPECT_EQ(f.pool->inactiveObjects, 1);
    EXPECT_EQ(f.pool->activeObjects, 0);
    EXPECT_EQ(f.pool->get().get(), a.get());
    EXPECT_NE(f.pool->get().get(), a.get());
}

TEST(ObjectPool, ReachedByName) {
    const runtime::ClassInfo* info = runtime::ClassInfo::forName("wren.utils.ObjectPool");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->instanceFields(), (std::vector<std::string>{"activeObjects", "inactiveObjects", "__inactiveObject0",
                                                                "__inactiveObject1", "__inactiveObjectList", "__pool",
                                                                "__size"}));
    int made = 0;
    runtime::Value create(runtime::DynamicFunction([&](runtime::Args) { return runtime::Value(make<Item>(++made)); }));
    const runtime::Value args[] = {create, runtime::Value(), 2};
    auto pool = info->create(args);
    EXPECT_EQ(made, 2);
    EXPECT_EQ(info->getField(*pool, "inactiveObjects").toInt32(), 2);
    const runtime::Value got = info->method(*pool, "get").call();
    ASSERT_TRUE(got.as<Item>());
    EXPECT_EQ(info->getField(*pool, "activeObjects").toInt32(), 1);
    const runtime::Value releaseArgs[] = {got};
    info->method(*pool, "release").call(releaseArgs);
    EXPECT_EQ(info->getField(*pool, "__size").toInt32(), 2);

    // A typed pool describes itself the same way.
    Fixture f;
    EXPECT_EQ(f.pool->getClass()->name(), "wren.utils.ObjectPool");
    (void)f.pool->get();
    EXPECT_EQ(f.pool->getClass()->getField(*f.pool, "activeObjects").toInt32(), 1);
}

// A caller by name can give any capacity and write any count: the pool sums and compares them
// wide, and its counts wrap as ints do, so neither end of the range overflows.
TEST(ObjectPool, CapacitiesAndCountsAtTheEndsOfTheRange) {
    Fixture f;
    auto kept = f.pool->get();
    f.pool->release(f.pool->get());  // one active, one held
    f.pool->set_size(INT32_MIN);
    EXPECT_EQ(f.pool->inactiveObjects, 0) << "held objects dropped";
    EXPECT_EQ(f.pool->get(), nullptr) << "the active object is past the capacity";
    f.pool->release(kept);
    EXPECT_EQ(f.pool->activeObjects, 0);
    EXPECT_EQ(f.pool->inactiveObjects, 0) << "dropped on its way back";

    Fixture g;
    g.pool->release(g.pool->get());
    g.pool->activeObjects = INT32_MAX;
    g.pool->inactiveObjects = INT32_MAX;
    auto got = g.pool->get();
    ASSERT_TRUE(got);
    EXPECT_EQ(g.pool->activeObjects, INT32_MIN);
    g.pool->release(got);
    EXPECT_EQ(g.pool->activeObjects, INT32_MAX);
    EXPECT_EQ(g.pool->inactiveObjects, INT32_MAX);
    g.pool->set_size(4);  // 2^32 - 2 counted: everything held goes
    EXPECT_FALSE(g.pool->__inactiveObject0);
    EXPECT_EQ(g.created, 1);

    // Counted far below zero, a capacity makes what it asks for, not 2^31 more.
    Fixture h;
    h.pool->activeObjects = INT32_MIN;
    h.pool->set_size(3);
    EXPECT_EQ(h.created, 3);
}

// A capacity is how many objects the pool makes at once: past the limit of objects one call
// makes it is refused, and nothing is made, dropped or changed. A miss just past the limit ends
// the test before the largest capacity is asked for.
TEST(ObjectPool, ACapacityPastTheObjectLimitIsRefused) {
    Fixture f(2);
    for (const int32_t past : {runtime::limits::MaxObjects + 1, INT32_MAX}) {
        SCOPED_TRACE(past);
        ASSERT_THROW(f.pool->set_size(past), runtime::Exception);
        EXPECT_EQ(f.pool->get_size(), 2);
        EXPECT_EQ(f.pool->inactiveObjects, 2);
    }
    EXPECT_EQ(f.created, 2);
    EXPECT_EQ(f.pool->set_size(runtime::limits::MaxObjects), runtime::limits::MaxObjects);
    EXPECT_EQ(f.created, runtime::limits::MaxObjects);
}
