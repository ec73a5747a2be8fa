/*
 * Puts the scene-wide settings back to their starting values, which repeat the initialisers in
 * RenderSettings.h, so a default has to be changed in both places.
 */
#include "engine/render/RenderSettings.h"

namespace engine::RenderSettings {

void Reset() {
    fog = false;
    fogMode = FogMode::ExponentialSquared;
    fogColor = {0.5f, 0.5f, 0.5f, 1};
    fogDensity = 0.01f;
    fogStartDistance = 0;
    fogEndDistance = 300;
    ambientMode = AmbientMode::Skybox;
    ambientSkyColor = {0.212f, 0.227f, 0.259f, 1};
    ambientEquatorColor = {0.114f, 0.125f, 0.133f, 1};
    ambientGroundColor = {0.047f, 0.043f, 0.035f, 1};
    ambientIntensity = 1;
    skybox = nullptr;
}

}  // namespace engine::RenderSettings
