#pragma once
// A small RGBA picture drawn from signed distance functions, anti-aliased, and written as PNG.
// Used for the icons, UI sprites and sky textures; the same drawing gives the same bytes.

#include "Model.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace content {

// Distance from a point (in pixels) to a shape's edge: negative inside.
using Shape = std::function<float(float x, float y)>;

class Image {
public:
    Image(int width, int height);

    int Width() const { return width; }
    int Height() const { return height; }

    // Paints the shape over what is there.
    void Fill(const Shape& shape, Color color);
    // A vertical gradient within the shape, `top` at y = y0 to `bottom` at y = y1.
    void FillGradient(const Shape& shape, Color top, Color bottom, float y0, float y1);
    // Paints `color` under everything drawn so far, `radius` pixels around it (an outline).
    void Outline(float radius, Color color);
    // Writes every pixel through the function (x, y in pixels).
    void Paint(const std::function<Color(int x, int y)>& pixel);

    std::vector<std::uint8_t> Png() const;

private:
    int width;
    int height;
    std::vector<Color> pixels;  // straight alpha, top row first
};

// Shapes in pixels.
Shape Circle(float cx, float cy, float r);
Shape RoundedBox(float cx, float cy, float halfWidth, float halfHeight, float radius);
Shape Polygon(std::vector<Vector2> corners);
Shape Capsule(float ax, float ay, float bx, float by, float r);
Shape Ring(float cx, float cy, float r, float thickness);
// A regular polygon (or a star when `inner` is between 0 and 1) turned by `degrees`.
Shape Star(float cx, float cy, float r, int points, float inner, float degrees);
Shape Union(Shape a, Shape b);
Shape Subtract(Shape a, Shape b);

}  // namespace content
