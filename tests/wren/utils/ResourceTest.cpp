#include <gtest/gtest.h>

#include <cstring>

#include "runtime/Resource.h"
#include "wren/utils/Resource.h"

using wren::utils::Resource;

namespace {

const uint8_t kGreeting[] = {'h', 'e', 'l', 'l', 'o'};
const uint8_t kEmpty[1] = {};
const runtime::ResourceEntry kEntries[] = {
    {"test:greeting", kGreeting, sizeof kGreeting},
    {"test:empty", kEmpty, 0},
};
const runtime::ResourceTable kTable(kEntries);

}  // namespace

TEST(Resource, LookupIsByExactNameAndNullWhenAbsent) {
    for (const char* name : {"", "test:", "test:greetin", "test:greeting ", "TEST:GREETING", "greeting"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Resource::getBytes(name), nullptr);
    }
    auto empty = Resource::getBytes("test:empty");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->length, 0);
}

TEST(Resource, EveryLookupIsAFreshCopy) {
    auto first = Resource::getBytes("test:greeting");
    auto second = Resource::getBytes("test:greeting");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first->b, second->b);
    ASSERT_EQ(first->length, 5);
    EXPECT_EQ(std::memcmp(first->getData(), kGreeting, 5), 0);
    EXPECT_EQ(std::memcmp(second->getData(), kGreeting, 5), 0);
    // Neither the other copy nor the stored bytes see a change.
    first->set(0, 'j');
    EXPECT_EQ(second->get(0), 'h');
    EXPECT_EQ(Resource::getBytes("test:greeting")->get(0), 'h');
    EXPECT_EQ(kGreeting[0], 'h');
}
