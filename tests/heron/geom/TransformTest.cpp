#include <gtest/gtest.h>

#include <algorithm>

#include "heron/geom/Transform.h"

using heron::geom::ColorTransform;
using heron::geom::Matrix;
using heron::geom::Transform;
using runtime::make;

namespace {

// Records what the accessor does to its display object.
struct RecordingOwner : runtime::Object, heron::geom::TransformOwner {
    double alpha = 1;
    int parentDirtyCalls = 0;
    int transformDirtyCalls = 0;
    double set_alpha(double value) override { return alpha = std::clamp(value, 0.0, 1.0); }
    void __setParentRenderDirty() override { ++parentDirtyCalls; }
    void __setTransformDirty() override { ++transformDirtyCalls; }
};

struct TransformFixture : ::testing::Test {
    runtime::Ref<RecordingOwner> owner = make<RecordingOwner>();
    runtime::Ref<Transform> transform = make<Transform>(owner.get());
};

TEST_F(TransformFixture, MatrixReadsAreCopies) {
    auto first = transform->get_matrix();
    auto second = transform->get_matrix();
    ASSERT_NE(first, second);
    first->a = 9;
    EXPECT_EQ(second->a, 1);
    EXPECT_EQ(owner->__transform->a, 1);
}

TEST_F(TransformFixture, MatrixWritesUpdateScaleAndRotation) {
    struct Case {
        double a, b, c, d;
        double scaleX, scaleY, rotation;
    };
    for (auto k : {Case{2, 0, 0, 3, 2, 3, 0}, Case{-2, 0, 0, 1, -2, 1, 0}, Case{0, -2, 1, 0, 2, 1, -90}}) {
        transform->set_matrix(make<Matrix>(k.a, k.b, k.c, k.d, 7, 8));
        EXPECT_DOUBLE_EQ(owner->__scaleX, k.scaleX);
        EXPECT_DOUBLE_EQ(owner->__scaleY, k.scaleY);
        EXPECT_DOUBLE_EQ(owner->__rotation, k.rotation);
        EXPECT_EQ(owner->__transform->tx, 7);
    }
    EXPECT_DOUBLE_EQ(owner->__rotationSine, -1);
    EXPECT_EQ(owner->transformDirtyCalls, 3);

    // The same values again: nothing recomputed, nothing marked.
    owner->__rotationSine = 42;
    transform->set_matrix(make<Matrix>(0, -2, 1, 0, 7, 8));
    EXPECT_EQ(owner->__rotationSine, 42);
    EXPECT_EQ(owner->transformDirtyCalls, 3);
}

TEST_F(TransformFixture, NullMatrixHidesReadsUntilTheNextAssignment) {
    transform->__hasMatrix3D = true;
    EXPECT_EQ(transform->set_matrix(nullptr), nullptr);
    EXPECT_EQ(transform->get_matrix(), nullptr);
    EXPECT_TRUE(transform->__hasMatrix3D);
    transform->set_matrix(make<Matrix>());
    EXPECT_NE(transform->get_matrix(), nullptr);
    EXPECT_FALSE(transform->__hasMatrix3D);
}

TEST_F(TransformFixture, ColorTransformWrites) {
    auto same = transform->get_colorTransform();
    EXPECT_NE(same, transform->__colorTransform);
    EXPECT_EQ(transform->set_colorTransform(same.get()), transform->__colorTransform);
    EXPECT_EQ(owner->parentDirtyCalls, 0);
    EXPECT_FALSE(owner->__renderDirty);

    ColorTransform bright(1, 1, 1, 1.5);
    transform->set_colorTransform(&bright);
    EXPECT_EQ(transform->__colorTransform->alphaMultiplier, 1.5);
    EXPECT_EQ(owner->alpha, 1);
    EXPECT_TRUE(owner->__renderDirty);
    EXPECT_EQ(owner->parentDirtyCalls, 1);

    // Already dirty: not marked again. Construction-time members never change.
    ColorTransform dim(1, 1, 1, 0.25);
    transform->set_colorTransform(&dim);
    EXPECT_EQ(owner->alpha, 0.25);
    EXPECT_EQ(owner->parentDirtyCalls, 1);
    EXPECT_TRUE(transform->concatenatedColorTransform->__isDefault(false));
    EXPECT_EQ(transform->pixelBounds->width, 0);
}

}  // namespace
