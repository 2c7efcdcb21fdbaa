#include <gtest/gtest.h>

#include <cmath>

#include "heron/display/_internal/SamplerState.h"
#include "heron/display3D/_internal/_ShaderBytecodeConverter/SamplerRegister.h"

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

TEST(SamplerState, BytecodeSamplerDeclarationsConvertToStates) {
    using heron::display3D::_internal::_ShaderBytecodeConverter::SamplerRegister;
    // linear filter, linear mipmaps, repeat, centroid and ignore-sampler flags, bias -16, dxt5.
    const uint64_t token = (uint64_t{1} << 60) | (uint64_t{2} << 56) | (uint64_t{1} << 52) | (uint64_t{5} << 48) |
                           (uint64_t{2} << 40) | (uint64_t{0xF0} << 16) | 3;
    const auto reg = SamplerRegister::parse(token);
    EXPECT_EQ(reg.n, 3);
    const auto state = reg.toSamplerState();
    EXPECT_EQ(state->filter, 4);
    EXPECT_EQ(state->mipfilter, 0);
    EXPECT_EQ(state->wrap, 2);
    EXPECT_EQ(state->lodBias, -2.0);
    EXPECT_TRUE(state->centroid);
    EXPECT_TRUE(state->ignoreSampler);
    EXPECT_TRUE(state->textureAlpha);
    const auto plain = SamplerRegister{}.toSamplerState();
    SamplerState defaults;
    EXPECT_TRUE(plain->equals(&defaults));
}
