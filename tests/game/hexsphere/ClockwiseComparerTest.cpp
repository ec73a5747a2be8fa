// Corner order around an origin, and the insertion sort that tolerates its non-transitive ties.

#include "hexsphere/ClockwiseComparer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::Vector2;
using engine::Vector3;

TEST(ClockwiseComparer, SortsByAngleFromForwardTowardRight) {
    std::vector<Vector3> points{{1, 0, 0}, {0, 0, 1}, {-1, 0, 0}};
    ClockwiseComparer(Vector3::Zero()).Sort(points);
    EXPECT_EQ(points, (std::vector<Vector3>{{-1, 0, 0}, {0, 0, 1}, {1, 0, 0}}));
}

TEST(ClockwiseComparer, CompareCases) {
    struct Case {
        Vector3 origin, first, second;
        int expected;
    };
    const Case cases[] = {
        {{0, 0, 0}, {-1, 0, 0}, {1, 0, 0}, -1},
        {{0, 0, 0}, {1, 0, 0}, {-1, 0, 0}, 1},
        {{0, 0, 0}, {0, 1, 1}, {0, -5, 1}, -1},        // same angle: height counts in the distance only
        {{0, 0, 0}, {0, 5, 1}, {0, -5, 1}, 0},         // same angle and distance
        {{0, 0, 0}, {1, 0, 1}, {2, 0, 2}, -1},         // same angle: the nearer first
        {{0, 0, 0}, {2, 0, 2}, {1, 0, 1}, 1},
        {{0, 0, 0}, {1, 0, 1}, {1, 0, 1}, 0},
        {{0, 0, 0}, {1, 0, 1}, {1.000001f, 0, 1}, 0},  // approximately equal
        {{5, 0, 5}, {4, 0, 6}, {6, 0, 6}, -1},         // around the origin given, not the world's
        {{5, 0, 5}, {6, 0, 6}, {4, 0, 6}, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClockwiseComparer(c.origin).Compare(c.first, c.second), c.expected)
            << c.origin << " " << c.first << " " << c.second;
}

TEST(ClockwiseComparer, SortKeepsTheInputOrderOfApproximatelyEqualPoints) {
    // a ~ b and b ~ c but a < c: no strict weak order. The insertion sort still ends ordered by
    // angle and keeps the near-equal run as given.
    const Vector3 a{1, 0, 1}, b{1.000006f, 0, 1}, c{1.000012f, 0, 1};
    ASSERT_EQ(ClockwiseComparer(Vector3::Zero()).Compare(a, b), 0);
    ASSERT_EQ(ClockwiseComparer(Vector3::Zero()).Compare(b, c), 0);
    ASSERT_EQ(ClockwiseComparer(Vector3::Zero()).Compare(c, a), 1);
    std::vector<Vector3> points{{1, 0, 0}, c, b, {-1, 0, 0}};
    ClockwiseComparer(Vector3::Zero()).Sort(points);
    ASSERT_EQ(points.size(), 4u);
    EXPECT_EQ(points[0], (Vector3{-1, 0, 0}));
    EXPECT_EQ(points[1].x, c.x);
    EXPECT_EQ(points[2].x, b.x);
    EXPECT_EQ(points[3], (Vector3{1, 0, 0}));
}

TEST(ClockwiseComparer2D, OrdersByAngleOfXOverY) {
    std::vector<Vector2> points{{1, 0}, {0, 1}, {-1, 0}, {0, 2}};
    ClockwiseComparer2D(Vector2::Zero()).Sort(points);
    EXPECT_EQ(points, (std::vector<Vector2>{{-1, 0}, {0, 1}, {0, 2}, {1, 0}}));
    EXPECT_EQ(ClockwiseComparer2D({1, 1}).Compare({1, 1}, {1, 1}), 0);
    EXPECT_EQ(ClockwiseComparer2D({1, 1}).Compare({0, 1}, {2, 1}), -1);
}

}  // namespace
