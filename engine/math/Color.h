#pragma once
// Linear RGBA colour with float channels (normally 0..1), and its 8-bit form Color32.

#include <cstdint>
#include <iosfwd>
#include <stdexcept>

namespace engine {

struct Vector4;
struct Color32;

struct Color {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 1;  // so that Color{r, g, b} is opaque

    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
    static constexpr Color Cyan() { return {0, 1, 1, 1}; }
    static constexpr Color Magenta() { return {1, 0, 1, 1}; }
    static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1}; }
    static constexpr Color Grey() { return Gray(); }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }

    // Index 0..3 is r, g, b, a; any other index throws std::out_of_range.
    constexpr float& operator[](int i) {
        switch (i) {
            case 0: return r;
            case 1: return g;
            case 2: return b;
            case 3: return a;
        }
        throw std::out_of_range("Invalid Color index!");
    }
    constexpr float operator[](int i) const {
        switch (i) {
            case 0: return r;
            case 1: return g;
            case 2: return b;
            case 3: return a;
        }
        throw std::out_of_range("Invalid Color index!");
    }

    // Perceived brightness 0.299 r + 0.587 g + 0.114 b.
    constexpr float Grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
    constexpr float MaxColorComponent() const {
        float m = r > g ? r : g;
        return m > b ? m : b;
    }

    explicit operator Vector4() const;
    static Color FromVector4(const Vector4& v);

    static Color Lerp(Color a, Color b, float t);  // t clamped to [0, 1]
    static constexpr Color LerpUnclamped(Color a, Color b, float t) {
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
    // Hue, saturation and value, each in [0, 1], to an opaque colour and back.
    static Color HSVToRGB(float h, float s, float v);
    static void RGBToHSV(Color rgb, float& h, float& s, float& v);
};

constexpr Color operator+(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
constexpr Color operator-(Color a, Color b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
constexpr Color operator*(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
constexpr Color operator*(Color a, float f) { return {a.r * f, a.g * f, a.b * f, a.a * f}; }
constexpr Color operator*(float f, Color a) { return a * f; }
constexpr Color operator/(Color a, float f) { return {a.r / f, a.g / f, a.b / f, a.a / f}; }
// Approximate equality, as for vectors: squared distance of the four channels below 1e-10.
constexpr bool operator==(Color a, Color b) {
    const Color d = a - b;
    return d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a < 1e-10f;
}
constexpr bool operator!=(Color a, Color b) { return !(a == b); }
std::ostream& operator<<(std::ostream& out, Color c);

// 8-bit RGBA colour (0..255 per channel).
struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;

    // Each channel clamped to [0, 1], times 255, rounded to nearest.
    static Color32 FromColor(Color c);
    // Each channel divided by 255.
    constexpr Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
    constexpr operator Color() const { return ToColor(); }
    friend constexpr bool operator==(Color32, Color32) = default;
};

}  // namespace engine
