#pragma once
// A material: the name of the shader that draws it, its property values (by name or id,
// Shader::PropertyToID) and its enabled shader keywords. Materials are engine objects (assets):
// renderers refer to them by weak handles, and a renderer's material() makes a private copy of its
// shared one. Textures are held by weak handles as well.
//
// Getters of a property the material does not hold answer 0 / clear black / the zero vector /
// null; HasProperty tells whether the material holds a value for it.

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector4.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderProperties.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Material : public Object {
public:
    std::string shaderName;
    int renderQueue = -1;  // -1: the shader's own

    explicit Material(std::string shader = "Standard", std::string materialName = {});
    // A copy of the shader, values, keywords, render queue and name.
    Material(const Material& source);
    Material& operator=(const Material&) = delete;

    void SetFloat(int id, float value) { properties.SetFloat(id, value); ++version; }
    void SetFloat(std::string_view name, float value) { SetFloat(Shader::PropertyToID(name), value); }
    float GetFloat(int id) const { return properties.GetFloat(id); }
    float GetFloat(std::string_view name) const { return GetFloat(Shader::PropertyToID(name)); }
    void SetInt(int id, int value) { SetFloat(id, static_cast<float>(value)); }
    void SetInt(std::string_view name, int value) { SetInt(Shader::PropertyToID(name), value); }
    int GetInt(int id) const { return static_cast<int>(GetFloat(id)); }
    int GetInt(std::string_view name) const { return GetInt(Shader::PropertyToID(name)); }
    void SetColor(int id, Color value) { properties.SetColor(id, value); ++version; }
    void SetColor(std::string_view name, Color value) { SetColor(Shader::PropertyToID(name), value); }
    Color GetColor(int id) const { return properties.GetColor(id); }
    Color GetColor(std::string_view name) const { return GetColor(Shader::PropertyToID(name)); }
    void SetVector(int id, Vector4 value) { properties.SetVector(id, value); ++version; }
    void SetVector(std::string_view name, Vector4 value) { SetVector(Shader::PropertyToID(name), value); }
    Vector4 GetVector(int id) const { return properties.GetVector(id); }
    Vector4 GetVector(std::string_view name) const { return GetVector(Shader::PropertyToID(name)); }
    void SetTexture(int id, Texture* value) { properties.SetTexture(id, value); ++version; }
    void SetTexture(std::string_view name, Texture* value) { SetTexture(Shader::PropertyToID(name), value); }
    Texture* GetTexture(int id) const { return properties.GetTexture(id); }
    Texture* GetTexture(std::string_view name) const { return GetTexture(Shader::PropertyToID(name)); }
    bool HasProperty(int id) const { return properties.Has(id); }
    bool HasProperty(std::string_view name) const { return HasProperty(Shader::PropertyToID(name)); }

    // "_Color" and "_MainTex".
    Color color() const;
    void SetColor(Color value);
    Texture* MainTexture() const;
    void SetMainTexture(Texture* value);

    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;
    // Sorted.
    const std::vector<std::string>& ShaderKeywords() const { return keywords; }
    void SetShaderKeywords(std::vector<std::string> value);

    // Takes the other material's values and keywords (its shader and name stay).
    void CopyPropertiesFromMaterial(const Material& other);

    const ShaderProperties& Properties() const { return properties; }

    // Moves on with every change of a value, a keyword or the shader, so that the drawing code
    // knows when to look again.
    std::uint32_t Version() const { return version; }
    void SetShader(std::string name) {
        shaderName = std::move(name);
        ++version;
    }

private:
    std::uint32_t version = 0;
    ShaderProperties properties;
    std::vector<std::string> keywords;
};

}  // namespace engine
