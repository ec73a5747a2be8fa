#pragma once
// A reference from authored data to an asset the catalogue does not own (a template object,
// sprite, texture): the asset's address, typed by what it refers to. It is resolved by the asset
// layer; until then it only says which asset is meant. Read and written as the address text.

#include "engine/io/JsonCodec.h"

#include <string>

template <class T>
struct AssetReference {
    std::string address;  // empty: no asset

    bool IsSet() const { return !address.empty(); }
    friend bool operator==(const AssetReference& a, const AssetReference& b) { return a.address == b.address; }
};

template <class T>
struct engine::JsonCodec<AssetReference<T>> {
    static void Write(JsonWriter& out, const AssetReference<T>& value) { out.String(value.address); }
    static bool Read(const Json& in, AssetReference<T>& value, JsonContext* context) {
        return JsonCodec<std::string>::Read(in, value.address, context);
    }
};

namespace engine {
class Sprite;   // an image shown by the interface
class Texture;  // an image used by materials
}  // namespace engine
