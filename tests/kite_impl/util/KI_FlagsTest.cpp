#include "kite_impl/util/KI_Flags.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kite_impl/KI_ID.h"
#include "kite_impl/util/ZNPArray2_T.h"
#include "runtime/ClassInfo.h"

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

// By name: every static in declared order, each readable and writable, the values as the very
// instances the engine hands out; a value of another class is stored as null, and the next
// request makes a new instance there.
TEST(KI_Flags, StaticsByName) {
    const runtime::ClassInfo* info = runtime::ClassInfo::forName("kite_impl.util.KI_Flags");
    ASSERT_NE(info, nullptr);
    EXPECT_FALSE(info->canCreate());
    EXPECT_EQ(info->staticNames(),
              (std::vector<std::string>{
                  "internal", "Broadphase_DYNAMIC_AABB_TREE", "Broadphase_SWEEP_AND_PRUNE", "ShapeType_CIRCLE",
                  "ShapeType_POLYGON", "ValidationResult_VALID", "ValidationResult_DEGENERATE", "ValidationResult_CONCAVE",
                  "ValidationResult_SELF_INTERSECTING", "BodyType_STATIC", "BodyType_DYNAMIC", "BodyType_KINEMATIC",
                  "GravMassMode_DEFAULT", "GravMassMode_FIXED", "GravMassMode_SCALED", "InertiaMode_DEFAULT",
                  "InertiaMode_FIXED", "MassMode_DEFAULT", "MassMode_FIXED", "Winding_UNDEFINED", "Winding_CLOCKWISE",
                  "Winding_ANTICLOCKWISE", "ArbiterType_COLLISION", "ArbiterType_SENSOR", "ArbiterType_FLUID",
                  "CbEvent_BEGIN", "CbEvent_ONGOING", "CbEvent_END", "CbEvent_WAKE", "CbEvent_SLEEP", "CbEvent_BREAK",
                  "CbEvent_PRE", "InteractionType_COLLISION", "InteractionType_SENSOR", "InteractionType_FLUID",
                  "InteractionType_ANY", "ListenerType_BODY", "ListenerType_CONSTRAINT", "ListenerType_INTERACTION",
                  "ListenerType_PRE", "PreFlag_ACCEPT", "PreFlag_IGNORE", "PreFlag_ACCEPT_ONCE", "PreFlag_IGNORE_ONCE"}));

    EXPECT_EQ(info->getStatic("internal"), runtime::Value(false));
    info->setStatic("internal", true);
    EXPECT_TRUE(KI_Flags::internal);
    info->setStatic("internal", false);
    EXPECT_FALSE(KI_Flags::internal);

    using kite::phys::BodyType;
    using kite::shape::ShapeType;
    const runtime::Ref<BodyType> saved = KI_Flags::BodyType_KINEMATIC;
    KI_Flags::BodyType_KINEMATIC = nullptr;
    EXPECT_TRUE(info->getStatic("BodyType_KINEMATIC").isNull());
    const runtime::Ref<BodyType> kinematic = BodyType::get_KINEMATIC();
    EXPECT_EQ(info->getStatic("BodyType_KINEMATIC").asObject().get(), kinematic.get());

    auto replacement = runtime::make<BodyType>();
    info->setStatic("BodyType_KINEMATIC", runtime::Value(replacement));
    EXPECT_EQ(BodyType::get_KINEMATIC().get(), replacement.get());
    EXPECT_EQ(replacement->toString(), "KINEMATIC");
    EXPECT_EQ(kinematic->toString(), "");

    info->setStatic("BodyType_KINEMATIC", runtime::Value(ShapeType::get_CIRCLE()));
    EXPECT_EQ(KI_Flags::BodyType_KINEMATIC, nullptr);
    EXPECT_NE(BodyType::get_KINEMATIC().get(), replacement.get());
    EXPECT_FALSE(KI_Flags::internal);
    KI_Flags::BodyType_KINEMATIC = saved;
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
