/*
 * Holds the name-to-id table for shader properties, and the global values and keywords. They share
 * one lazily made state object. PropertyToID fills a map for lookup by name and a list for lookup
 * by id, and the two must grow together. The global setters and getters pass ids on to a
 * ShaderProperties, whose rules on kinds therefore apply here too. Keywords live in a sorted list
 * without duplicates, which the lookups rely on.
 */
#include "engine/render/Shader.h"

#include <algorithm>
#include <string>
#include <unordered_map>

namespace engine {
namespace {

// Together with std::equal_to<> in the map, is_transparent lets find take a string_view, so
// looking up a known name builds no std::string.
struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct ShaderState {
    std::unordered_map<std::string, int, StringHash, std::equal_to<>> ids;
    // The placeholder makes the first name's id 1, keeping 0 free to mean no property.
    std::vector<std::string> names{""};  // by id; 0 is never handed out
    ShaderProperties globals;
    std::vector<std::string> keywords;  // sorted
};

ShaderState& S() {
    static auto* state = new ShaderState();  // outlives every static object
    return *state;
}

}  // namespace

int Shader::PropertyToID(std::string_view name) {
    ShaderState& s = S();
    if (const auto it = s.ids.find(name); it != s.ids.end()) return it->second;
    // The id is the index the name is about to take, so it must be read before emplace_back.
    const int id = static_cast<int>(s.names.size());
    s.names.emplace_back(name);
    s.ids.emplace(std::string(name), id);
    return id;
}

std::string Shader::PropertyName(int id) {
    const auto& names = S().names;
    return id > 0 && id < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(id)] : std::string();
}

void Shader::SetGlobalFloat(int id, float value) { S().globals.SetFloat(id, value); }
float Shader::GetGlobalFloat(int id) { return S().globals.GetFloat(id); }
void Shader::SetGlobalVector(int id, Vector4 value) { S().globals.SetVector(id, value); }
Vector4 Shader::GetGlobalVector(int id) { return S().globals.GetVector(id); }
void Shader::SetGlobalColor(int id, Color value) { S().globals.SetColor(id, value); }
Color Shader::GetGlobalColor(int id) { return S().globals.GetColor(id); }
void Shader::SetGlobalTexture(int id, Texture* value) { S().globals.SetTexture(id, value); }
Texture* Shader::GetGlobalTexture(int id) { return S().globals.GetTexture(id); }

void Shader::EnableKeyword(std::string_view keyword) {
    auto& k = S().keywords;
    // The first keyword not less than the given one: either the keyword itself or the place that
    // keeps the order. Enabling B in {A, C} inserts it before C; enabling it again does nothing.
    const auto it = std::lower_bound(k.begin(), k.end(), keyword);
    if (it == k.end() || *it != keyword) k.insert(it, std::string(keyword));
}

void Shader::DisableKeyword(std::string_view keyword) {
    auto& k = S().keywords;
    const auto it = std::lower_bound(k.begin(), k.end(), keyword);
    if (it != k.end() && *it == keyword) k.erase(it);
}

bool Shader::IsKeywordEnabled(std::string_view keyword) {
    const auto& k = S().keywords;
    return std::binary_search(k.begin(), k.end(), keyword);
}

const ShaderProperties& Shader::Globals() { return S().globals; }
const std::vector<std::string>& Shader::GlobalKeywords() { return S().keywords; }

void Shader::ResetGlobals() {
    S().globals.Clear();
    S().keywords.clear();
}

}  // namespace engine
