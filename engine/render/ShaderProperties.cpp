/*
 * Stores property values in a flat list with at most one entry per id, searched from front to
 * back. Setters go through Slot, which finds or appends the entry, and then overwrite its kind,
 * value and texture together. The TryGet methods check the kind as well as the id, and the plain
 * getters build on them by passing in a default that a miss leaves untouched.
 */
#include "engine/render/ShaderProperties.h"

#include <algorithm>

namespace engine {

const ShaderProperties::Entry* ShaderProperties::Find(int id) const {
    for (const Entry& e : entries)
        if (e.id == id) return &e;
    return nullptr;
}

// The reference is good only until the list next grows or shrinks. A new entry starts as a Float,
// which the calling setter then overwrites.
ShaderProperties::Entry& ShaderProperties::Slot(int id) {
    for (Entry& e : entries)
        if (e.id == id) return e;
    return entries.emplace_back(Entry{id, Kind::Float, {}, {}});
}

void ShaderProperties::SetFloat(int id, float value) {
    Entry& e = Slot(id);
    e.kind = Kind::Float;
    // Setting 2.5 stores (2.5, 0, 0, 0), yet GetVector still returns the zero vector, because the
    // kind is Float.
    e.value = Vector4{value, 0, 0, 0};
    e.texture.Reset();
}

void ShaderProperties::SetVector(int id, Vector4 value) {
    Entry& e = Slot(id);
    e.kind = Kind::Vector;
    e.value = value;
    e.texture.Reset();
}

void ShaderProperties::SetTexture(int id, Texture* value) {
    Entry& e = Slot(id);
    e.kind = Kind::Texture;
    e.value = {};
    e.texture = Ref<Texture>(value);
}

bool ShaderProperties::TryGetFloat(int id, float& out) const {
    const Entry* e = Find(id);
    if (!e || e->kind != Kind::Float) return false;
    out = e->value.x;
    return true;
}

bool ShaderProperties::TryGetVector(int id, Vector4& out) const {
    const Entry* e = Find(id);
    if (!e || e->kind != Kind::Vector) return false;
    out = e->value;
    return true;
}

bool ShaderProperties::TryGetColor(int id, Color& out) const {
    Vector4 v;
    if (!TryGetVector(id, v)) return false;
    out = Color{v.x, v.y, v.z, v.w};
    return true;
}

bool ShaderProperties::TryGetTexture(int id, Texture*& out) const {
    const Entry* e = Find(id);
    if (!e || e->kind != Kind::Texture) return false;
    // True with a null `out` is possible: the entry outlives a texture that has been freed.
    out = e->texture.Get();
    return true;
}

float ShaderProperties::GetFloat(int id) const {
    float v = 0;
    TryGetFloat(id, v);
    return v;
}

Vector4 ShaderProperties::GetVector(int id) const {
    Vector4 v{0, 0, 0, 0};
    TryGetVector(id, v);
    return v;
}

Color ShaderProperties::GetColor(int id) const {
    Color c{0, 0, 0, 0};
    TryGetColor(id, c);
    return c;
}

Texture* ShaderProperties::GetTexture(int id) const {
    Texture* t = nullptr;
    TryGetTexture(id, t);
    return t;
}

bool ShaderProperties::Has(int id, Kind kind) const {
    const Entry* e = Find(id);
    return e && e->kind == kind;
}

void ShaderProperties::Remove(int id) {
    std::erase_if(entries, [id](const Entry& e) { return e.id == id; });
}

}  // namespace engine
