/*
 * Turns live objects into JSON text in two passes over the same hierarchy: AssignIds numbers what
 * will be written, then WriteObject writes it, so a reference to something that comes later
 * already has its id. Both passes choose components through FirstWritten and TypeRegistry::Of and
 * have to agree, since the second reads ids without checking that they exist. The text is built
 * compactly, and Finish lays it out again when asked. Data assets take a shorter path that assigns
 * no ids.
 */
#include "engine/assets/DocumentWriter.h"

#include "engine/assets/AssetCatalogue.h"
#include "engine/assets/DataAsset.h"
#include "engine/assets/DocumentContext.h"
#include "engine/assets/TypeName.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

#include <nlohmann/json.hpp>

namespace engine {
namespace {

// The first component written: the transform when it is of a registered kind (a RectTransform),
// else the one after it. A plain transform is given by the object's own keys.
int FirstWritten(const GameObject* go) { return TypeRegistry::Of(*go->transform()) ? 0 : 1; }

// Numbers an object, then its registered components, then its children, the order in which
// WriteObject visits them. A root with two registered components gets 1, they get 2 and 3, and its
// first child gets 4.
void AssignIds(const GameObject* go, DocumentContext& context) {
    context.AssignId(go);
    for (int i = FirstWritten(go); i < go->ComponentCount(); ++i) {
        const Component* c = go->GetComponentAtIndex(i);
        // The same test as in WriteObject. A component skipped here has no id, and that function
        // dereferences IdOf(c) directly.
        if (TypeRegistry::Of(*c)) context.AssignId(c);
    }
    const Transform* t = go->transform();
    for (int i = 0; i < t->ChildCount(); ++i) AssignIds(t->GetChild(i)->gameObject(), context);
}

template <class T>
void WriteKey(JsonWriter& out, std::string_view key, const T& value) {
    out.Key(key);
    JsonCodec<T>::Write(out, value);
}

void WriteObject(JsonWriter& out, const GameObject* go, DocumentContext& context) {
    out.BeginObject();
    WriteKey(out, "id", *context.IdOf(go));
    WriteKey(out, "name", go->name);
    WriteKey(out, "active", go->ActiveSelf());
    WriteKey(out, "layer", go->Layer());
    WriteKey(out, "tag", go->tag);
    const Transform* t = go->transform();
    WriteKey(out, "position", t->LocalPosition());
    WriteKey(out, "rotation", t->LocalRotation());
    WriteKey(out, "scale", t->LocalScale());
    out.Key("components");
    out.BeginArray();
    for (int i = FirstWritten(go); i < go->ComponentCount(); ++i) {
        const Component* c = go->GetComponentAtIndex(i);
        const TypeInfo* type = TypeRegistry::Of(*c);
        if (!type) {
            context.Warning(fmt::format("the component type '{0}' on '{1}' is not registered; it is left out",
                                        TypeName(typeid(*c)), go->name));
            // Leaves before BeginObject, so the list holds no empty entry for it.
            continue;
        }
        out.BeginObject();
        WriteKey(out, "id", *context.IdOf(c));
        WriteKey(out, "type", type->name);
        // Components that are not Behaviours have no enabled flag, and the key is absent for them.
        if (const auto* behaviour = dynamic_cast<const Behaviour*>(c)) WriteKey(out, "enabled", behaviour->Enabled());
        out.Key("fields");
        type->write(out, *c);
        out.EndObject();
    }
    out.EndArray();
    out.Key("children");
    out.BeginArray();
    for (int i = 0; i < t->ChildCount(); ++i) WriteObject(out, t->GetChild(i)->gameObject(), context);
    out.EndArray();
    out.EndObject();
}

// Parsing into ordered_json keeps the keys in the order written; the plain json type would sort
// them by name. The compact form is returned untouched, without the final line break.
std::string Finish(std::string compact, bool pretty) {
    if (!pretty) return compact;
    return nlohmann::ordered_json::parse(compact).dump(2) + "\n";
}

std::string WriteObjects(std::string_view kind, const std::vector<const GameObject*>& roots, bool pretty) {
    DocumentContext context("document being written");
    context.addressOf = [](const Object* object) { return AssetCatalogue::AddressOf(object); };
    // Ids are given to every root before any is written, so the first root can refer to objects
    // under the last.
    for (const GameObject* go : roots) AssignIds(go, context);
    std::string text;
    JsonWriter out(text, &context);
    out.BeginObject();
    out.Key("kind");
    out.String(kind);
    out.Key("objects");
    out.BeginArray();
    for (const GameObject* go : roots) WriteObject(out, go, context);
    out.EndArray();
    out.EndObject();
    return Finish(std::move(text), pretty);
}

}  // namespace

std::string DocumentWriter::WritePrefab(const GameObject& root, bool pretty) { return WriteObjects("prefab", {&root}, pretty); }

std::string DocumentWriter::WriteScene(const std::vector<GameObject*>& roots, bool pretty) {
    // A vector of GameObject* does not convert to one of const GameObject*, so the pointers are
    // copied.
    return WriteObjects("scene", std::vector<const GameObject*>(roots.begin(), roots.end()), pretty);
}

std::string DocumentWriter::WriteScene(const Scene& scene, bool pretty) { return WriteScene(scene.GetRootGameObjects(), pretty); }

// No ids are assigned here, so a reference among the fields has only the catalogue address to be
// written by.
std::string DocumentWriter::WriteDataAsset(const DataAsset& asset, bool pretty) {
    DocumentContext context("document being written");
    context.addressOf = [](const Object* object) { return AssetCatalogue::AddressOf(object); };
    const TypeInfo* type = TypeRegistry::Of(asset);
    std::string text;
    JsonWriter out(text, &context);
    out.BeginObject();
    out.Key("kind");
    out.String("data");
    // An unregistered type still gives a well-formed document, with kind and name but neither type
    // nor fields.
    if (!type) {
        context.Warning(fmt::format("the data asset type '{0}' is not registered; no fields are written", TypeName(typeid(asset))));
    } else {
        out.Key("type");
        out.String(type->name);
    }
    out.Key("name");
    out.String(asset.name);
    if (type) {
        out.Key("fields");
        type->write(out, asset);
    }
    out.EndObject();
    return Finish(std::move(text), pretty);
}

}  // namespace engine
