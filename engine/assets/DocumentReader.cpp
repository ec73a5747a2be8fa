#include "engine/assets/DocumentReader.h"

#include "engine/assets/FieldReader.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/io/JsonRecord.h"

#include <fmt/format.h>

#include <array>
#include <cmath>
#include <algorithm>

namespace engine {
namespace {

struct PendingComponent {
    Component* component;
    const TypeInfo* type;
    const Json* entry;
    std::string where;
};

struct Builder {
    DocumentContext& context;
    std::vector<PendingComponent> pending;

    template <std::size_t N>
    void WarnUnknownKeys(const Json& entry, const std::array<std::string_view, N>& known) {
        for (auto it = entry.begin(); it != entry.end(); ++it)
            if (std::find(known.begin(), known.end(), it.key()) == known.end())
                context.Warning(fmt::format("unknown key '{0}' is ignored", it.key()));
    }

    void SetWhere(const std::string& path) {
        context.where = "object '";
        context.where += path;
        context.where += '\'';
    }

    bool ReadId(const Json& entry, Object* object) {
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
    void ReadKey(const Json& entry, std::string_view key, T& value) {
        const auto it = entry.find(key);
        if (it == entry.end() || it->is_null()) return;
        const std::size_t mark = context.where.size();
        context.where += ", ";
        context.where += key;
        detail::ReadChecked<T>(*it, value, context);
        context.where.resize(mark);
    }

    // Builds one object entry (and its subtree). Returns null when the entry is not an object.
    GameObject* Build(const Json& entry, Transform* parent, bool isRoot, const std::string& parentPath, std::size_t index,
                      bool& active) {
        const std::string fallback = parentPath.empty() ? fmt::format("objects[{0}]", index)
                                                        : fmt::format("{0}/children[{1}]", parentPath, index);
        context.where = fmt::format("object '{0}'", fallback);
        if (!entry.is_object()) {
            context.Error("the entry is not a JSON object; it is skipped");
            return nullptr;
        }
        std::string name = "GameObject";
        ReadKey(entry, "name", name);
        const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        SetWhere(path);
        WarnUnknownKeys(entry, std::array<std::string_view, 10>{"id", "name", "active", "layer", "tag", "position",
                                                                 "rotation", "scale", "components", "children"});

        GameObject* go;
        if (isRoot) {
            go = GameObject::Create(name);
            go->SetActive(false);
            if (parent) go->transform()->SetParent(parent, false);
        } else {
            go = GameObject::Create(name, parent);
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
                for (std::size_t i = 0; i < components->size(); ++i) BuildComponent((*components)[i], go, path, i);
            }
        }
        if (const auto children = entry.find("children"); children != entry.end() && !children->is_null()) {
            SetWhere(path);
            if (!children->is_array()) {
                context.Error("'children' is not a list; the object has no children");
            } else {
                for (std::size_t i = 0; i < children->size(); ++i) {
                    bool childActive = true;
                    Build((*children)[i], go->transform(), false, path, i, childActive);
                }
            }
        }
        return go;
    }

    void BuildComponent(const Json& entry, GameObject* go, const std::string& path, std::size_t index) {
        context.where = fmt::format("object '{0}', components[{1}]", path, index);
        if (!entry.is_object()) {
            context.Error("the entry is not a JSON object; it is skipped");
            return;
        }
        const auto typeKey = entry.find("type");
        if (typeKey == entry.end() || !typeKey->is_string()) {
            context.Error("the component has no \"type\" text; it is skipped");
            return;
        }
        const auto& typeName = typeKey->get_ref<const Json::string_t&>();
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
        pending.push_back({component, type, &entry, context.where});
    }

    // Second pass: every object and id exists now, so references resolve.
    void ReadFields() {
        for (const PendingComponent& p : pending) {
            context.where = p.where;
            if (const auto fields = p.entry->find("fields"); fields != p.entry->end() && !fields->is_null())
                p.type->read(*fields, *p.component, context);
            if (const auto enabled = p.entry->find("enabled"); enabled != p.entry->end() && !enabled->is_null()) {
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

std::optional<Json> DocumentReader::Parse(std::string_view text, DocumentKind expected, const std::string& document) {
    Json parsed;
    const JsonReadResult result = ParseJsonObject(text, parsed);
    if (!result) {
        Debug::LogErrorFormat("{0}: the document cannot be read: {1}", document, result.error);
        return std::nullopt;
    }
    const auto kind = parsed.find("kind");
    const std::string_view wanted = KindName(expected);
    if (kind == parsed.end() || !kind->is_string() || kind->get_ref<const Json::string_t&>() != wanted) {
        Debug::LogErrorFormat("{0}: the document's \"kind\" is {1}, not \"{2}\"", document,
                              kind == parsed.end() ? std::string("missing") : kind->dump(), wanted);
        return std::nullopt;
    }
    return parsed;
}

std::vector<BuiltRoot> DocumentReader::BuildObjects(const Json& document, DocumentKind kind, DocumentContext& context,
                                                    Transform* parent) {
    std::vector<BuiltRoot> roots;
    Builder builder{context, {}};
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
    for (std::size_t i = 0; i < count; ++i) {
        bool active = true;
        if (GameObject* go = builder.Build((*objects)[i], parent, true, "", i, active)) roots.push_back({go, active});
    }
    builder.ReadFields();
    return roots;
}

std::unique_ptr<DataAsset> DocumentReader::BuildDataAsset(const Json& document, DocumentContext& context) {
    context.where.clear();
    for (auto it = document.begin(); it != document.end(); ++it)
        if (it.key() != "kind" && it.key() != "type" && it.key() != "name" && it.key() != "fields")
            context.Warning(fmt::format("unknown key '{0}' is ignored", it.key()));
    const auto typeKey = document.find("type");
    if (typeKey == document.end() || !typeKey->is_string()) {
        context.Error("the data document has no \"type\" text; nothing is built");
        return nullptr;
    }
    const auto& typeName = typeKey->get_ref<const Json::string_t&>();
    const TypeInfo* type = TypeRegistry::Find(typeName);
    if (!type || type->IsComponent()) {
        context.Error(fmt::format("unknown data asset type '{0}'; nothing is built", typeName));
        return nullptr;
    }
    std::unique_ptr<DataAsset> asset = type->create();
    asset->name = context.Document();
    if (const auto name = document.find("name"); name != document.end() && !name->is_null()) {
        if (name->is_string())
            asset->name = name->get<std::string>();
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
