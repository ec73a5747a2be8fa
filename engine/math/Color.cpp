/*
 * Converts colours between float RGBA, Vector4, hue-saturation-value and 8-bit channels. The hue
 * conversions treat the colour circle as six sectors, one per ordering of the channels, and use
 * Mathf::Repeat to wrap hue in both directions. Lerp only clamps its factor before handing over to
 * LerpUnclamped.
 */
#include "engine/math/Color.h"

#include "engine/math/Mathf.h"
#include "engine/math/Vector4.h"

#include <ostream>

namespace engine {

Color::operator Vector4() const { return {r, g, b, a}; }
Color Color::FromVector4(const Vector4& v) { return {v.x, v.y, v.z, v.w}; }

Color Color::Lerp(Color a, Color b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Color Color::HSVToRGB(float h, float s, float v) {
    if (s <= 0.0f) return {v, v, v, 1};
    const float sector = Mathf::Repeat(h, 1.0f) * 6.0f;
    // Repeat may return exactly 1, making sector 6; the cap keeps i at 5 with f = 1, which still
    // yields the colour of hue 0.
    const int i = Mathf::Min(static_cast<int>(sector), 5);
    const float f = sector - static_cast<float>(i);
    const float p = v * (1.0f - s);
    const float q = v * (1.0f - s * f);
    const float t = v * (1.0f - s * (1.0f - f));
    switch (i) {
        case 0: return {v, t, p, 1};
        case 1: return {q, v, p, 1};
        case 2: return {p, v, t, 1};
        case 3: return {p, q, v, 1};
        case 4: return {t, p, v, 1};
        default: return {v, p, q, 1};
    }
}

void Color::RGBToHSV(Color rgb, float& h, float& s, float& v) {
    const float max = rgb.MaxColorComponent();
    const float min = Mathf::Min(rgb.r, Mathf::Min(rgb.g, rgb.b));
    const float delta = max - min;
    v = max;
    s = max > 0.0f ? delta / max : 0.0f;
    // Greys have no hue, so 0 is reported and the divisions by delta below are avoided.
    if (delta <= 0.0f) {
        h = 0.0f;
        return;
    }
    float sector;
    if (max == rgb.r) {
        sector = (rgb.g - rgb.b) / delta;
    } else if (max == rgb.g) {
        sector = 2.0f + (rgb.b - rgb.r) / delta;
    } else {
        sector = 4.0f + (rgb.r - rgb.g) / delta;
    }
    // The red case can be negative: (1, 0, 1) gives sector -1, and wrapping -1/6 yields hue 5/6.
    h = Mathf::Repeat(sector / 6.0f, 1.0f);
}

std::ostream& operator<<(std::ostream& out, Color c) {
    return out << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ')';
}

Color32 Color32::FromColor(Color c) {
    auto channel = [](float f) {
        // Clamping comes before the narrowing cast so the integer fits in 0..255. A channel of 0.5
        // becomes 127.5 and rounds to 128; NaN becomes 0.
        return static_cast<std::uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(f) * 255.0f));
    };
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

}  // namespace engine
