#pragma once
// Scene-wide drawing settings: fog, ambient light and the skybox material. Plain values that the
// environment code sets and the drawing code reads.

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"


namespace engine {

enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };
enum class AmbientMode { Skybox = 0, Trilight = 1, Flat = 3, Custom = 4 };

namespace RenderSettings {

inline bool fog = false;
inline FogMode fogMode = FogMode::ExponentialSquared;
inline Color fogColor{0.5f, 0.5f, 0.5f, 1};
inline float fogDensity = 0.01f;
inline float fogStartDistance = 0;
inline float fogEndDistance = 300;

inline AmbientMode ambientMode = AmbientMode::Skybox;
inline Color ambientSkyColor{0.212f, 0.227f, 0.259f, 1};
inline Color ambientEquatorColor{0.114f, 0.125f, 0.133f, 1};
inline Color ambientGroundColor{0.047f, 0.043f, 0.035f, 1};
inline float ambientIntensity = 1;

inline Ref<Material> skybox;

// Back to the values above (tests).
void Reset();

}  // namespace RenderSettings

}  // namespace engine
