#pragma once
// Registering the types that documents can name, without their field code: a registration
// function includes this header and the types' headers, and each type's own source file holds
// its field code (QV_TYPE_FIELDS, see engine/assets/TypeRegistry.h). So adding a type adds to
// its own file, not to one large registration file.
//
//     // game/world/level/Level.cpp
//     #include "engine/assets/TypeRegistry.h"
//     QV_TYPE_FIELDS(Level)
//
//     // game/world/level/WorldTypes.cpp
//     #include "engine/assets/TypeRegistration.h"
//     void RegisterWorldTypes() { engine::TypeRegistry::Register<Level>("Level"); }
//
// A type registered where only this header is seen and that has no QV_TYPE_FIELDS fails to
// link (an undefined engine::TypeFields<T>::Describe()).

#include "engine/core/Object.h"

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>

namespace engine {

class Component;
class DataAsset;
class DocumentContext;
class GameObject;
class JsonView;
class JsonWriter;
class ObjectRemap;

struct TypeInfo {
    enum class Kind { Component, DataAsset };

    std::string name;
    std::type_index type = typeid(void);
    Kind kind = Kind::Component;

    // Components: adds a new component of the type to the object (AddComponent).
    Component* (*addTo)(GameObject& object) = nullptr;
    // Data assets: a new instance with the type's defaults.
    std::unique_ptr<DataAsset> (*create)() = nullptr;
    // Reads the declared fields from a JSON object into the target (reporting what it cannot take).
    void (*read)(JsonView fields, Object& target, DocumentContext& context) = nullptr;
    // Writes the declared fields as one JSON object.
    void (*write)(JsonWriter& out, const Object& source) = nullptr;
    // Copies the declared fields, remapping references into the copied hierarchy.
    void (*copy)(const Object& source, Object& target, const ObjectRemap& remap) = nullptr;

    bool IsComponent() const { return kind == Kind::Component; }
};

// The registration record of T with its field code: declared here, defined in
// engine/assets/TypeRegistry.h and made in the type's own source by QV_TYPE_FIELDS(T).
template <class T>
struct TypeFields {
    static TypeInfo Describe();
};

class TypeRegistry {
public:
    // Registers T under `name`. Registering the same type under the same name again is harmless;
    // a name or type already taken otherwise is refused (logged, null).
    template <class T>
    static const TypeInfo* Register(std::string name);

    static const TypeInfo* Find(std::string_view name);
    static const TypeInfo* Find(const std::type_info& type);
    template <class T>
    static const TypeInfo* Find() {
        return Find(typeid(T));
    }
    // The registration of the object's own (most derived) type.
    static const TypeInfo* Of(const Object& object) { return Find(typeid(object)); }

private:
    static const TypeInfo* Add(TypeInfo info);
};

template <class T>
const TypeInfo* TypeRegistry::Register(std::string name) {
    TypeInfo info = TypeFields<T>::Describe();
    info.name = std::move(name);
    return Add(std::move(info));
}

}  // namespace engine
