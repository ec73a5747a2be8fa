/*
 * Orders points by their angle around an origin and, when angles tie, by distance from it, nearer
 * first. The 3D and 2D forms share one ranking helper, whose negative, zero or positive result
 * suits a sort.
 */
#include "hexsphere/ClockwiseComparer.h"

#include <cmath>

using engine::Vector2;
using engine::Vector3;

namespace {

int CompareByAngleThenDistance(float firstAngle, float secondAngle, float firstDistance, float secondDistance) {
    if (firstAngle < secondAngle) return -1;
    if (firstAngle > secondAngle) return 1;
    if (firstDistance < secondDistance) return -1;
    if (firstDistance > secondDistance) return 1;
    return 0;
}

}  // namespace

int ClockwiseComparer::Compare(Vector3 first, Vector3 second) const {
    if (first == second) return 0;
    // With x passed first, the angle starts at +z and grows toward +x: around a zero origin, -x
    // gives -90 degrees, +z 0 and +x 90. Height affects only the distance.
    return CompareByAngleThenDistance(std::atan2(first.x - mOrigin.x, first.z - mOrigin.z),
                                      std::atan2(second.x - mOrigin.x, second.z - mOrigin.z),
                                      Vector3::Distance(first, mOrigin), Vector3::Distance(second, mOrigin));
}

int ClockwiseComparer2D::Compare(Vector2 first, Vector2 second) const {
    if (first == second) return 0;
    return CompareByAngleThenDistance(std::atan2(first.x - mOrigin.x, first.y - mOrigin.y),
                                      std::atan2(second.x - mOrigin.x, second.y - mOrigin.y),
                                      Vector2::Distance(first, mOrigin), Vector2::Distance(second, mOrigin));
}
