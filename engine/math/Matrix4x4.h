#pragma once
// 4x4 float matrix for column vectors (p' = M * p), stored column by column. Element (row, column)
// is the field m<row><column>. Left-handed world, as everywhere in the engine.

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

#include <iosfwd>

namespace engine {

struct Matrix4x4 {
    float m00 = 0, m10 = 0, m20 = 0, m30 = 0;  // column 0
    float m01 = 0, m11 = 0, m21 = 0, m31 = 0;  // column 1
    float m02 = 0, m12 = 0, m22 = 0, m32 = 0;  // column 2
    float m03 = 0, m13 = 0, m23 = 0, m33 = 0;  // column 3

    static constexpr Matrix4x4 Zero() { return {}; }
    static constexpr Matrix4x4 Identity() {
        Matrix4x4 m;
        m.m00 = m.m11 = m.m22 = m.m33 = 1;
        return m;
    }

    // Element access; rows and columns 0..3, index 0..15 column by column. Other values throw
    // std::out_of_range.
    float& operator()(int row, int column);
    float operator()(int row, int column) const;
    float& operator[](int index);
    float operator[](int index) const;
    Vector4 GetColumn(int index) const;
    Vector4 GetRow(int index) const;
    void SetColumn(int index, Vector4 column);
    void SetRow(int index, Vector4 row);

    // Translation, then rotation, then scale applied to a point: T * R * S.
    static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
    static Matrix4x4 Translate(Vector3 offset);
    static Matrix4x4 Rotate(Quaternion rotation);
    static Matrix4x4 Scale(Vector3 scale);
    // Places an object at `from` with +z towards `to` (up as in Quaternion::LookRotation).
    static Matrix4x4 LookAt(Vector3 from, Vector3 to, Vector3 up);
    // Projections of a camera space that looks along +z (y up), to clip space with x, y and z in
    // [-1, 1] after the divide by w; the near plane maps to z = -1. fov is vertical, in degrees.
    static Matrix4x4 Perspective(float fov, float aspect, float zNear, float zFar);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);

    // The inverse; the zero matrix when the matrix is singular.
    Matrix4x4 Inverse() const;
    Matrix4x4 Transpose() const;
    float Determinant() const;
    bool IsIdentity() const;

    // Full transform with the divide by w.
    Vector3 MultiplyPoint(Vector3 point) const;
    // Affine transform (the last row taken as 0, 0, 0, 1): the fast form for TRS matrices.
    Vector3 MultiplyPoint3x4(Vector3 point) const;
    // The direction transformed by the upper 3x3 part (no translation).
    Vector3 MultiplyVector(Vector3 vector) const;

    // Translation of a TRS matrix.
    Vector3 GetPosition() const { return {m03, m13, m23}; }
    // Rotation of a TRS matrix (from its forward and up columns).
    Quaternion Rotation() const;
    // Lengths of the three basis columns (any shear is lost; a mirrored matrix reads positive).
    Vector3 LossyScale() const;
};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
Vector4 operator*(const Matrix4x4& m, Vector4 v);
// Exact element-wise comparison.
bool operator==(const Matrix4x4& a, const Matrix4x4& b);
inline bool operator!=(const Matrix4x4& a, const Matrix4x4& b) { return !(a == b); }
std::ostream& operator<<(std::ostream& out, const Matrix4x4& m);

}  // namespace engine
