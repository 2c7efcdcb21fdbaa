#include "kite_impl/util/KI_Flags.h"

#include <gtest/gtest.h>

#include "kite_impl/KI_ID.h"
#include "kite_impl/util/ZNPArray2_T.h"

using kite_impl::util::KI_Flags;

TEST(KI_Flags, ValuesAreMadeOnceOnRequestAndNamed) {
    EXPECT_FALSE(KI_Flags::internal);
    EXPECT_EQ(KI_Flags::PreFlag_ACCEPT_ONCE, nullptr);
    EXPECT_EQ(KI_Flags::PreFlag_IGNORE_ONCE, nullptr);
    auto once = kite::callbacks::PreFlag::get_ACCEPT_ONCE();
    EXPECT_EQ(kite::callbacks::PreFlag::get_ACCEPT_ONCE().get(), once.get());
    EXPECT_EQ(KI_Flags::PreFlag_IGNORE_ONCE, nullptr);
    EXPECT_FALSE(KI_Flags::internal);
    // Text conversion requests every value it compares before the match, and no later one.
    EXPECT_EQ(once->toString(), "ACCEPT_ONCE");
    EXPECT_NE(KI_Flags::PreFlag_ACCEPT, nullptr);
    EXPECT_NE(KI_Flags::PreFlag_IGNORE, nullptr);
    EXPECT_EQ(KI_Flags::PreFlag_IGNORE_ONCE, nullptr);

    EXPECT_EQ(kite::geom::Winding::get_ANTICLOCKWISE()->toString(), "ANTICLOCKWISE");
    EXPECT_EQ(kite::callbacks::InteractionType::get_ANY()->toString(), "ANY");
    EXPECT_EQ(kite::phys::BodyType::get_STATIC()->toString(), "STATIC");
    EXPECT_EQ(kite::space::Broadphase::get_SWEEP_AND_PRUNE()->toString(), "SWEEP_AND_PRUNE");
    EXPECT_EQ(runtime::make<kite::phys::BodyType>()->toString(), "");
    EXPECT_NE(kite::phys::BodyType::get_STATIC().get(), kite::phys::BodyType::get_DYNAMIC().get());
}

TEST(KI_Flags, ListenerTypeTextComparesPreFirst) {
    using kite::callbacks::ListenerType;
    runtime::Ref<ListenerType>* slots[] = {&KI_Flags::ListenerType_BODY, &KI_Flags::ListenerType_CONSTRAINT,
                                           &KI_Flags::ListenerType_INTERACTION, &KI_Flags::ListenerType_PRE};
    runtime::Ref<ListenerType> saved[4];
    for (int i = 0; i < 4; ++i) saved[i] = *slots[i];
    // Which values exist after converting one value to text from a registry holding none.
    struct Case {
        runtime::Ref<ListenerType> (*value)();
        const char* text;
        bool made[4];  // BODY, CONSTRAINT, INTERACTION, PRE
    } cases[] = {
        {&ListenerType::get_PRE, "PRE", {false, false, false, true}},
        {&ListenerType::get_BODY, "BODY", {true, false, false, true}},
        {&ListenerType::get_INTERACTION, "INTERACTION", {true, true, true, true}},
    };
    for (const Case& c : cases) {
        for (auto* s : slots) *s = nullptr;
        EXPECT_EQ(c.value()->toString(), c.text);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(*slots[i] != nullptr, c.made[i]) << c.text << " slot " << i;
    }
    for (int i = 0; i < 4; ++i) *slots[i] = saved[i];
}

TEST(KI_ID, CountersAreIndependentPostIncrements) {
    const int32_t i0 = kite_impl::KI_ID::Interactor();
    const int32_t cb = kite_impl::KI_ID::CbType();
    EXPECT_EQ(kite_impl::KI_ID::Interactor(), i0 + 1);
    EXPECT_EQ(kite_impl::KI_ID::CbType(), cb + 1);
    EXPECT_EQ(kite_impl::KI_ID::_Interactor, i0 + 2);
    const int32_t saved = kite_impl::KI_ID::_Listener;
    kite_impl::KI_ID::_Listener = INT32_MAX;
    EXPECT_EQ(kite_impl::KI_ID::Listener(), INT32_MAX);
    EXPECT_EQ(kite_impl::KI_ID::_Listener, INT32_MIN);
    kite_impl::KI_ID::_Listener = saved;
}

TEST(ZNPArray2_T, RowMajorGrowableCells) {
    kite_impl::util::ZNPArray2_T<double> a(4, 3);
    EXPECT_EQ(a.width, 4);
    EXPECT_TRUE(a.list.empty());
    EXPECT_EQ(a.get(3, 2), 0.0);
    a.resize(3, 2, 1.5);
    EXPECT_EQ(a.list, std::vector<double>(6, 1.5));
    a.resize(2, 2, 2.5);
    EXPECT_EQ(a.list, (std::vector<double>{2.5, 2.5, 2.5, 2.5, 1.5, 1.5}));
    EXPECT_EQ(a.width, 2);
    a.resize(0, 5, 9.0);
    EXPECT_EQ(a.width, 0);
    EXPECT_EQ(a.list.size(), 6u);

    int x = 0;
    kite_impl::util::ZNPArray2_T<int*> refs(4, 3);
    refs.resize(4, 1, nullptr);
    refs.list.resize(6);
    refs.set(2, 5, &x);
    EXPECT_EQ(refs.list.size(), 23u);
    EXPECT_EQ(refs.list[21], nullptr);
    EXPECT_EQ(refs.get(2, 5), &x);
    EXPECT_THROW(refs.set(-1, 0, &x), runtime::Exception);
}
