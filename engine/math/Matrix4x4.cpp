/*
 * Builds, combines, inverts and applies 4x4 transforms, leaving determinants, inverses, transposes
 * and products to glm. Values cross to glm and back through ToGlm and FromGlm, while access by
 * number goes through a range check and then the kElements table. Translate, Rotate, Scale and
 * LookAt are thin calls to TRS, so a change to its conventions changes theirs too. Perspective and
 * Ortho write their elements directly.
 */
#include "engine/math/Matrix4x4.h"

#include "engine/math/Mathf.h"

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/mat4x4.hpp>

#include <ostream>
#include <stdexcept>

namespace engine {
namespace {

// The build stops here if a field or padding makes the struct more than sixteen floats.
static_assert(sizeof(Matrix4x4) == 16 * sizeof(float));

using Element = float Matrix4x4::*;
// Maps a flat index to a field without pointer arithmetic across separate members. The order must
// stay column by column, because the accessors compute row + column * 4: row 1, column 2 gives 9,
// which is m12.
constexpr Element kElements[16] = {
    &Matrix4x4::m00, &Matrix4x4::m10, &Matrix4x4::m20, &Matrix4x4::m30, &Matrix4x4::m01, &Matrix4x4::m11,
    &Matrix4x4::m21, &Matrix4x4::m31, &Matrix4x4::m02, &Matrix4x4::m12, &Matrix4x4::m22, &Matrix4x4::m32,
    &Matrix4x4::m03, &Matrix4x4::m13, &Matrix4x4::m23, &Matrix4x4::m33};

// Both keep their elements column by column.
glm::mat4 ToGlm(const Matrix4x4& m) {
    return glm::mat4(m.m00, m.m10, m.m20, m.m30, m.m01, m.m11, m.m21, m.m31, m.m02, m.m12, m.m22, m.m32, m.m03,
                     m.m13, m.m23, m.m33);
}

Matrix4x4 FromGlm(const glm::mat4& g) {
    // glm indexes as g[column][row], so the first subscript changes slowest here.
    return {g[0][0], g[0][1], g[0][2], g[0][3], g[1][0], g[1][1], g[1][2], g[1][3],
            g[2][0], g[2][1], g[2][2], g[2][3], g[3][0], g[3][1], g[3][2], g[3][3]};
}

void CheckIndex(int i, int count) {
    // Runs before the table lookup, since kElements has no bounds check of its own.
    if (i < 0 || i >= count) throw std::out_of_range("Invalid matrix index!");
}

}  // namespace

float& Matrix4x4::operator()(int row, int column) {
    CheckIndex(row, 4);
    CheckIndex(column, 4);
    return this->*kElements[row + column * 4];
}

float Matrix4x4::operator()(int row, int column) const {
    CheckIndex(row, 4);
    CheckIndex(column, 4);
    return this->*kElements[row + column * 4];
}

float& Matrix4x4::operator[](int index) {
    CheckIndex(index, 16);
    return this->*kElements[index];
}

float Matrix4x4::operator[](int index) const {
    CheckIndex(index, 16);
    return this->*kElements[index];
}

Vector4 Matrix4x4::GetColumn(int index) const {
    return {(*this)(0, index), (*this)(1, index), (*this)(2, index), (*this)(3, index)};
}

Vector4 Matrix4x4::GetRow(int index) const {
    return {(*this)(index, 0), (*this)(index, 1), (*this)(index, 2), (*this)(index, 3)};
}

void Matrix4x4::SetColumn(int index, Vector4 column) {
    // A bad index throws on the first pass, before any element has been written.
    for (int r = 0; r < 4; ++r) (*this)(r, index) = column[r];
}

void Matrix4x4::SetRow(int index, Vector4 row) {
    for (int c = 0; c < 4; ++c) (*this)(index, c) = row[c];
}

Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
    // Normalising first lets callers pass a quaternion that has drifted from unit length; the
    // products below are only a pure rotation for a unit one.
    const Quaternion q = Quaternion::Normalize(rotation);
    // A 90 degree turn about +y has y = w = 0.7071, so yy and wy are 0.5. The third column becomes
    // (1, 0, 0) times scale.z: +z turns to +x.
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    // Columns: the rotated axes, each times its scale.
    return {(1.0f - 2.0f * (yy + zz)) * scale.x, 2.0f * (xy + wz) * scale.x, 2.0f * (xz - wy) * scale.x, 0.0f,
            2.0f * (xy - wz) * scale.y, (1.0f - 2.0f * (xx + zz)) * scale.y, 2.0f * (yz + wx) * scale.y, 0.0f,
            2.0f * (xz + wy) * scale.z, 2.0f * (yz - wx) * scale.z, (1.0f - 2.0f * (xx + yy)) * scale.z, 0.0f,
            position.x, position.y, position.z, 1.0f};
}

Matrix4x4 Matrix4x4::Translate(Vector3 offset) { return TRS(offset, Quaternion::Identity(), Vector3::One()); }
Matrix4x4 Matrix4x4::Rotate(Quaternion rotation) { return TRS(Vector3::Zero(), rotation, Vector3::One()); }
Matrix4x4 Matrix4x4::Scale(Vector3 scale) { return TRS(Vector3::Zero(), Quaternion::Identity(), scale); }

Matrix4x4 Matrix4x4::LookAt(Vector3 from, Vector3 to, Vector3 up) {
    // This is the object's own placement, camera to world when used for a camera; its Inverse is
    // the view matrix. Equal from and to leave the rotation at identity.
    return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::One());
}

Matrix4x4 Matrix4x4::Perspective(float fov, float aspect, float zNear, float zFar) {
    // Half the vertical angle sets the zoom: 90 degrees gives f = 1. The aspect must be nonzero
    // and the near and far distances must differ, as both are divided by.
    const float f = 1.0f / std::tan(fov * Mathf::Deg2Rad * 0.5f);
    Matrix4x4 m;
    m.m00 = f / aspect;
    m.m11 = f;
    // With near 1 and far 3 this is 2 and m23 is -3, so z = 1 gives -1 / 1 = -1 and z = 3 gives 3
    // / 3 = 1.
    m.m22 = (zFar + zNear) / (zFar - zNear);
    m.m23 = -2.0f * zFar * zNear / (zFar - zNear);
    // Copies camera z into w for the later divide; m33 stays 0 from the default initialisers.
    m.m32 = 1.0f;
    return m;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    Matrix4x4 m = Identity();
    // Each axis is scaled to a length of 2 and then shifted to centre on 0: left 0 and right 4
    // give 0.5 and -1, mapping 0 to -1 and 4 to 1.
    m.m00 = 2.0f / (right - left);
    m.m11 = 2.0f / (top - bottom);
    m.m22 = 2.0f / (zFar - zNear);
    m.m03 = -(right + left) / (right - left);
    m.m13 = -(top + bottom) / (top - bottom);
    m.m23 = -(zFar + zNear) / (zFar - zNear);
    return m;
}

Matrix4x4 Matrix4x4::Inverse() const {
    const glm::mat4 g = ToGlm(*this);
    const float det = glm::determinant(g);
    // Also rejects NaN and overflowed determinants. The test for 0 is exact, so a nearly singular
    // matrix is still inverted and may give huge elements.
    if (det == 0.0f || !std::isfinite(det)) return Zero();
    return FromGlm(glm::inverse(g));
}

Matrix4x4 Matrix4x4::Transpose() const { return FromGlm(glm::transpose(ToGlm(*this))); }

float Matrix4x4::Determinant() const { return glm::determinant(ToGlm(*this)); }

// Exact, so a product that should cancel out can fail this through rounding alone.
bool Matrix4x4::IsIdentity() const { return *this == Identity(); }

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    const Vector4 v = *this * Vector4{p.x, p.y, p.z, 1};
    // For a Perspective matrix w is the camera space z, so a point with z = 0 gives no finite
    // result.
    const float w = 1.0f / v.w;
    return {v.x * w, v.y * w, v.z * w};
}

Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
    return {m00 * p.x + m01 * p.y + m02 * p.z + m03, m10 * p.x + m11 * p.y + m12 * p.z + m13,
            m20 * p.x + m21 * p.y + m22 * p.z + m23};
}

Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    return {m00 * v.x + m01 * v.y + m02 * v.z, m10 * v.x + m11 * v.y + m12 * v.z, m20 * v.x + m21 * v.y + m22 * v.z};
}

Quaternion Matrix4x4::Rotation() const {
    // LookRotation normalises the axes it uses, which removes the scale. Column 0 is not read, so
    // mirroring along x does not show in the result.
    return Quaternion::LookRotation(Vector3{m02, m12, m22}, Vector3{m01, m11, m21});
}

Vector3 Matrix4x4::LossyScale() const {
    return {Vector3{m00, m10, m20}.Magnitude(), Vector3{m01, m11, m21}.Magnitude(),
            Vector3{m02, m12, m22}.Magnitude()};
}

// The product applies b to a vector first, then a.
Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) { return FromGlm(ToGlm(a) * ToGlm(b)); }

Vector4 operator*(const Matrix4x4& m, Vector4 v) {
    const glm::vec4 r = ToGlm(m) * glm::vec4(v.x, v.y, v.z, v.w);
    return {r.x, r.y, r.z, r.w};
}

bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
    for (int i = 0; i < 16; ++i) {
        if (a[i] != b[i]) return false;
    }
    return true;
}

std::ostream& operator<<(std::ostream& out, const Matrix4x4& m) {
    for (int r = 0; r < 4; ++r) {
        out << (r == 0 ? "[" : " ") << m(r, 0) << ' ' << m(r, 1) << ' ' << m(r, 2) << ' ' << m(r, 3)
            << (r == 3 ? "]" : "\n");
    }
    return out;
}

}  // namespace engine
