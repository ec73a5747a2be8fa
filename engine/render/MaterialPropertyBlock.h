/*
 * Wraps a ShaderProperties store in typed setters and getters. A name is turned into an id by
 * Shader::PropertyToID and handed to the overload that takes an id, so both forms reach the same
 * entry. Unlike Material's setters, these advance no version, so a change to a block leaves no
 * trace that a reader could compare.
 */
#pragma once
// Property values that a renderer lays over its materials when drawing, without copying them
// (for the whole renderer or one material index).

#include "engine/math/Color.h"
#include "engine/math/Vector4.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderProperties.h"
#include "engine/render/Texture.h"

#include <string_view>

namespace engine {

class MaterialPropertyBlock {
public:
    void SetFloat(int id, float value) { properties.SetFloat(id, value); }
    void SetFloat(std::string_view name, float value) { SetFloat(Shader::PropertyToID(name), value); }
    float GetFloat(int id) const { return properties.GetFloat(id); }
    float GetFloat(std::string_view name) const { return GetFloat(Shader::PropertyToID(name)); }
    // Shares the float entry of the id, so large integers lose precision: 16777217 is stored as
    // 16777216.
    void SetInt(int id, int value) { SetFloat(id, static_cast<float>(value)); }
    void SetInt(std::string_view name, int value) { SetInt(Shader::PropertyToID(name), value); }
    // Cuts toward zero: a float of 2.9 stored under the id reads as 2, and -2.9 as -2.
    int GetInt(int id) const { return static_cast<int>(GetFloat(id)); }
    void SetColor(int id, Color value) { properties.SetColor(id, value); }
    void SetColor(std::string_view name, Color value) { SetColor(Shader::PropertyToID(name), value); }
    Color GetColor(int id) const { return properties.GetColor(id); }
    Color GetColor(std::string_view name) const { return GetColor(Shader::PropertyToID(name)); }
    void SetVector(int id, Vector4 value) { properties.SetVector(id, value); }
    void SetVector(std::string_view name, Vector4 value) { SetVector(Shader::PropertyToID(name), value); }
    Vector4 GetVector(int id) const { return properties.GetVector(id); }
    void SetTexture(int id, Texture* value) { properties.SetTexture(id, value); }
    void SetTexture(std::string_view name, Texture* value) { SetTexture(Shader::PropertyToID(name), value); }
    Texture* GetTexture(int id) const { return properties.GetTexture(id); }
    bool HasProperty(int id) const { return properties.Has(id); }
    bool HasProperty(std::string_view name) const { return HasProperty(Shader::PropertyToID(name)); }

    void Clear() { properties.Clear(); }
    // Renderer::SetPropertyBlock relies on this to avoid growing its per-material list for a block
    // without values.
    bool IsEmpty() const { return properties.Empty(); }
    const ShaderProperties& Properties() const { return properties; }

private:
    ShaderProperties properties;
};

}  // namespace engine
