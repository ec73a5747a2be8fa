#pragma once
// The easing curves that timed sequences share (fades, pickups, feeds, travel), and the factories
// that build the same shapes at any height. All span time 0 to 1.
//
// The shared curves are built during static initialisation of the game library: read them at run
// time, not from another static initialiser. They are shared by every user and never changed.

#include "engine/math/AnimationCurve.h"

namespace Curves {

// Constant h.
engine::AnimationCurve CreateStraightCurve(float height);
// From 0 to h with both tangents 1 (a straight ramp only for h = 1).
engine::AnimationCurve CreateLinearCurve(float height);
// Ease in and out from 0 to h.
engine::AnimationCurve CreateSmoothCurve(float height);
// Ease in and out from h down to 0.
engine::AnimationCurve CreateSmoothInverseCurve(float height);
// Slow start, slope 1 at the end.
engine::AnimationCurve CreateEaseInCurve(float height);
// Slope 1 at the start, slow end.
engine::AnimationCurve CreateEaseOutCurve(float height);
// A smooth rise to h at 0.5 and back to 0.
engine::AnimationCurve CreateWaveCurve(float height);

// Rewrites every key's tangents so that each segment is straight; the first key's in-tangent and
// the last key's out-tangent become 0. Times and values stay; a curve without keys is unchanged.
void SetCurveLinear(engine::AnimationCurve& curve);

// Height 1.
extern const engine::AnimationCurve straight;
extern const engine::AnimationCurve linear;
extern const engine::AnimationCurve smooth;
extern const engine::AnimationCurve easeIn;
extern const engine::AnimationCurve easeOut;
extern const engine::AnimationCurve wave;

}  // namespace Curves
