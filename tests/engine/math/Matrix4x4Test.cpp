/*
 * Checks the matrix type against hand-computed results and against the same transform built from
 * quaternion and vector operations. The tests share no state. Most comparisons allow a small
 * tolerance because the entries come from floating-point trigonometry, while transposes, the
 * singular inverse and plain element reads are compared with ==.
 */
#include "engine/math/Matrix4x4.h"

#include "MathExpect.h"

#include <gtest/gtest.h>

#include <stdexcept>

using engine::Matrix4x4;
using engine::Quaternion;
using engine::Vector3;
using engine::Vector4;
using mathtest::Near;
using mathtest::SameRotation;

namespace {

TEST(Matrix4x4, TrsAppliesScaleThenRotationThenTranslation) {
    const Vector3 position{1, 2, 3};
    const Quaternion rotation = Quaternion::Euler(10, 80, -30);
    const Vector3 scale{2, 0.5f, 3};
    const Matrix4x4 m = Matrix4x4::TRS(position, rotation, scale);
    const Vector3 p{0.3f, -1, 4};
    const Vector3 expected = position + rotation * Vector3::Scale(scale, p);
    EXPECT_TRUE(Near(m.MultiplyPoint3x4(p), expected, 1e-5f));
    EXPECT_TRUE(Near(m.MultiplyPoint(p), expected, 1e-5f));
    // A direction takes the scale and rotation but not the translation, so position is missing
    // from the expected value here.
    EXPECT_TRUE(Near(m.MultiplyVector(p), rotation * Vector3::Scale(scale, p), 1e-5f));
    EXPECT_TRUE(Near(m.GetPosition(), position));
    EXPECT_TRUE(SameRotation(m.Rotation(), rotation));
    EXPECT_TRUE(Near(m.LossyScale(), scale, 1e-5f));
    EXPECT_TRUE(Near(Matrix4x4::Translate(position).MultiplyPoint3x4(p), p + position));
}

TEST(Matrix4x4, InverseProductAndTranspose) {
    const Matrix4x4 m = Matrix4x4::TRS({4, -1, 2}, Quaternion::Euler(33, 12, 5), {1, 2, 3});
    const Matrix4x4 identity = m * m.Inverse();
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(identity[i], Matrix4x4::Identity()[i], 1e-5f) << i;
    // The determinant is the product of the scales, 1 * 2 * 3 = 6; rotation and translation each
    // contribute a factor of 1.
    EXPECT_NEAR(m.Determinant(), 6.0f, 1e-4f);
    EXPECT_EQ(Matrix4x4::Scale({1, 0, 1}).Inverse(), Matrix4x4::Zero());  // singular
    EXPECT_EQ(m.Transpose()(0, 3), m(3, 0));
    EXPECT_EQ(m.Transpose().Transpose(), m);
    EXPECT_TRUE(Matrix4x4::Identity().IsIdentity());
    // Column-major storage: element (row 1, column 3) is index 13, the y of the translation.
    EXPECT_EQ(m[13], m.m13);
    // Arguments are (row, column), so this reads the y of the translation {4, -1, 2}.
    EXPECT_EQ(m(1, 3), -1.0f);
    const Vector4 column = m.GetColumn(3);
    EXPECT_EQ(column.w, 1.0f);
    EXPECT_THROW(m(4, 0), std::out_of_range);
    EXPECT_THROW(m[16], std::out_of_range);
}

TEST(Matrix4x4, PerspectiveMapsTheFrustumToClipSpace) {
    const Matrix4x4 p = Matrix4x4::Perspective(90, 2, 1, 100);
    EXPECT_TRUE(Near(p.MultiplyPoint({0, 0, 1}), {0, 0, -1}));
    EXPECT_TRUE(Near(p.MultiplyPoint({0, 0, 100}), {0, 0, 1}, 1e-4f));
    // With a 90 degree vertical field of view the half height at depth 10 is 10 * tan(45) = 10,
    // and aspect 2 makes the half width 20. That corner must land on x = y = 1, with the same
    // depth as the centre point.
    EXPECT_TRUE(Near(p.MultiplyPoint({20, 10, 10}), {1, 1, p.MultiplyPoint({0, 0, 10}).z}, 1e-5f));
}

}  // namespace
