#include <gtest/gtest.h>

#include <cmath>

#include "heron/display/_internal/SamplerState.h"

using heron::display::_internal::SamplerState;

TEST(SamplerState, EqualityIgnoresTheFlagsThatAreNotApplied) {
    SamplerState plain;
    SamplerState flagged;
    flagged.centroid = true;
    flagged.ignoreSampler = true;
    flagged.mipmapGenerated = true;
    EXPECT_TRUE(plain.equals(&flagged));
    EXPECT_FALSE(plain.equals(nullptr));

    SamplerState nullFilter;
    nullFilter.filter = std::nullopt;
    EXPECT_FALSE(nullFilter.equals(&plain));
    SamplerState nanBias(0, 5, 2, std::nan(""));
    EXPECT_FALSE(nanBias.equals(&nanBias));
}

TEST(SamplerState, CopyKeepsTheTargetsOwnFlagsAndCloneFillsDefaults) {
    SamplerState target;
    SamplerState source(2, 4, 0, 1.5, false, true, true);
    source.mipmapGenerated = true;
    target.copyFrom(&source);
    EXPECT_EQ(target.wrap, 2);
    EXPECT_EQ(target.filter, 4);
    EXPECT_EQ(target.mipfilter, 0);
    EXPECT_TRUE(target.centroid);
    EXPECT_FALSE(target.mipmapGenerated);

    SamplerState ignored(3, 5, 2, 0, true);
    target.copyFrom(&ignored);
    target.copyFrom(nullptr);
    EXPECT_EQ(target.wrap, 2);

    source.wrap = std::nullopt;
    auto copy = source.clone();
    EXPECT_EQ(copy->wrap, 0);
    EXPECT_TRUE(copy->mipmapGenerated);
}
