// Compounds nested as deep as the nesting limit enter a space, step, wake, leave and go, through
// the walks that recurse over child compounds; one compound more, or one that holds its own
// parent, is refused where it would be added, changing nothing.
#include <gtest/gtest.h>

#include "KiteWorld.h"
#include "kite/phys/Body.h"
#include "kite/phys/BodyList.h"
#include "kite/phys/Compound.h"
#include "kite/phys/CompoundList.h"
#include "kite/space/Space.h"
#include "kite_impl/phys/KI_Compound.h"
#include "kite_impl/space/KI_Space.h"
#include "runtime/Exception.h"
#include "runtime/Limits.h"
#include "runtime/Links.h"

using kite::phys::Compound;
using runtime::make;
using runtime::Ref;

namespace {

constexpr int32_t kLimit = runtime::limits::MaxLinkDepth;

TEST(CompoundNesting, CompoundsNestAsDeepAsTheLimitAndNoDeeper) {
    // The deepest compound holds a body; each compound above holds the one below: the limit's
    // links from the top compound down.
    Ref<Compound> deepest = make<Compound>();
    auto body = kitetest::body();
    (void)body->get_shapes()->add(kitetest::circle(1).get());
    (void)deepest->get_bodies()->add(body.get());
    Ref<Compound> top = deepest;
    for (int32_t i = 0; i < kLimit; ++i) {
        auto above = make<Compound>();
        (void)above->get_compounds()->add(top.get());
        top = above;
    }
    EXPECT_EQ(runtime::linkHeight(top.get()), kLimit);
    EXPECT_EQ(deepest->ki_inner->depth, kLimit + 1);

    EXPECT_THROW((void)deepest->get_compounds()->add(make<Compound>().get()), runtime::Exception);
    auto above = make<Compound>();
    EXPECT_THROW((void)above->get_compounds()->add(top.get()), runtime::Exception);
    EXPECT_THROW((void)deepest->get_compounds()->add(top.get()), runtime::Exception);
    EXPECT_EQ(top->ki_inner->compound, nullptr);
    EXPECT_EQ(deepest->ki_inner->compounds.head, nullptr);

    auto space = make<kite::space::Space>();
    (void)space->ki_inner->wrap_compounds->add(top.get());
    EXPECT_EQ(deepest->ki_inner->space, space->ki_inner);
    for (int i = 0; i < 3; ++i) space->step(1.0 / 60);
    (void)space->ki_inner->wrap_compounds->remove(top.get());
    EXPECT_EQ(deepest->ki_inner->space, nullptr);
    deepest = nullptr;
    body = nullptr;
    top = nullptr;
}

}  // namespace
