#pragma once
// Shader property values by property id (Shader::PropertyToID): floats (ints are kept as
// floats), vectors (colours are kept as vectors, so either getter reads either), and textures
// (held by weak handles: a freed texture reads as null). Used by materials, property blocks and
// the global values. A value of one kind replaces a value of another kind under the same id.

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector4.h"
#include "engine/render/Texture.h"

#include <vector>

namespace engine {

class ShaderProperties {
public:
    enum class Kind { Float, Vector, Texture };
    struct Entry {
        int id = 0;
        Kind kind = Kind::Float;
        Vector4 value;  // x holds a float
        Ref<Texture> texture;
    };

    void SetFloat(int id, float value);
    void SetVector(int id, Vector4 value);
    void SetColor(int id, Color value) { SetVector(id, Vector4{value.r, value.g, value.b, value.a}); }
    void SetTexture(int id, Texture* value);

    // False, leaving `out` alone, when the id holds no value of that kind.
    bool TryGetFloat(int id, float& out) const;
    bool TryGetVector(int id, Vector4& out) const;
    bool TryGetColor(int id, Color& out) const;
    bool TryGetTexture(int id, Texture*& out) const;

    // The value, or 0 / the zero vector / clear black / null.
    float GetFloat(int id) const;
    Vector4 GetVector(int id) const;
    Color GetColor(int id) const;
    Texture* GetTexture(int id) const;

    bool Has(int id) const { return Find(id) != nullptr; }
    bool Has(int id, Kind kind) const;
    void Remove(int id);
    void Clear() { entries.clear(); }
    bool Empty() const { return entries.empty(); }
    const std::vector<Entry>& Entries() const { return entries; }

private:
    const Entry* Find(int id) const;
    Entry& Slot(int id);

    std::vector<Entry> entries;
};

}  // namespace engine
