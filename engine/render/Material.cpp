/*
 * Gives a material its named shortcuts for colour and main texture, and manages its shader
 * keywords. The keyword list is kept sorted and free of duplicates, which the binary searches here
 * rely on. Changes to keywords and copied properties raise the version.
 */
#include "engine/render/Material.h"

#include <algorithm>

namespace engine {
namespace {

// Looked up on the first call, then reused.
int ColorId() {
    static const int id = Shader::PropertyToID("_Color");
    return id;
}

int MainTexId() {
    static const int id = Shader::PropertyToID("_MainTex");
    return id;
}

}  // namespace

Material::Material(std::string shader, std::string materialName) : Object(std::move(materialName)), shaderName(std::move(shader)) {}

// Copies the settings into a new object; the version is not taken over.
Material::Material(const Material& source)
    : Object(source.name),
      shaderName(source.shaderName),
      renderQueue(source.renderQueue),
      properties(source.properties),
      keywords(source.keywords) {}

Color Material::color() const { return GetColor(ColorId()); }
void Material::SetColor(Color value) { SetColor(ColorId(), value); }
Texture* Material::MainTexture() const { return GetTexture(MainTexId()); }
void Material::SetMainTexture(Texture* value) { SetTexture(MainTexId(), value); }

// Inserts at the sorted place: B added to A, C gives A, B, C. The version rises even if the
// keyword was already there.
void Material::EnableKeyword(std::string_view keyword) {
    const auto it = std::lower_bound(keywords.begin(), keywords.end(), keyword);
    if (it == keywords.end() || *it != keyword) keywords.insert(it, std::string(keyword));
    ++version;
}

void Material::DisableKeyword(std::string_view keyword) {
    const auto it = std::lower_bound(keywords.begin(), keywords.end(), keyword);
    if (it != keywords.end() && *it == keyword) keywords.erase(it);
    ++version;
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
    return std::binary_search(keywords.begin(), keywords.end(), keyword);
}

void Material::SetShaderKeywords(std::vector<std::string> value) {
    std::sort(value.begin(), value.end());
    // Unique removes only neighbouring duplicates, so sorting comes first: B, A, B becomes A, B,
    // B, then A, B.
    value.erase(std::unique(value.begin(), value.end()), value.end());
    keywords = std::move(value);
    ++version;
}

// Shader name and render queue stay as they are. Copying from itself leaves the version alone.
void Material::CopyPropertiesFromMaterial(const Material& other) {
    if (&other == this) return;
    properties = other.properties;
    keywords = other.keywords;
    ++version;
}

}  // namespace engine
