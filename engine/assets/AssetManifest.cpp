/*
 * Turns manifest text into a map from address to checked entry and folds further manifests into
 * it. Parse drops a bad entry with a logged reason and goes on with the next, so what it puts in
 * the map has a known kind and a path that passed IsSafePath. MergePart then moves a parsed part's
 * entries across; the first entry for an address stays, so the order of the calls decides which
 * duplicate wins.
 */
#include "engine/assets/AssetManifest.h"

#include "engine/core/Debug.h"
#include "engine/io/JsonRecord.h"

#include <array>
#include <utility>

namespace engine {
namespace {

// ParseKind and KindName both search this one table. A new AssetKind needs a row here and a larger
// array size; without the row its text is refused and its name comes back empty.
constexpr std::array<std::pair<AssetKind, std::string_view>, 9> KINDS{{
    {AssetKind::Scene, "scene"},
    {AssetKind::Prefab, "prefab"},
    {AssetKind::Data, "data"},
    {AssetKind::Texture, "texture"},
    {AssetKind::Sprite, "sprite"},
    {AssetKind::Audio, "audio"},
    {AssetKind::Font, "font"},
    {AssetKind::Model, "model"},
    {AssetKind::SpriteSheet, "spritesheet"},
}};

}  // namespace

std::optional<AssetKind> AssetManifest::ParseKind(std::string_view text) {
    for (const auto& [kind, name] : KINDS)
        if (name == text) return kind;
    return std::nullopt;
}

std::string_view AssetManifest::KindName(AssetKind kind) {
    for (const auto& [k, name] : KINDS)
        if (k == kind) return name;
    return "";
}

bool AssetManifest::IsSafePath(std::string_view path) {
    if (path.empty() || path.front() == '/') return false;
    for (const char c : path)
        if (c == '\\' || c == ':' || c == '\0') return false;
    std::size_t start = 0;
    // The bound is <= so that a trailing slash still yields a last part: "a/" has size 2, so the
    // second round starts at 2, finds an empty part and refuses the path. "a/b" ends normally with
    // start at 4.
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

AssetManifest AssetManifest::Parse(std::string_view text, const std::string& source) {
    AssetManifest manifest;
    Json root;
    if (const JsonReadResult result = ParseJsonObject(text, root); !result) {
        Debug::LogErrorFormat("{0}: the asset manifest cannot be read: {1}", source, result.error);
        return manifest;
    }
    const auto assets = root.find("assets");
    if (assets == root.end() || !assets->is_object()) {
        Debug::LogErrorFormat("{0}: the asset manifest has no \"assets\" object", source);
        return manifest;
    }
    for (auto it = assets->begin(); it != assets->end(); ++it) {
        const std::string& address = it.key();
        const Json& entry = it.value();
        auto refuse = [&](std::string_view why) {
            Debug::LogErrorFormat("{0}: the address '{1}' is left out: {2}", source, address, why);
        };
        if (address.empty()) {
            refuse("an address cannot be empty");
            continue;
        }
        if (!entry.is_object()) {
            refuse("its entry is not a JSON object");
            continue;
        }
        const auto type = entry.find("type");
        const auto path = entry.find("path");
        if (type == entry.end() || !type->is_string()) {
            refuse("it has no \"type\" text");
            continue;
        }
        const std::optional<AssetKind> kind = ParseKind(type->get_ref<const Json::string_t&>());
        if (!kind) {
            refuse("its type " + type->dump() + " is unknown");
            continue;
        }
        if (path == entry.end() || !path->is_string()) {
            refuse("it has no \"path\" text");
            continue;
        }
        const auto& pathText = path->get_ref<const Json::string_t&>();
        if (!IsSafePath(pathText)) {
            refuse("its path '" + pathText + "' is not a relative path inside the content folder");
            continue;
        }
        // The root index stays 0 here; MergePart sets the real one.
        ManifestEntry result;
        result.kind = *kind;
        result.path = pathText;
        // Made an object at once, so an entry with no further keys holds an empty object instead
        // of null.
        result.settings = Json::object();
        for (auto key = entry.begin(); key != entry.end(); ++key)
            if (key.key() != "type" && key.key() != "path") result.settings[key.key()] = key.value();
        manifest.entries.emplace(address, std::move(result));
    }
    return manifest;
}

void AssetManifest::MergePart(AssetManifest&& part, std::string_view folder, const std::string& source, int root) {
    for (auto& [address, entry] : part.entries) {
        if (entries.count(address) > 0) {
            Debug::LogErrorFormat("{0}: the address '{1}' is listed already; its first entry stands", source, address);
            continue;
        }
        // The path was checked relative to its own subfolder, so the prefix comes afterwards:
        // "hud/a.png" from folder "ui" becomes "ui/hud/a.png".
        if (!folder.empty()) entry.path = std::string(folder) + "/" + entry.path;
        entry.root = root;
        entries.emplace(address, std::move(entry));
    }
}

// The pointer leads into the map itself. Adding entries leaves it valid, but it dies with the
// manifest or when the map is replaced.
const ManifestEntry* AssetManifest::Find(std::string_view address) const {
    const auto it = entries.find(address);
    return it == entries.end() ? nullptr : &it->second;
}

}  // namespace engine
