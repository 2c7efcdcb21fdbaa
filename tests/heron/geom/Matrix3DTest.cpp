#include <gtest/gtest.h>

#include <vector>

#include "heron/_Vector/FloatVector.h"
#include "heron/geom/Matrix3D.h"

using heron::_Vector::FloatVector;
using heron::geom::Matrix3D;
using runtime::make;

namespace {

std::vector<double> countingFrom(int count, double from = 0) {
    std::vector<double> v;
    for (int i = 0; i < count; ++i) v.push_back(from + i);
    return v;
}

const std::vector<double> kIdentity16{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

TEST(Matrix3D, ConstructionCopiesOnlySixteen) {
    EXPECT_EQ(Matrix3D().rawData->__array, kIdentity16);
    for (int n : {15, 17}) {
        auto v = make<FloatVector>(0, false, countingFrom(n));
        EXPECT_EQ(Matrix3D(v.get()).rawData->__array, kIdentity16) << n;
    }
    auto v = make<FloatVector>(0, false, countingFrom(16));
    Matrix3D m(v.get());
    v->set(0, 99);
    EXPECT_EQ(m.rawData->__array, countingFrom(16));
}

TEST(Matrix3D, AppendWithItselfIsTheSquare) {
    auto v = make<FloatVector>(0, false, countingFrom(16, 1));
    Matrix3D m(v.get());
    m.append(m);
    const auto& t = v->__array;
    for (size_t i = 0; i < 4; ++i) {
        for (size_t j = 0; j < 4; ++j) {
            const double e = t[4 * i] * t[j] + t[4 * i + 1] * t[4 + j] + t[4 * i + 2] * t[8 + j] + t[4 * i + 3] * t[12 + j];
            EXPECT_EQ(m.rawData->get(static_cast<int32_t>(4 * i + j)), e);
        }
    }
}

TEST(Matrix3D, TranslationTransposeAndCopy) {
    Matrix3D m;
    m.appendTranslation(5, 6, 7);
    auto expected = kIdentity16;
    expected[12] = 5, expected[13] = 6, expected[14] = 7;
    EXPECT_EQ(m.rawData->__array, expected);

    auto before = m.rawData;
    m.identity();
    EXPECT_NE(m.rawData, before);
    EXPECT_EQ(before->get(12), 5);

    auto twenty = make<FloatVector>(0, false, countingFrom(20));
    Matrix3D a;
    a.copyRawDataFrom(*twenty, 4);
    EXPECT_EQ(a.rawData->__array, countingFrom(16, 4));
    Matrix3D b;
    b.copyRawDataFrom(*twenty, 10);
    auto partial = countingFrom(10, 10);
    partial.insert(partial.end(), kIdentity16.begin() + 10, kIdentity16.end());
    EXPECT_EQ(b.rawData->__array, partial);

    Matrix3D t;
    t.copyRawDataFrom(*make<FloatVector>(0, false, countingFrom(16)), 0, true);
    EXPECT_EQ(t.rawData->get(1), 4);
    EXPECT_EQ(t.rawData->get(4), 1);
    t.transpose();
    t.transpose();
    EXPECT_EQ(t.rawData->get(1), 4);

    Matrix3D longer;
    longer.copyRawDataFrom(*twenty);
    EXPECT_EQ(longer.rawData->get_length(), 20);
}

TEST(FloatVector, ReadsPastTheEndAndFixedWrites) {
    FloatVector grows;
    EXPECT_EQ(grows.get(3), 0);
    grows.set(3, 2.5);
    EXPECT_EQ(grows.get_length(), 4);
    FloatVector fixed(2, true);
    fixed.set(5, 1);
    EXPECT_EQ(fixed.get_length(), 2);
    EXPECT_TRUE(fixed.copy()->fixed);
    EXPECT_FALSE(fixed.concat()->fixed);
}

}  // namespace
