/*
 * Compares the integer property ids held as constants with the ids the engine gives for the
 * property names, and the keyword constants with their text. The table pairs a constant with the
 * name it must stand for, and one loop checks the pairs.
 */
#include "foundation/ShaderHash.h"

#include "engine/render/Shader.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// The names are a contract with the authored shaders and the global values written by the world.
TEST(ShaderHashTest, IdsAreTheEnginesIdsOfTheShaderPropertyNames) {
    // The spelling has to match exactly, including the differing capitals in "_CutOff" and
    // "_NoiseCutoff". A constant that is not listed here is not checked, so a new one needs its
    // own row.
    const std::vector<std::pair<int, std::string>> table = {
        {ShaderHash::MAIN_TEX, "_MainTex"},
        {ShaderHash::COLOR, "_Color"},
        {ShaderHash::ALBEDO_TINT, "_AlbedoTint"},
        {ShaderHash::EMISSION, "_Emission"},
        {ShaderHash::SMOOTHNESS, "_Glossiness"},
        {ShaderHash::METALLIC, "_Metallic"},
        {ShaderHash::USE_SKYBOX, "_UseSkybox"},
        {ShaderHash::SKY_TEXTURE, "_SkyTexture"},
        {ShaderHash::SKY_OVERLAY_COLOR_START, "_SkyOverlayColorStart"},
        {ShaderHash::SKY_OVERLAY_COLOR_END, "_SkyOverlayColorEnd"},
        {ShaderHash::FOG_START_DISTANCE, "_FogStartDistance"},
        {ShaderHash::FOG_END_DISTANCE, "_FogEndDistance"},
        {ShaderHash::CAMERA_FORWARD, "_CameraForward"},
        {ShaderHash::CAMERA_UP, "_CameraUp"},
        {ShaderHash::CAMERA_YAW, "_CameraYaw"},
        {ShaderHash::CAMERA_PITCH, "_CameraPitch"},
        {ShaderHash::CAMERA_ROLL, "_CameraRoll"},
        {ShaderHash::VISIBILITY, "_Visibility"},
        {ShaderHash::CUTOFF, "_CutOff"},
        {ShaderHash::NOISE_CUTOFF, "_NoiseCutoff"},
        {ShaderHash::NOISE_TEXTURE, "_NoiseMap"},
    };
    for (const auto& [id, name] : table) {
        // Checked apart from the comparison, so an id of 0 fails whatever the engine returns. The
        // name is printed because the number alone would not tell which row failed.
        EXPECT_GT(id, 0) << name;
        EXPECT_EQ(id, engine::Shader::PropertyToID(name)) << name;
    }
    EXPECT_STREQ(ShaderHash::TRANSPARENCY_KEYWORD, "TRANSPARENCY");
    EXPECT_STREQ(ShaderHash::FOG_KEYWORD, "FOG");
}

}  // namespace
