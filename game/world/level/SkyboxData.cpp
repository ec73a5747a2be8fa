/*
 * Writes one sky preset into global shader values, which all presets share, so the last one
 * applied wins. Apply fills in the texture and colours before it raises the on/off value, and
 * Remove lowers that value alone, leaving the texture and colours as they were.
 */
#include "world/level/SkyboxData.h"

#include "engine/assets/TypeRegistry.h"

#include "core/assets/AssetManager.h"
#include "engine/render/Shader.h"
#include "foundation/ShaderHash.h"

constexpr auto SkyboxData::Fields() {
    using engine::Field;
    return engine::FieldList(Field("texture", &SkyboxData::texture), Field("overlayStart", &SkyboxData::overlayStart),
                             Field("overlayEnd", &SkyboxData::overlayEnd));
}

void SkyboxData::Apply() const {
    engine::Texture* sky = texture.Get();
    // Without an asset manager or its assets there is no default either, and null is passed on as
    // the texture.
    if (!sky)
        if (const AssetManager* manager = AssetManager::I(); manager && manager->Assets()) sky = manager->Assets()->DefaultTexture();
    engine::Shader::SetGlobalTexture(ShaderHash::SKY_TEXTURE, sky);
    engine::Shader::SetGlobalColor(ShaderHash::SKY_OVERLAY_COLOR_START, overlayStart);
    engine::Shader::SetGlobalColor(ShaderHash::SKY_OVERLAY_COLOR_END, overlayEnd);
    engine::Shader::SetGlobalFloat(ShaderHash::USE_SKYBOX, 1);
}

void SkyboxData::Remove() const { engine::Shader::SetGlobalFloat(ShaderHash::USE_SKYBOX, 0); }

QV_TYPE_FIELDS(SkyboxData)
