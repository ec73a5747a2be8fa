#pragma once
// Four-component float vector (shader values, homogeneous points, quaternion arithmetic).

#include <cmath>
#include <iosfwd>
#include <stdexcept>

namespace engine {

struct Vector2;
struct Vector3;

struct Vector4 {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 0;

    static constexpr Vector4 Zero() { return {0, 0, 0, 0}; }
    static constexpr Vector4 One() { return {1, 1, 1, 1}; }

    // Index 0..3 is x, y, z, w; any other index throws std::out_of_range.
    constexpr float& operator[](int i) {
        switch (i) {
            case 0: return x;
            case 1: return y;
            case 2: return z;
            case 3: return w;
        }
        throw std::out_of_range("Invalid Vector4 index!");
    }
    constexpr float operator[](int i) const {
        switch (i) {
            case 0: return x;
            case 1: return y;
            case 2: return z;
            case 3: return w;
        }
        throw std::out_of_range("Invalid Vector4 index!");
    }

    float Magnitude() const { return std::sqrt(x * x + y * y + z * z + w * w); }
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    // Unit vector of the same direction; the zero vector when the length is below 1e-5.
    Vector4 Normalized() const;
    void Normalize() { *this = Normalized(); }

    // (x, y, z) dropping w; (x, y) dropping z and w.
    explicit operator Vector3() const;
    explicit operator Vector2() const;
    // (v.x, v.y, v.z, 0) and (v.x, v.y, 0, 0).
    static Vector4 FromVector3(const Vector3& v);
    static Vector4 FromVector2(const Vector2& v);

    constexpr Vector4& operator+=(Vector4 b) { x += b.x; y += b.y; z += b.z; w += b.w; return *this; }
    constexpr Vector4& operator-=(Vector4 b) { x -= b.x; y -= b.y; z -= b.z; w -= b.w; return *this; }
    constexpr Vector4& operator*=(float f) { x *= f; y *= f; z *= f; w *= f; return *this; }
    constexpr Vector4& operator/=(float f) { x /= f; y /= f; z /= f; w /= f; return *this; }

    static constexpr float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static float Distance(Vector4 a, Vector4 b);
    static Vector4 Lerp(Vector4 a, Vector4 b, float t);
    static constexpr Vector4 LerpUnclamped(Vector4 a, Vector4 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    }
    static Vector4 MoveTowards(Vector4 current, Vector4 target, float maxDistanceDelta);
    static Vector4 Project(Vector4 a, Vector4 b);
    static constexpr Vector4 Scale(Vector4 a, Vector4 b) { return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w}; }
    static Vector4 Min(Vector4 a, Vector4 b);
    static Vector4 Max(Vector4 a, Vector4 b);
};

constexpr Vector4 operator+(Vector4 a, Vector4 b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
constexpr Vector4 operator-(Vector4 a, Vector4 b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
constexpr Vector4 operator-(Vector4 a) { return {-a.x, -a.y, -a.z, -a.w}; }
constexpr Vector4 operator*(Vector4 a, float f) { return {a.x * f, a.y * f, a.z * f, a.w * f}; }
constexpr Vector4 operator*(float f, Vector4 a) { return {a.x * f, a.y * f, a.z * f, a.w * f}; }
constexpr Vector4 operator/(Vector4 a, float f) { return {a.x / f, a.y / f, a.z / f, a.w / f}; }
// Approximate equality: the squared distance between the two is below 1e-10.
constexpr bool operator==(Vector4 a, Vector4 b) { return (a - b).SqrMagnitude() < 1e-10f; }
constexpr bool operator!=(Vector4 a, Vector4 b) { return !(a == b); }
std::ostream& operator<<(std::ostream& out, Vector4 v);

}  // namespace engine
