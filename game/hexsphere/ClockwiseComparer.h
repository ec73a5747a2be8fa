#pragma once
// Orders points clockwise (seen from +y) around an origin: by the angle atan2(x - origin.x,
// z - origin.z), smallest first; at equal angles the point nearer to the origin first; points
// equal under the engine's approximate vector equality compare equal.
//
// The order is not a strict weak order (approximate equality is not transitive), so sorting
// with it goes through `Sort`, a plain insertion sort, never std::sort.

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <cstddef>
#include <vector>

namespace hexsphere_detail {

// Stable insertion sort by a three-way comparer: an element moves left past every element that
// compares greater than it.
template <class T, class Comparer>
void InsertionSort(std::vector<T>& items, const Comparer& comparer) {
    for (std::size_t i = 1; i < items.size(); ++i) {
        const T item = items[i];
        std::size_t j = i;
        while (j > 0 && comparer.Compare(item, items[j - 1]) < 0) {
            items[j] = items[j - 1];
            --j;
        }
        items[j] = item;
    }
}

}  // namespace hexsphere_detail

class ClockwiseComparer {
public:
    engine::Vector3 mOrigin;

    explicit ClockwiseComparer(engine::Vector3 origin) : mOrigin(origin) {}

    // Negative when first comes before second, positive when after, 0 when equal.
    int Compare(engine::Vector3 first, engine::Vector3 second) const;
    void Sort(std::vector<engine::Vector3>& points) const { hexsphere_detail::InsertionSort(points, *this); }
};

// The same order for 2D points, by atan2(x - origin.x, y - origin.y).
class ClockwiseComparer2D {
public:
    engine::Vector2 mOrigin;

    explicit ClockwiseComparer2D(engine::Vector2 origin) : mOrigin(origin) {}

    int Compare(engine::Vector2 first, engine::Vector2 second) const;
    void Sort(std::vector<engine::Vector2>& points) const { hexsphere_detail::InsertionSort(points, *this); }
};
