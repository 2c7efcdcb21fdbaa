#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "wren/math/Matrix3.h"
#include "wren/math/Matrix4.h"

using namespace wren::math;
using wren::utils::Float32Array;
using runtime::make;

namespace {

std::vector<double> elements(const Matrix3& m) {
    std::vector<double> out;
    for (int i = 0; i < 9; ++i) out.push_back(m.array()->get(i));
    return out;
}

std::vector<double> elements(const Matrix4& m) {
    std::vector<double> out;
    for (int i = 0; i < 16; ++i) out.push_back(m.get(i));
    return out;
}

const std::vector<double> identity4 = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

}  // namespace

TEST(Matrix3, Construction) {
    struct Case {
        Matrix3 m;
        std::vector<double> expected;
    };
    const Case cases[] = {
        {Matrix3(), {1, 0, 0, 0, 1, 0, 0, 0, 1}},
        {Matrix3(2, 0, 0, 2, 10, 20), {2, 0, 0, 0, 2, 0, 10, 20, 1}},
        {Matrix3(std::nullopt, 0.5), {1, 0.5, 0, 0, 1, 0, 0, 0, 1}},
        {Matrix3(3, std::nullopt, 4, std::nullopt, std::nullopt, 7), {3, 0, 0, 4, 1, 0, 0, 7, 1}},
    };
    for (const auto& c : cases) EXPECT_EQ(elements(c.m), c.expected);
}

TEST(Matrix3, IdentityLeavesTheFixedRow) {
    Matrix3 m(2, 3, 4, 5, 6, 7);
    m.array()->set(8, 3);
    m.identity();
    EXPECT_EQ(elements(m), (std::vector<double>{1, 0, 0, 0, 1, 0, 0, 0, 3}));

    Matrix3 shared = m;  // a handle: copies share the numbers
    shared.set_tx(5);
    EXPECT_EQ(m.get_tx(), 5);
}

TEST(Matrix3, CairoRecordConversions) {
    Matrix3 m(1, 0, 0, 1, 0.1, 0);
    auto c = m.toCairoMatrix3();
    EXPECT_EQ(c->tx, static_cast<double>(0.1f));
    EXPECT_NE(c->tx, 0.1);
    EXPECT_NE(m.toCairoMatrix3().get(), c.get());

    auto object = runtime::Value::object();
    object.setField("b", 2.0);
    object.setField("d", runtime::Value());
    object.setField("ty", 9);
    Matrix3 read = Matrix3::fromObject(object);
    EXPECT_EQ(elements(read), (std::vector<double>{1, 2, 0, 0, 1, 0, 0, 9, 1}));
    EXPECT_EQ(elements(Matrix3::fromObject(runtime::Value())), elements(Matrix3()));
}

TEST(Matrix4, Construction) {
    EXPECT_EQ(elements(Matrix4()), identity4);
    auto empty = make<Float32Array>(std::optional<int32_t>(0));
    EXPECT_EQ(elements(Matrix4(empty)), identity4);
    auto fifteen = make<Float32Array>(std::optional<int32_t>(15));
    Matrix4 notShared(fifteen);
    EXPECT_EQ(elements(notShared), identity4);
    EXPECT_NE(notShared.array().get(), fifteen.get());
    for (int i = 0; i < 15; ++i) EXPECT_EQ(fifteen->get(i), 0);

    auto sixteen = make<Float32Array>(std::optional<int32_t>(16));
    Matrix4 shared(sixteen);
    shared.set(3, 42);
    EXPECT_EQ(sixteen->get(3), 42);
}

TEST(Matrix4, SetRoundsGetWidens) {
    Matrix4 m;
    EXPECT_EQ(m.set(0, 0.1), 0.1);
    EXPECT_EQ(m.get(0), static_cast<double>(0.1f));
    EXPECT_THROW((void)m.get(16), wren::utils::TAError);
    EXPECT_THROW(m.set(-1, 0), wren::utils::TAError);
}

TEST(Matrix4, Append) {
    Matrix4 m;
    m.set(0, 2);
    m.set(5, 3);
    m.set(12, 4);
    const auto before = elements(m);
    m.append(Matrix4());
    EXPECT_EQ(elements(m), before);

    // Scale then translate: the translation is applied after the scale.
    Matrix4 scale;
    scale.set(0, 2);
    scale.set(5, 2);
    Matrix4 translate;
    translate.set(12, 10);
    translate.set(13, -5);
    scale.append(translate);
    EXPECT_EQ(scale.get(0), 2);
    EXPECT_EQ(scale.get(5), 2);
    EXPECT_EQ(scale.get(12), 10);
    EXPECT_EQ(scale.get(13), -5);

    // Appending to itself squares: a translation by 3 becomes one by 6, a scale by 3 one by 9.
    Matrix4 t;
    t.set(12, 3);
    t.set(0, 3);
    t.append(t);
    EXPECT_EQ(t.get(0), 9);
    EXPECT_EQ(t.get(12), 3 * 3 + 3);
}

TEST(Matrix4, CreateOrtho) {
    Matrix4 m;
    m.set(1, 7);  // every element is overwritten
    m.createOrtho(0, 800, 600, 0, -1000, 1000);
    EXPECT_EQ(m.get(0), static_cast<double>(0.0025f));
    EXPECT_EQ(m.get(5), static_cast<double>(static_cast<float>(-1.0 / 300)));
    EXPECT_EQ(m.get(10), static_cast<double>(-0.001f));
    EXPECT_EQ(m.get(12), -1);
    EXPECT_EQ(m.get(13), 1);
    EXPECT_EQ(m.get(14), 0);
    EXPECT_TRUE(std::signbit(m.get(14)));
    EXPECT_EQ(m.get(15), 1);
    for (int i : {1, 2, 3, 4, 6, 7, 8, 9, 11}) EXPECT_EQ(m.get(i), 0) << i;

    // Equal bounds divide by zero and are not reported.
    m.createOrtho(0, 0, 0, 1, 0, 1);
    EXPECT_TRUE(std::isinf(m.get(0)));
}
