#pragma once
// The shader property ids that the game's materials and global shader values use, taken once from
// the engine's Shader::PropertyToID of each property name, and the shader keywords it switches.
//
// The ids are filled during static initialisation of the game library: read them at run time,
// not from another static initialiser.

namespace ShaderHash {

extern const int MAIN_TEX;                 // "_MainTex"
extern const int COLOR;                    // "_Color"
extern const int ALBEDO_TINT;              // "_AlbedoTint"
extern const int EMISSION;                 // "_Emission"
extern const int SMOOTHNESS;               // "_Glossiness"
extern const int METALLIC;                 // "_Metallic"
extern const int USE_SKYBOX;               // "_UseSkybox"
extern const int SKY_TEXTURE;              // "_SkyTexture"
extern const int SKY_OVERLAY_COLOR_START;  // "_SkyOverlayColorStart"
extern const int SKY_OVERLAY_COLOR_END;    // "_SkyOverlayColorEnd"
extern const int FOG_START_DISTANCE;       // "_FogStartDistance"
extern const int FOG_END_DISTANCE;         // "_FogEndDistance"
extern const int CAMERA_FORWARD;           // "_CameraForward"
extern const int CAMERA_UP;                // "_CameraUp"
extern const int CAMERA_YAW;               // "_CameraYaw"
extern const int CAMERA_PITCH;             // "_CameraPitch"
extern const int CAMERA_ROLL;              // "_CameraRoll"
extern const int VISIBILITY;               // "_Visibility"
extern const int CUTOFF;                   // "_CutOff"
extern const int NOISE_CUTOFF;             // "_NoiseCutoff"
extern const int NOISE_TEXTURE;            // "_NoiseMap"

inline constexpr const char* TRANSPARENCY_KEYWORD = "TRANSPARENCY";
inline constexpr const char* FOG_KEYWORD = "FOG";

}  // namespace ShaderHash
