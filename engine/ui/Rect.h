/*
 * Edges are worked out from the minimum corner and the size, so changing x or y moves the
 * rectangle without resizing it. Sizes are not normalised: a negative width or height is stored as
 * given, and Contains is then false for every point.
 */
#pragma once
// An axis-aligned 2-D rectangle: position of its minimum corner, width and height.

#include "engine/math/Vector2.h"

#include <iosfwd>

namespace engine {

struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    // The arguments are not sorted: (2, 3, 10, 7) gives width 8 and height 4, while swapped edges
    // give negative sizes.
    static constexpr Rect MinMaxRect(float xMin, float yMin, float xMax, float yMax) {
        return {xMin, yMin, xMax - xMin, yMax - yMin};
    }

    constexpr float XMin() const { return x; }
    constexpr float YMin() const { return y; }
    constexpr float XMax() const { return x + width; }
    constexpr float YMax() const { return y + height; }
    constexpr Vector2 Position() const { return {x, y}; }
    constexpr Vector2 Size() const { return {width, height}; }
    constexpr Vector2 Min() const { return {x, y}; }
    constexpr Vector2 Max() const { return {x + width, y + height}; }
    constexpr Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }

    // Minimum edges inside, maximum edges outside.
    constexpr bool Contains(Vector2 point) const {
        return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
    }
    // Strict on every side, so rectangles that only share an edge do not overlap, while a
    // zero-size rectangle strictly inside another does.
    constexpr bool Overlaps(const Rect& other) const {
        return other.XMax() > x && other.x < XMax() && other.YMax() > y && other.y < YMax();
    }
};

// Exact comparison.
constexpr bool operator==(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
constexpr bool operator!=(const Rect& a, const Rect& b) { return !(a == b); }
std::ostream& operator<<(std::ostream& out, const Rect& r);

}  // namespace engine
