#include <gtest/gtest.h>

#include "wren/math/ColorMatrix.h"

using runtime::make;
using Tables = wren::math::_ColorMatrix::ColorMatrix_Impl_;

namespace {
wren::math::ColorMatrix identityWith(std::initializer_list<std::pair<int32_t, double>> elements) {
    auto m = make<wren::utils::Float32Array>(20);
    for (int32_t i : {0, 6, 12, 18}) m->set(i, 1.0);
    for (const auto& [i, v] : elements) m->set(i, v);
    return m;
}
}  // namespace

TEST(ColorMatrixTest, Tables) {
    struct Case {
        const char* name;
        wren::math::ColorMatrix matrix;
        runtime::Ref<wren::utils::UInt8Array> (*table)(const wren::math::ColorMatrix&);
        std::vector<std::pair<int32_t, int32_t>> entries;
    };
    const Case cases[] = {
        {"identity red", identityWith({}), Tables::getRedTable, {{0, 0}, {1, 1}, {128, 128}, {255, 255}}},
        {"identity alpha", identityWith({}), Tables::getAlphaTable, {{0, 0}, {77, 77}, {255, 255}}},
        {"half red", identityWith({{0, 0.5}}), Tables::getRedTable, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {255, 127}}},
        {"red offset", identityWith({{4, 0.1}}), Tables::getRedTable, {{0, 25}, {229, 254}, {230, 255}, {255, 255}}},
        {"alpha offset", identityWith({{18, 0}, {19, 1}}), Tables::getAlphaTable, {{0, 0}, {1, 255}, {255, 255}}},
        {"negative blue", identityWith({{12, -1}}), Tables::getBlueTable, {{0, 0}, {200, 0}}},
        {"green", identityWith({{6, 0.5}, {9, 0.5}}), Tables::getGreenTable, {{0, 127}, {2, 128}, {255, 255}}},
    };
    for (const Case& c : cases) {
        auto table = c.table(c.matrix);
        ASSERT_EQ(table->length, 256) << c.name;
        for (const auto& [i, v] : c.entries) EXPECT_EQ(table->get(i), v) << c.name << " entry " << i;
    }
}

TEST(ColorMatrixTest, TablesAreSharedAndHoldTheLastMatrix) {
    auto a = Tables::getRedTable(identityWith({{0, 0.5}}));
    auto b = Tables::getRedTable(identityWith({}));
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->get(200), 200);
    EXPECT_TRUE(Tables::__toPlatformColorTransform(identityWith({})).isNull());
}
