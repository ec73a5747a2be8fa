/*
 * Defines the ids declared in the header, each by one lookup of its property name while static
 * objects are initialised. The header include matters: its extern declarations give these const
 * values external linkage, which a namespace-scope const otherwise lacks.
 */
#include "foundation/ShaderHash.h"

#include "engine/render/Shader.h"

namespace ShaderHash {

using engine::Shader;

const int MAIN_TEX = Shader::PropertyToID("_MainTex");
const int COLOR = Shader::PropertyToID("_Color");
const int ALBEDO_TINT = Shader::PropertyToID("_AlbedoTint");
const int EMISSION = Shader::PropertyToID("_Emission");
// The constant and the property differ in name here; the string is what has to match the shader.
const int SMOOTHNESS = Shader::PropertyToID("_Glossiness");
const int METALLIC = Shader::PropertyToID("_Metallic");
const int USE_SKYBOX = Shader::PropertyToID("_UseSkybox");
const int SKY_TEXTURE = Shader::PropertyToID("_SkyTexture");
const int SKY_OVERLAY_COLOR_START = Shader::PropertyToID("_SkyOverlayColorStart");
const int SKY_OVERLAY_COLOR_END = Shader::PropertyToID("_SkyOverlayColorEnd");
const int FOG_START_DISTANCE = Shader::PropertyToID("_FogStartDistance");
const int FOG_END_DISTANCE = Shader::PropertyToID("_FogEndDistance");
const int CAMERA_FORWARD = Shader::PropertyToID("_CameraForward");
const int CAMERA_UP = Shader::PropertyToID("_CameraUp");
const int CAMERA_YAW = Shader::PropertyToID("_CameraYaw");
const int CAMERA_PITCH = Shader::PropertyToID("_CameraPitch");
const int CAMERA_ROLL = Shader::PropertyToID("_CameraRoll");
// RendererExt looks up this same name for itself, so a rename has to be made in both places.
const int VISIBILITY = Shader::PropertyToID("_Visibility");
// Property names are case-sensitive: this one has a capital O, unlike "_NoiseCutoff" below.
const int CUTOFF = Shader::PropertyToID("_CutOff");
const int NOISE_CUTOFF = Shader::PropertyToID("_NoiseCutoff");
const int NOISE_TEXTURE = Shader::PropertyToID("_NoiseMap");

}  // namespace ShaderHash
