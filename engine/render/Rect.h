/*
 * Stores a corner and a signed size and derives the edges when asked. On an axis with a negative
 * size the stored corner is the maximum one, which XMin to YMax sort out for Min, Max, Contains
 * and Overlaps. Position, Size and the comparison take the stored values as they are, so two
 * rectangles covering the same area can be unequal.
 */
#pragma once
// A 2-D rectangle: position of its minimum corner and its size (x to the right, y up).

#include "engine/io/RecordField.h"
#include "engine/math/Vector2.h"

#include <iosfwd>

namespace engine {

struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float width, float height) : x(x), y(y), width(width), height(height) {}

    // Swapped edges are kept as a negative size: xmin 4 and xmax 1 give x 4 and width -3, from
    // which XMin() is 1 and XMax() is 4.
    static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }

    constexpr float XMin() const { return width < 0 ? x + width : x; }
    constexpr float YMin() const { return height < 0 ? y + height : y; }
    constexpr float XMax() const { return width < 0 ? x : x + width; }
    constexpr float YMax() const { return height < 0 ? y : y + height; }
    constexpr Vector2 Position() const { return {x, y}; }
    constexpr Vector2 Size() const { return {width, height}; }
    constexpr Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr Vector2 Min() const { return {XMin(), YMin()}; }
    constexpr Vector2 Max() const { return {XMax(), YMax()}; }

    // Minimum edges inside, maximum edges outside.
    constexpr bool Contains(Vector2 p) const { return p.x >= XMin() && p.x < XMax() && p.y >= YMin() && p.y < YMax(); }

    // The comparisons are strict, so rectangles that merely touch, such as x from 0 to 2 and from
    // 2 to 4, don't overlap.
    constexpr bool Overlaps(const Rect& other) const {
        return other.XMax() > XMin() && other.XMin() < XMax() && other.YMax() > YMin() && other.YMin() < YMax();
    }

    friend constexpr bool operator==(const Rect&, const Rect&) = default;

    static constexpr auto Fields() {
        return FieldList(Field("x", &Rect::x), Field("y", &Rect::y), Field("width", &Rect::width),
                         Field("height", &Rect::height));
    }
};

std::ostream& operator<<(std::ostream& out, const Rect& r);

}  // namespace engine
