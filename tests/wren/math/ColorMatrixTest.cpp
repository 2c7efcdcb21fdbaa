#include <gtest/gtest.h>

#include <algorithm>

#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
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
    EXPECT_TRUE(Tables::toPlatformColorTransform_(identityWith({})).isNull());
}

// The shared tables and the packed colour's tables are named among the statics, yet stay out of reach.
TEST(ColorMatrixTest, StaticsByName) {
    struct Case {
        const char* className;
        std::vector<std::string> hidden;
    };
    const Case cases[] = {
        {"wren.math._ColorMatrix.ColorMatrix_Impl_", {"__redTable", "__greenTable", "__blueTable", "__alphaTable"}},
        {"wren.math._RGBA.RGBA_Impl_", {"__alpha16", "__clamp", "a16", "unmult"}},
    };
    for (const Case& c : cases) {
        const runtime::ClassInfo* info = runtime::ClassInfo::forName(c.className);
        ASSERT_NE(info, nullptr) << c.className;
        const auto names = info->staticNames();
        for (const std::string& name : c.hidden) {
            EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << c.className << " " << name;
            EXPECT_THROW((void)info->getStatic(name), runtime::Exception) << name;
            EXPECT_THROW(info->setStatic(name, runtime::Value()), runtime::Exception) << name;
        }
    }
    // A getter called by name without a matrix is refused rather than read through null.
    const runtime::Value getter = runtime::ClassInfo::forName("wren.math._ColorMatrix.ColorMatrix_Impl_")->getStatic("getRedTable");
    const std::vector<runtime::Value> noMatrix{runtime::Value()};
    EXPECT_THROW(getter.call(noMatrix), runtime::Exception);
}
