#pragma once
// Helpers for writing the kit's clips: keys of one node's rotation (as angles about one axis, or
// Euler angles), translation or scale, at given times.

#include "Model.h"

#include <initializer_list>

namespace content {

// Rotation keys about `axis` by the given angles in degrees.
void RotateKeys(Clip& clip, int node, Vector3 axis, std::initializer_list<float> times, std::initializer_list<float> degrees);
// Rotation keys from Euler angles (degrees) per key.
void EulerKeys(Clip& clip, int node, std::initializer_list<float> times, std::initializer_list<Vector3> euler);
void MoveKeys(Clip& clip, int node, std::initializer_list<float> times, std::initializer_list<Vector3> positions);
void ScaleKeys(Clip& clip, int node, std::initializer_list<float> times, std::initializer_list<Vector3> scales);

}  // namespace content
