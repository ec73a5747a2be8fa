#include "engine/assets/DocumentReader.h"

#include "engine/assets/FieldReader.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <fmt/format.h>

#include <array>
#include <deque>
#include <charconv>
#include <cmath>
#include <algorithm>

namespace engine {
namespace {

struct PendingComponent {
    Component* component;
    const TypeInfo* type;
    JsonView entry;
    const std::string* path;  // the object's path, for messages
};

struct Builder {
    DocumentContext& context;
    std::vector<PendingComponent> pending;
    std::deque<std::string> paths;  // every object's path (stable addresses for `pending`)

    template <std::size_t N>
    void WarnUnknownKeys(JsonView entry, const std::array<std::string_view, N>& known) {
        for (auto it = entry.begin(); it != entry.end(); ++it)
            if (std::find(known.begin(), known.end(), it.key()) == known.end())
                context.Warning(fmt::format("unknown key '{0}' is ignored", it.key()));
    }

    void SetWhere(const std::string& path) {
        context.where = "object '";
        context.where += path;
        context.where += '\'';
    }

    // The place of an entry before its name is known: "object 'objects[2]'", "object 'Root/children[0]'".
    void SetFallbackWhere(const std::string& parentPath, std::size_t index) {
        std::string& where = context.where;
        where = "object '";
        if (parentPath.empty()) {
            where += "objects[";
        } else {
            where += parentPath;
            where += "/children[";
        }
        char digits[24];
        where.append(digits, std::to_chars(digits, digits + sizeof digits, index).ptr);
        where += "]'";
    }

    bool ReadId(JsonView entry, Object* object) {
        const auto it = entry.find("id");
        if (it == entry.end() || it->is_null()) return true;
        std::int64_t id = 0;
        if (!json_detail::ReadInteger(*it, id)) {
            context.Error(fmt::format("the id {0} is not a whole number; the entry cannot be referred to", it->dump()));
            return false;
        }
        if (!context.AddId(id, object)) {
            context.Error(fmt::format("the id {0} is used twice; this entry cannot be referred to", id));
            return false;
        }
        return true;
    }

    template <class T>
    void ReadKey(JsonView entry, std::string_view key, T& value) {
        const auto it = entry.find(key);
        if (it == entry.end() || it->is_null()) return;
        const std::size_t mark = context.where.size();
        context.where += ", ";
        context.where += key;
        detail::ReadChecked<T>(*it, value, context);
        context.where.resize(mark);
    }

    // Builds one object entry (and its subtree). Returns null when the entry is not an object.
    GameObject* Build(JsonView entry, Transform* parent, bool isRoot, const std::string& parentPath, std::size_t index,
                      bool& active) {
        SetFallbackWhere(parentPath, index);
        if (!entry.is_object()) {
            context.Error("the entry is not a JSON object; it is skipped");
            return nullptr;
        }
        std::string name = "GameObject";
        ReadKey(entry, "name", name);
        const std::string& path = paths.emplace_back(parentPath.empty() ? name : parentPath + "/" + name);
        SetWhere(path);
        WarnUnknownKeys(entry, std::array<std::string_view, 10>{"id", "name", "active", "layer", "tag", "position",
                                                                 "rotation", "scale", "components", "children"});

        GameObject* go;
        if (isRoot) {
            go = GameObject::Create(std::move(name));
            go->SetActive(false);
            if (parent) go->transform()->SetParent(parent, false);
        } else {
            go = GameObject::Create(std::move(name), parent);
        }
        ReadId(entry, go);

        active = true;
        ReadKey(entry, "active", active);
        if (!isRoot && !active) go->SetActive(false);
        int layer = 0;
        ReadKey(entry, "layer", layer);
        if (layer < 0 || layer >= GameObject::LAYER_COUNT)
            context.Error(fmt::format("the layer {0} is outside 0 to 31; layer 0 is kept", layer));
        else
            go->SetLayer(layer);
        ReadKey(entry, "tag", go->tag);
        Vector3 position = Vector3::Zero(), scale = Vector3::One();
        Quaternion rotation = Quaternion::Identity();
        ReadKey(entry, "position", position);
        ReadKey(entry, "rotation", rotation);
        ReadKey(entry, "scale", scale);
        const float length = Quaternion::Dot(rotation, rotation);
        if (!(length > 1e-12f)) {
            context.Error("the rotation has no length; the identity is kept");
            rotation = Quaternion::Identity();
        } else if (std::abs(length - 1) > 1e-5f) {
            rotation = rotation.Normalized();
        }
        go->transform()->SetLocalPositionAndRotation(position, rotation);
        go->transform()->SetLocalScale(scale);

        if (const auto components = entry.find("components"); components != entry.end() && !components->is_null()) {
            if (!components->is_array()) {
                context.Error("'components' is not a list; the object has no components");
            } else {
                std::size_t i = 0;
                for (const JsonView component : *components) BuildComponent(component, go, path, i++);
            }
        }
        if (const auto children = entry.find("children"); children != entry.end() && !children->is_null()) {
            SetWhere(path);
            if (!children->is_array()) {
                context.Error("'children' is not a list; the object has no children");
            } else {
                std::size_t i = 0;
                for (const JsonView child : *children) {
                    bool childActive = true;
                    Build(child, go->transform(), false, path, i++, childActive);
                }
            }
        }
        return go;
    }

    void BuildComponent(JsonView entry, GameObject* go, const std::string& path, std::size_t index) {
        const auto typeKey = entry.is_object() ? entry.find("type") : entry.end();
        if (!entry.is_object() || typeKey == entry.end() || !typeKey->is_string()) {
            context.where = fmt::format("object '{0}', components[{1}]", path, index);
            context.Error(entry.is_object() ? "the component has no \"type\" text; it is skipped"
                                            : "the entry is not a JSON object; it is skipped");
            return;
        }
        const auto typeName = typeKey->get<std::string_view>();
        SetWhere(path);
        context.where += ", ";
        context.where += typeName;
        WarnUnknownKeys(entry, std::array<std::string_view, 4>{"id", "type", "enabled", "fields"});
        if (typeName == "Transform") {
            context.Error("the transform is given by the object's \"position\", \"rotation\" and \"scale\"; the entry is skipped");
            return;
        }
        const TypeInfo* type = TypeRegistry::Find(typeName);
        if (!type || !type->IsComponent()) {
            context.Error(fmt::format("unknown component type '{0}'; the component is skipped", typeName));
            return;
        }
        Component* component = type->addTo(*go);
        if (!component) return;
        ReadId(entry, component);
        pending.push_back({component, type, entry, &path});
    }

    // Second pass: every object and id exists now, so references resolve.
    void ReadFields() {
        for (const PendingComponent& p : pending) {
            SetWhere(*p.path);
            context.where += ", ";
            context.where += p.type->name;
            if (const auto fields = p.entry.find("fields"); fields != p.entry.end() && !fields->is_null())
                p.type->read(*fields, *p.component, context);
            if (const auto enabled = p.entry.find("enabled"); enabled != p.entry.end() && !enabled->is_null()) {
                bool value = true;
                if (!enabled->is_boolean())
                    context.Error(fmt::format("'enabled' is {0}, not true or false; it stays true", enabled->dump()));
                else
                    value = enabled->get<bool>();
                if (auto* behaviour = dynamic_cast<Behaviour*>(p.component))
                    behaviour->SetEnabled(value);
                else if (!value)
                    context.Warning("only behaviours can be disabled; 'enabled' is ignored");
            }
        }
        context.where.clear();
    }
};

}  // namespace

std::string_view DocumentReader::KindName(DocumentKind kind) {
    switch (kind) {
        case DocumentKind::Scene: return "scene";
        case DocumentKind::Prefab: return "prefab";
        case DocumentKind::Data: return "data";
    }
    return "";
}

std::optional<JsonDocument> DocumentReader::Parse(std::string_view text, DocumentKind expected, const std::string& document) {
    std::string error;
    std::optional<JsonDocument> parsed = TryParse(text, expected, document, error);
    if (!parsed) Debug::LogError(error);
    return parsed;
}

std::optional<JsonDocument> DocumentReader::TryParse(std::string_view text, DocumentKind expected, const std::string& document,
                                                     std::string& error) {
    JsonDocument parsed;
    const JsonReadResult result = JsonDocument::ParseObject(text, parsed);
    if (!result) {
        error = fmt::format("{0}: the document cannot be read: {1}", document, result.error);
        return std::nullopt;
    }
    const JsonView root = parsed.Root();
    const auto kind = root.find("kind");
    const std::string_view wanted = KindName(expected);
    if (kind == root.end() || !kind->is_string() || kind->get<std::string_view>() != wanted) {
        error = fmt::format("{0}: the document's \"kind\" is {1}, not \"{2}\"", document,
                            kind == root.end() ? std::string("missing") : kind->dump(), wanted);
        return std::nullopt;
    }
    return parsed;
}

std::vector<BuiltRoot> DocumentReader::BuildObjects(const JsonDocument& parsed, DocumentKind kind, DocumentContext& context,
                                                    Transform* parent) {
    const JsonView document = parsed.Root();
    std::vector<BuiltRoot> roots;
    Builder builder{context, {}, {}};
    for (auto it = document.begin(); it != document.end(); ++it)
        if (it.key() != "kind" && it.key() != "objects") context.Warning(fmt::format("unknown key '{0}' is ignored", it.key()));
    const auto objects = document.find("objects");
    if (objects == document.end() || !objects->is_array()) {
        context.Error("the document has no \"objects\" list; nothing is built");
        return roots;
    }
    std::size_t count = objects->size();
    if (kind == DocumentKind::Prefab && count != 1) {
        context.Error(fmt::format("a prefab has exactly one root object, this one has {0}{1}", count,
                                  count > 1 ? "; only the first is built" : ""));
        count = std::min<std::size_t>(count, 1);
    }
    std::size_t i = 0;
    for (auto it = objects->begin(); i < count; ++it, ++i) {
        bool active = true;
        if (GameObject* go = builder.Build(*it, parent, true, "", i, active)) roots.push_back({go, active});
    }
    builder.ReadFields();
    return roots;
}

std::unique_ptr<DataAsset> DocumentReader::BuildDataAsset(const JsonDocument& parsed, DocumentContext& context) {
    const JsonView document = parsed.Root();
    context.where.clear();
    for (auto it = document.begin(); it != document.end(); ++it)
        if (it.key() != "kind" && it.key() != "type" && it.key() != "name" && it.key() != "fields")
            context.Warning(fmt::format("unknown key '{0}' is ignored", it.key()));
    const auto typeKey = document.find("type");
    if (typeKey == document.end() || !typeKey->is_string()) {
        context.Error("the data document has no \"type\" text; nothing is built");
        return nullptr;
    }
    const auto typeName = typeKey->get<std::string_view>();
    const TypeInfo* type = TypeRegistry::Find(typeName);
    if (!type || type->IsComponent()) {
        context.Error(fmt::format("unknown data asset type '{0}'; nothing is built", typeName));
        return nullptr;
    }
    std::unique_ptr<DataAsset> asset = type->create();
    asset->name = context.Document();
    if (const auto name = document.find("name"); name != document.end() && !name->is_null()) {
        if (name->is_string())
            asset->name = name->get<std::string_view>();
        else
            context.Error(fmt::format("the name {0} is not a text; the document's name is kept", name->dump()));
    }
    if (const auto fields = document.find("fields"); fields != document.end() && !fields->is_null()) {
        context.where = typeName;
        type->read(*fields, *asset, context);
        context.where.clear();
    }
    asset->OnLoaded();
    return asset;
}

}  // namespace engine
