#pragma once
// Shader property ids and the global shader values that every material sees (the sky, the fog
// distances, the camera's angles). A property id is handed out per name at its first use and
// stays the same for the rest of the run; ids are positive.

#include "engine/math/Color.h"
#include "engine/math/Vector4.h"
#include "engine/render/ShaderProperties.h"
#include "engine/render/Texture.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Shader {
public:
    static int PropertyToID(std::string_view name);
    // The name of an id handed out by PropertyToID (empty for any other).
    static std::string PropertyName(int id);

    static void SetGlobalFloat(int id, float value);
    static void SetGlobalFloat(std::string_view name, float value) { SetGlobalFloat(PropertyToID(name), value); }
    static float GetGlobalFloat(int id);
    static float GetGlobalFloat(std::string_view name) { return GetGlobalFloat(PropertyToID(name)); }
    static void SetGlobalInt(int id, int value) { SetGlobalFloat(id, static_cast<float>(value)); }
    static void SetGlobalInt(std::string_view name, int value) { SetGlobalInt(PropertyToID(name), value); }
    static int GetGlobalInt(int id) { return static_cast<int>(GetGlobalFloat(id)); }
    static int GetGlobalInt(std::string_view name) { return GetGlobalInt(PropertyToID(name)); }
    static void SetGlobalVector(int id, Vector4 value);
    static void SetGlobalVector(std::string_view name, Vector4 value) { SetGlobalVector(PropertyToID(name), value); }
    static Vector4 GetGlobalVector(int id);
    static Vector4 GetGlobalVector(std::string_view name) { return GetGlobalVector(PropertyToID(name)); }
    static void SetGlobalColor(int id, Color value);
    static void SetGlobalColor(std::string_view name, Color value) { SetGlobalColor(PropertyToID(name), value); }
    static Color GetGlobalColor(int id);
    static Color GetGlobalColor(std::string_view name) { return GetGlobalColor(PropertyToID(name)); }
    // Held by a weak handle: a freed texture reads as null.
    static void SetGlobalTexture(int id, Texture* value);
    static void SetGlobalTexture(std::string_view name, Texture* value) { SetGlobalTexture(PropertyToID(name), value); }
    static Texture* GetGlobalTexture(int id);
    static Texture* GetGlobalTexture(std::string_view name) { return GetGlobalTexture(PropertyToID(name)); }

    static void EnableKeyword(std::string_view keyword);
    static void DisableKeyword(std::string_view keyword);
    static bool IsKeywordEnabled(std::string_view keyword);

    static const ShaderProperties& Globals();
    static const std::vector<std::string>& GlobalKeywords();
    // Clears the global values and keywords (ids stay).
    static void ResetGlobals();
};

}  // namespace engine
