#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "finch/util/FinPool.h"
#include "finch/util/IFinDestroyable.h"
#include "runtime/ClassInfo.h"

namespace {

using finch::util::FinPool;
using runtime::Ref;

struct Item : runtime::Object, finch::util::IFinDestroyable {
    explicit Item(int id) : id(id) {}
    void destroy() override { ++destroyed; }
    int id;
    int destroyed = 0;
};

struct PoolFixture {
    int made = 0;
    Ref<FinPool<Item>> pool = runtime::make<FinPool<Item>>([this] { return runtime::make<Item>(100 + made++); });
    Ref<Item> a = runtime::make<Item>(1);
    Ref<Item> b = runtime::make<Item>(2);
};

TEST(FinPoolTest, ReturnsInLastInFirstOutOrder) {
    struct Case {
        const char* name;
        std::function<void(PoolFixture&)> returns;
        std::vector<int> taken;  // ids of the next gets; 100 and up are new objects
        int aDestroyed;
        size_t backing;
    };
    const Case cases[] = {
        {"empty pool makes new ones", [](PoolFixture&) {}, {100, 101}, 0, 0},
        {"put then get", [](PoolFixture& f) { f.pool->put(f.a); }, {1, 100}, 1, 1},
        {"two puts come back last first", [](PoolFixture& f) { f.pool->put(f.a), f.pool->put(f.b); }, {2, 1, 100}, 1, 2},
        {"a second put of an available object is ignored", [](PoolFixture& f) { f.pool->put(f.a), f.pool->put(f.a); }, {1, 100}, 1, 1},
        {"putUnsafe twice makes it available twice",
         [](PoolFixture& f) { f.pool->putUnsafe(f.a), f.pool->putUnsafe(f.a); }, {1, 1, 100}, 2, 2},
        {"null is ignored", [](PoolFixture& f) { f.pool->put(nullptr), f.pool->putUnsafe(nullptr); }, {100}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PoolFixture f;
        c.returns(f);
        EXPECT_EQ(f.a->destroyed, c.aDestroyed);
        EXPECT_EQ(f.pool->_pool.size(), c.backing);
        std::vector<int> taken;
        for (size_t i = 0; i < c.taken.size(); ++i) taken.push_back(f.pool->get()->id);
        EXPECT_EQ(taken, c.taken);
    }
}

TEST(FinPoolTest, StaleEntriesDoNotBlockAReturnAndTheListKeepsItsLargestSize) {
    PoolFixture f;
    f.pool->put(f.a);
    f.pool->put(f.b);
    EXPECT_EQ(f.pool->get(), f.b);
    EXPECT_EQ(f.pool->get(), f.a);
    EXPECT_EQ(f.pool->_count, 0);
    ASSERT_EQ(f.pool->_pool.size(), 2u) << "stale entries stay";
    f.pool->put(f.b);  // its stale entry is at index 1, beyond the count
    EXPECT_EQ(f.b->destroyed, 2);
    EXPECT_EQ(f.pool->_pool[0], f.b);
    EXPECT_EQ(f.pool->_pool.size(), 2u);
    EXPECT_EQ(f.pool->get(), f.b);
}

TEST(FinPoolTest, WithoutAConstructorAnEmptyGetFails) {
    auto pool = runtime::make<FinPool<Item>>(nullptr);
    try {
        (void)pool->get();
        FAIL();
    } catch (const runtime::Exception& e) {
        EXPECT_STREQ(e.what(), "Null Function Pointer");
    }
}

TEST(FinPoolTest, ByName) {
    PoolFixture f;
    runtime::Value pool(f.pool);
    EXPECT_EQ(pool.classOf()->name(), "finch.util.FinPool");
    EXPECT_EQ(pool.fieldNames(), (std::vector<std::string>{"_pool", "_constructor", "_count"}));
    const runtime::Value arg[] = {runtime::Value(f.a)};
    pool.field("put").call(arg);
    pool.field("put").call(arg);
    EXPECT_EQ(pool.field("_count"), runtime::Value(1));
    EXPECT_EQ(pool.field("get").call().as<Item>(), f.a);
    EXPECT_EQ(pool.field("get").call().as<Item>()->id, 100);
}

}  // namespace
