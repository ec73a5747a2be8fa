/*
 * Rasterises shapes given as distance functions into float RGBA pixels and encodes the result as
 * PNG. The shape functions return closures that hold their parameters by value and can be nested;
 * Fill and FillGradient call them at each pixel centre, Coverage turns the distance into a soft
 * edge, and Over blends the colour onto the pixel. Outline and Paint work on the whole picture,
 * and Png only reads it, so it can be called at any stage.
 */
#include "Image.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

#include <algorithm>
#include <cmath>

namespace content {

namespace {
constexpr float PI = 3.14159265358979f;

// Fades over the one pixel around the edge: -0.5 gives 1, 0 gives 0.5 and 0.5 gives 0. Shapes
// therefore need true pixel distances near their edge.
float Coverage(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

Color Over(Color dst, Color src, float coverage) {
    const float a = src.a * coverage;
    const float outA = a + dst.a * (1 - a);
    // With nothing visible in either colour, mix would divide by zero. Otherwise, half-covered
    // white over opaque black gives outA = 1 and 0.5 per channel.
    if (outA <= 0) return Color(0, 0, 0, 0);
    auto mix = [&](float s, float d) { return (s * a + d * dst.a * (1 - a)) / outA; };
    return Color(mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b), outA);
}
}  // namespace

Image::Image(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w * h), Color(0, 0, 0, 0)) {}

void Image::Fill(const Shape& shape, Color color) {
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const float c = Coverage(shape(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
            if (c > 0) pixels[static_cast<std::size_t>(y * width + x)] = Over(pixels[static_cast<std::size_t>(y * width + x)], color, c);
        }
}

void Image::FillGradient(const Shape& shape, Color top, Color bottom, float y0, float y1) {
    for (int y = 0; y < height; ++y) {
        // y0 and y1 must differ. Rows outside them keep the end colours: with 8 and 86, row 47
        // gives t = 39 / 78 = 0.5.
        const float t = std::clamp((static_cast<float>(y) - y0) / (y1 - y0), 0.0f, 1.0f);
        const Color color(top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t, top.b + (bottom.b - top.b) * t,
                          top.a + (bottom.a - top.a) * t);
        for (int x = 0; x < width; ++x) {
            const float c = Coverage(shape(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
            if (c > 0) pixels[static_cast<std::size_t>(y * width + x)] = Over(pixels[static_cast<std::size_t>(y * width + x)], color, c);
        }
    }
}

void Image::Outline(float radius, Color color) {
    const int r = static_cast<int>(std::ceil(radius));
    // Results go to a second buffer, since the search below still needs the neighbours' original
    // alpha.
    std::vector<Color> out(pixels.size());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            float a = 0;
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx) {
                    const int sx = x + dx, sy = y + dy;
                    if (sx < 0 || sy < 0 || sx >= width || sy >= height) continue;
                    const float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
                    // For radius 5, an offset of (3, 4) has d = 5 and counts half, while 5.5 or
                    // more counts nothing. The maximum keeps the strongest neighbour.
                    const float k = std::clamp(radius + 0.5f - d, 0.0f, 1.0f);
                    a = std::max(a, pixels[static_cast<std::size_t>(sy * width + sx)].a * k);
                }
            Color under = color;
            under.a = color.a * a;
            const Color& above = pixels[static_cast<std::size_t>(y * width + x)];
            out[static_cast<std::size_t>(y * width + x)] = Over(under, above, 1.0f);
        }
    pixels = std::move(out);
}

void Image::Paint(const std::function<Color(int x, int y)>& pixel) {
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) pixels[static_cast<std::size_t>(y * width + x)] = pixel(x, y);
}

std::vector<std::uint8_t> Image::Png() const {
    std::vector<std::uint8_t> rgba(pixels.size() * 4);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const Color& c = pixels[i];
        const float v[4] = {c.r, c.g, c.b, c.a};
        // Clamped before rounding, as a value outside 0 to 255 would not survive the cast to a
        // byte; 0.5 becomes 127.5 and then 128.
        for (int k = 0; k < 4; ++k) rgba[i * 4 + k] = static_cast<std::uint8_t>(std::lround(std::clamp(v[k], 0.0f, 1.0f) * 255.0f));
    }
    std::vector<std::uint8_t> png;
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            auto* out = static_cast<std::vector<std::uint8_t>*>(context);
            const auto* bytes = static_cast<const std::uint8_t*>(data);
            out->insert(out->end(), bytes, bytes + size);
        },
        &png, width, height, 4, rgba.data(), width * 4);
    return png;
}

Shape Circle(float cx, float cy, float r) {
    return [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; };
}

Shape RoundedBox(float cx, float cy, float hw, float hh, float radius) {
    return [=](float x, float y) {
        // hw and hh include the rounding. The sum below measures to a box shrunk by radius, from
        // outside with hypot and from inside with min, then subtracting radius moves the edge back
        // out.
        const float qx = std::abs(x - cx) - hw + radius, qy = std::abs(y - cy) - hh + radius;
        return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
    };
}

Shape Polygon(std::vector<Vector2> v) {
    return [v](float x, float y) {
        float d = 1e30f;
        bool inside = false;
        // The direction of the corners does not matter: d is the smallest distance to an edge, and
        // each crossing of a ray towards +x flips inside.
        for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
            const float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
            const float wx = x - v[i].x, wy = y - v[i].y;
            const float t = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
            d = std::min(d, std::hypot(wx - ex * t, wy - ey * t));
            // The first test also skips level edges, whose height would be a zero divisor.
            if ((v[i].y > y) != (v[j].y > y) && x < (v[j].x - v[i].x) * (y - v[i].y) / (v[j].y - v[i].y) + v[i].x) inside = !inside;
        }
        return inside ? -d : d;
    };
}

Shape Capsule(float ax, float ay, float bx, float by, float r) {
    return [=](float x, float y) {
        const float ex = bx - ax, ey = by - ay, wx = x - ax, wy = y - ay;
        // Clamping t keeps the nearest point on the segment, which rounds the ends. The two ends
        // must differ, as the squared length is the divisor.
        const float t = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
        return std::hypot(wx - ex * t, wy - ey * t) - r;
    };
}

Shape Ring(float cx, float cy, float r, float thickness) {
    return [=](float x, float y) { return std::abs(std::hypot(x - cx, y - cy) - r) - thickness * 0.5f; };
}

Shape Star(float cx, float cy, float r, int points, float inner, float degrees) {
    std::vector<Vector2> corners;
    // An inner of 0 or 1 gives the plain polygon. The first corner points up, as y grows
    // downwards; degrees = 90 turns it right.
    const bool star = inner > 0 && inner < 1;
    const int n = star ? points * 2 : points;
    for (int i = 0; i < n; ++i) {
        const float a = (degrees - 90.0f) * PI / 180.0f + 2 * PI * static_cast<float>(i) / static_cast<float>(n);
        const float rr = star && (i % 2) ? r * inner : r;
        corners.push_back({cx + rr * std::cos(a), cy + rr * std::sin(a)});
    }
    return Polygon(std::move(corners));
}

Shape Union(Shape a, Shape b) {
    return [a, b](float x, float y) { return std::min(a(x, y), b(x, y)); };
}

Shape Subtract(Shape a, Shape b) {
    // Negating b swaps its inside and outside, so a point must be in a and out of b.
    return [a, b](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}

}  // namespace content
