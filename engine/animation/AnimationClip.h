#pragma once
// Keyframed movement of the objects under an animated root: per channel, the object it moves (its
// path of names below the root, "" for the root itself), the property, key times in seconds and
// values. Between keys values are interpolated linearly (rotations by spherical interpolation,
// the active state always held) or held (step); before the first key and after the last the end
// value holds.
//
// Clips come from two places and play the same way: the model loader makes a model's clips, and
// content keeps authored clips as data documents of type "AnimationClip", loaded by address:
//
//   {"kind": "data", "type": "AnimationClip", "name": "CounterPop", "fields": {
//       "channels": [{"path": "", "property": "Scale",
//                     "times": [0, 0.12, 0.25],
//                     "values": [{"x": 1, "y": 1, "z": 1}, {"x": 1.2, "y": 1.2, "z": 1.2}, {"x": 1, "y": 1, "z": 1}]},
//                    {"path": "Icon", "property": "Alpha", "interpolation": "Step",
//                     "times": [0], "values": [{"x": 1}]}],
//       "events": [{"time": 0.25, "functionName": "CallCustomEvent", "stringParameter": "Popped"}]}}
//
// Properties and the values they take (unused components are ignored):
//   Position, Scale            a transform's local position / scale (x, y, z)
//   Rotation                   a transform's local rotation (a quaternion's x, y, z, w)
//   AnchoredPosition, SizeDelta  a RectTransform's (x, y)
//   Alpha                      a CanvasGroup's alpha (x)
//   Color                      a Graphic's (Image, Text) colour (r, g, b, a as x, y, z, w)
//   Active                     the object's active state (x: active when at least 0.5)
// A channel whose object lacks the property's component does nothing.
//
// An authored clip's events are timed in seconds into the clip; an animator state that plays the
// clip sends them with the state's own events (see AnimatorState). Bad keys are mended as the clip
// loads (logged): times that do not rise are left out with their values, and the keys are as many
// as the shorter of the two lists.

#include "engine/animation/AnimationEvent.h"
#include "engine/animation/NamedEnumCodec.h"
#include "engine/assets/DataAsset.h"
#include "engine/io/RecordField.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

#include <string>
#include <vector>

namespace engine {

class Transform;

enum class ClipProperty { Position = 0, Rotation = 1, Scale = 2, AnchoredPosition = 3, SizeDelta = 4, Alpha = 5, Color = 6, Active = 7 };
enum class ClipInterpolation { Linear = 0, Step = 1 };

inline constexpr EnumName<ClipProperty> CLIP_PROPERTY_NAMES[] = {
    {ClipProperty::Position, "Position"},   {ClipProperty::Rotation, "Rotation"},
    {ClipProperty::Scale, "Scale"},         {ClipProperty::AnchoredPosition, "AnchoredPosition"},
    {ClipProperty::SizeDelta, "SizeDelta"}, {ClipProperty::Alpha, "Alpha"},
    {ClipProperty::Color, "Color"},         {ClipProperty::Active, "Active"}};
template <>
struct JsonCodec<ClipProperty> : NamedEnumCodec<ClipProperty, CLIP_PROPERTY_NAMES> {};

inline constexpr EnumName<ClipInterpolation> CLIP_INTERPOLATION_NAMES[] = {{ClipInterpolation::Linear, "Linear"},
                                                                           {ClipInterpolation::Step, "Step"}};
template <>
struct JsonCodec<ClipInterpolation> : NamedEnumCodec<ClipInterpolation, CLIP_INTERPOLATION_NAMES> {};

struct ClipChannel {
    std::string path;
    ClipProperty property = ClipProperty::Position;
    ClipInterpolation interpolation = ClipInterpolation::Linear;
    std::vector<float> times;     // rising
    std::vector<Vector4> values;  // xyz, or a rotation's x, y, z, w

    static constexpr auto Fields();  // listed in AnimationClip.cpp
    using FieldsInSource = void;
};

class AnimationClip : public DataAsset {
public:
    AnimationClip() = default;
    explicit AnimationClip(std::string clipName) { name = std::move(clipName); }

    std::vector<ClipChannel> channels;
    // Sent by the animator states that play the clip; times in seconds into the clip.
    std::vector<AnimationEvent> events;

    static constexpr auto Fields();  // listed in AnimationClip.cpp
    using FieldsInSource = void;

    // The time of the last key of any channel (0 without keys).
    float Length() const { return length; }
    // Recomputes the length after the channels changed.
    void RecalculateLength();

    // The channel's value at `time` (seconds, clamped to the keys).
    static Vector4 Sample(const ClipChannel& channel, float time);

    // Mends the keys just read from a document and takes the length.
    void OnLoaded() override;

private:
    float length = 0;
};

}  // namespace engine
