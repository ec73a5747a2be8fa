#pragma once
// The closed list of addresses of the asset catalogue, read from "manifest.json" at the root of
// the content folder:
//
//   {"assets": {
//       "GameScene":  {"type": "scene",  "path": "scenes/GameScene.json"},
//       "CrateLevel": {"type": "prefab", "path": "prefabs/CrateLevel.json"},
//       "AxeData":    {"type": "data",   "path": "data/AxeData.json"},
//       "AxeIcon":    {"type": "sprite", "path": "sprites/axe.png", "pivot": {"x": 0.5, "y": 0}, "pixelsPerUnit": 100},
//                     (a sprite may give "border": {"x": L, "y": B, "z": R, "w": T} in pixels for slicing)
//       "Grass":      {"type": "texture", "path": "textures/grass.png"},
//       "Hit":        {"type": "audio",  "path": "sounds/hit.wav"},          (WAV or OGG Vorbis)
//       "WoodOverlay":{"type": "spritesheet", "path": "icons/WoodOverlay.png"},
//       "Main":       {"type": "font",   "path": "fonts/main.ttf"},
//       "Pawn":       {"type": "model",  "path": "models/pawn.glb"}}}
//
// An address is only ever looked up in this list; it never becomes a path. Paths are relative
// to the content folder, with '/' between names, and may not be absolute, empty, hold a
// backslash, a colon, an empty name, "." or ".."; an entry with such a path, an unknown type or
// a malformed shape is logged and left out (the rest of the manifest stands).
//
// A feature keeps its own part of the list beside its content: every direct subfolder of the
// content folder may hold a "manifest.json" of the same shape, whose paths are relative to that
// subfolder. Parts are read in name order after the root manifest; an address that is already
// listed keeps its first entry (logged).
//
// The catalogue may read several content folders (AssetCatalogue::SetContentRoots): the
// hand-written one first, then folders the content tools write during the build, each with its
// own manifest and parts. An entry remembers the folder it came from; its path is relative to it.

#include "engine/io/JsonCodec.h"

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class AssetKind { Scene, Prefab, Data, Texture, Sprite, Audio, Font, Model, SpriteSheet };

struct ManifestEntry {
    AssetKind kind = AssetKind::Data;
    std::string path;  // relative to the content folder, checked
    int root = 0;      // which content folder (index into the catalogue's roots)
    Json settings;     // the entry's other keys (sprite pivot and pixels per unit)
};

class AssetManifest {
public:
    static constexpr std::string_view FILE_NAME = "manifest.json";

    // Reads a manifest text; `source` names it in messages. Invalid text gives an empty manifest.
    static AssetManifest Parse(std::string_view text, const std::string& source);

    // Adds the entries of a part read from the subfolder `folder` (their paths gain "folder/"; an
    // empty folder adds nothing) of the content folder `root`.
    void MergePart(AssetManifest&& part, std::string_view folder, const std::string& source, int root = 0);

    const ManifestEntry* Find(std::string_view address) const;
    std::size_t Count() const { return entries.size(); }
    const std::map<std::string, ManifestEntry, std::less<>>& Entries() const { return entries; }

    // Whether the path is a safe relative content path (see above).
    static bool IsSafePath(std::string_view path);
    static std::optional<AssetKind> ParseKind(std::string_view text);
    static std::string_view KindName(AssetKind kind);

private:
    std::map<std::string, ManifestEntry, std::less<>> entries;
};

}  // namespace engine
