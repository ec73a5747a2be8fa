#pragma once
// References as document fields: `Ref<T>` to a game object, a transform, a component (also by an
// interface it implements) or an asset (data asset, prefab, sprite, ...).
//
//     null                        no reference
//     {"id": 12}                  the object or component with id 12 of the same document
//     {"address": "AxeData"}      the asset at that address of the catalogue
//     {"address": "Planet1GroundModel", "node": "Tile7"}
//                                 the object of that name in a model's or prefab's template (the
//                                 first found, depth first); a mesh or material field takes the
//                                 object's mesh (its MeshFilter's) or material (its renderer's first)
//
// A reference to a game object's id may fill a component field: it takes the object's first
// component of the field's type (its transform for a Transform field); a component's id may fill
// a game-object field with the component's object. A prefab's address gives its root object
// (or the root's component of the field's type).
//
// Reading needs a DocumentContext. A reference that names an id not in the document, an address
// that does not load, or an object of the wrong type is reported through the context (naming the
// document and the field) and leaves the field as it was. Writing gives objects of the document
// their ids and assets their addresses; anything else is written as null with a warning.

#include "engine/assets/DocumentContext.h"
#include "engine/assets/TypeName.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/io/JsonCodec.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"

#include <fmt/format.h>

#include <cstdint>
#include <type_traits>

namespace engine {

namespace detail {

template <class T>
const Object* AsObject(const T* p) {
    if constexpr (std::is_base_of_v<Object, T>)
        return p;
    else
        return dynamic_cast<const Object*>(p);
}

// The object of that name at or below the root, depth first; null when none.
inline GameObject* FindNode(GameObject* root, std::string_view name) {
    if (!root) return nullptr;
    if (root->name == name) return root;
    Transform* t = root->transform();
    for (int i = 0; i < t->ChildCount(); ++i)
        if (GameObject* found = FindNode(t->GetChild(i)->gameObject(), name)) return found;
    return nullptr;
}

// The object seen as a T: itself, a game object's component, or a component's game object (and
// for a mesh or material, a game object's drawn mesh or first material).
template <class T>
T* ConvertObject(Object* object) {
    if (!object) return nullptr;
    if (T* direct = dynamic_cast<T*>(object)) return direct;
    if constexpr (std::is_same_v<T, Mesh>) {
        if (auto* go = dynamic_cast<GameObject*>(object))
            if (auto* filter = go->GetComponent<MeshFilter>()) return filter->SharedMesh();
        return nullptr;
    }
    if constexpr (std::is_same_v<T, Material>) {
        if (auto* go = dynamic_cast<GameObject*>(object))
            if (auto* renderer = go->GetComponent<Renderer>()) return renderer->SharedMaterial();
        return nullptr;
    }
    if constexpr (std::is_same_v<T, GameObject>) {
        if (auto* c = dynamic_cast<Component*>(object)) return c->gameObject();
    } else if constexpr (std::is_base_of_v<Component, T> || !std::is_base_of_v<Object, T>) {
        GameObject* go = dynamic_cast<GameObject*>(object);
        if (!go)
            if (auto* c = dynamic_cast<Component*>(object)) go = c->gameObject();
        if (go) return go->GetComponent<T>();
    }
    return nullptr;
}

}  // namespace detail

template <class T>
struct JsonCodec<Ref<T>> {
    static void Write(JsonWriter& out, const Ref<T>& ref) {
        const Object* object = detail::AsObject<T>(ref.Get());
        auto* context = dynamic_cast<DocumentContext*>(out.Context());
        if (object && context) {
            // A transform is referred to by its object's id.
            if (const auto* transform = dynamic_cast<const Transform*>(object)) object = transform->gameObject();
            if (const auto id = context->IdOf(object)) {
                out.BeginObject();
                out.Key("id");
                out.Int(*id);
                out.EndObject();
                return;
            }
            if (const std::string address = context->AddressOf(object); !address.empty()) {
                out.BeginObject();
                out.Key("address");
                out.String(address);
                out.EndObject();
                return;
            }
            context->Warning(fmt::format("the reference to '{0}' points outside the document and at no asset; written as null",
                                         object->name));
        }
        out.Null();
    }

    template <class J>
    static bool Read(const J& in, Ref<T>& ref, JsonContext* rawContext) {
        if (in.is_null()) {
            ref = nullptr;
            return true;
        }
        auto* context = dynamic_cast<DocumentContext*>(rawContext);
        if (!in.is_object() || !context) return false;
        const auto address = in.find("address");
        const auto id = in.find("id");
        Object* target = nullptr;
        if (address != in.end()) {
            if (!address->is_string()) return false;
            const auto text = address->template get<std::string_view>();
            target = context->ResolveAddress(text);
            if (!target) {
                context->Error(fmt::format("the address '{0}' does not load; the reference is left as it was", text));
                return true;
            }
        } else if (id != in.end()) {
            std::int64_t number = 0;
            if (!json_detail::ReadInteger(*id, number)) return false;
            target = context->ResolveId(number);
            if (!target) {
                context->Error(fmt::format("no object or component has the id {0} in this document; the reference is left as it was",
                                           number));
                return true;
            }
        } else {
            return false;
        }
        if (const auto node = in.find("node"); node != in.end()) {
            if (!node->is_string()) return false;
            const auto name = node->template get<std::string_view>();
            auto* root = dynamic_cast<GameObject*>(target);
            target = detail::FindNode(root, name);
            if (!target) {
                context->Error(fmt::format("'{0}' has no part named '{1}'; the reference is left as it was",
                                           address != in.end() ? address->template get<std::string_view>() : std::string_view("the object"), name));
                return true;
            }
        }
        T* typed = detail::ConvertObject<T>(target);
        if (!typed) {
            context->Error(fmt::format("'{0}' is not a {1} (nor has one); the reference is left as it was", target->name,
                                       TypeName<T>()));
            return true;
        }
        ref = Ref<T>(typed);
        return true;
    }
};

}  // namespace engine
