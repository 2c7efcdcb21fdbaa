#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "heron/geom/ColorTransform.h"

using heron::geom::ColorTransform;

namespace {

using Eight = std::array<double, 8>;

Eight colorValues(const ColorTransform& c) {
    return {c.redMultiplier, c.greenMultiplier, c.blueMultiplier, c.alphaMultiplier,
            c.redOffset,     c.greenOffset,     c.blueOffset,     c.alphaOffset};
}

TEST(ColorTransform, ConstructionCombineInvert) {
    EXPECT_EQ(colorValues(ColorTransform(0.5)), (Eight{0.5, 1, 1, 1, 0, 0, 0, 0}));

    ColorTransform a(0.5, 0.5, 0.5, 0.5, 10, 10, 10, 10);
    a.__combine(ColorTransform(0.5, 0.5, 0.5, 0.5, 20, 20, 20, 20));
    EXPECT_EQ(colorValues(a), (Eight{0.25, 0.25, 0.25, 0.25, 30, 30, 30, 30}));

    ColorTransform inv(2, 0, 0.5, 1, 10, 0, -5, 255);
    inv.__invert();
    EXPECT_EQ(colorValues(inv), (Eight{0.5, 1, 2, 1, -10, -0.0, 5, -255}));
    EXPECT_TRUE(std::signbit(inv.greenOffset));

    auto clone = inv.__clone();
    EXPECT_EQ(colorValues(*clone), colorValues(inv));
    clone->__identity();
    EXPECT_EQ(colorValues(*clone), (Eight{1, 1, 1, 1, 0, 0, 0, 0}));
}

TEST(ColorTransform, DefaultAndEquality) {
    struct Case {
        ColorTransform ct;
        bool defaultIgnoringAlpha, defaultStrict;
    };
    const Case cases[] = {
        {ColorTransform(), true, true},
        {ColorTransform(1, 1, 1, 0.5), true, false},
        {ColorTransform(1, 1, 1, 1, 0, 0, 0, 1), false, false},
        {ColorTransform(NAN), false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.ct.__isDefault(true), c.defaultIgnoringAlpha);
        EXPECT_EQ(c.ct.__isDefault(false), c.defaultStrict);
    }
    const ColorTransform base(1, 1, 1, 1);
    const ColorTransform alphaMul(1, 1, 1, 0.3);
    const ColorTransform alphaOff(1, 1, 1, 1, 0, 0, 0, 4);
    EXPECT_TRUE(base.__equals(&alphaMul, true));
    EXPECT_FALSE(base.__equals(&alphaMul, false));
    EXPECT_FALSE(base.__equals(&alphaOff, true));
    EXPECT_FALSE(base.__equals(nullptr, true));
}

TEST(ColorTransform, ShaderArraysAndColourMatrix) {
    std::vector<double> multipliers, offsets;
    ColorTransform(0.1, 0.2, 0.3, 0.4, 1, 2, 3, 4).__setArrays(multipliers, offsets);
    EXPECT_EQ(multipliers, (std::vector<double>{0.1, 0.2, 0.3, 0.4}));
    EXPECT_EQ(offsets, (std::vector<double>{1, 2, 3, 4}));

    const auto& m = ColorTransform(2, 3, 4, 5, 255, 51, 0, -255).__toWrenColorMatrix();
    ASSERT_EQ(m->length, 20);
    const float* e = m->data();
    const std::pair<int, float> written[] = {{0, 2}, {4, 1}, {6, 3}, {9, 0.2f}, {12, 4}, {14, 0}, {18, 5}, {19, -1}};
    for (auto [i, v] : written) EXPECT_EQ(e[i], v) << i;
    for (int i : {1, 2, 3, 5, 7, 8, 10, 11, 13, 15, 16, 17}) EXPECT_EQ(e[i], 0) << i;
    EXPECT_EQ(ColorTransform().__toWrenColorMatrix().get(), m.get());
}

}  // namespace
