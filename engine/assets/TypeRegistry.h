#pragma once
// The types that documents can name: components and data assets. Each type declares its
// authored fields once (`static constexpr auto Fields()`, see engine/io/RecordField.h); the
// registry turns that one declaration into reading from a document (with validation), writing to
// one, and copying for instantiation. Field kinds: numbers, bools, texts, enums (as integers),
// vectors, quaternions, colours, curves, gradients, lists, maps, nested records, and references
// (`Ref<T>`) to objects, components and assets.
//
//     class Spinner : public engine::Behaviour {
//     public:
//         float speed = 90;
//         engine::Ref<engine::Transform> pivot;
//         static constexpr auto Fields() {
//             return engine::FieldList(engine::Field("speed", &Spinner::speed), engine::Field("pivot", &Spinner::pivot));
//         }
//     };
//     engine::TypeRegistry::Register<Spinner>("Spinner");   // once, at start-up
//
// Register types explicitly at start-up (a registration function per subsystem): a registration
// hidden in a static initialiser of a library's object file may be dropped by the linker. The
// field code of a type is made where Register<T> is called with this header in view, or in the
// type's own source file by QV_TYPE_FIELDS(T), which lets the registration function include only
// engine/assets/TypeRegistration.h (the way to keep registration files small and quick). A type
// without Fields() registers with no authored fields. A derived type lists its base's fields with
// std::tuple_cat(Base::Fields(), engine::FieldList(...)). A type that lists its fields in its own
// source (see RecordField.h) is registered where only TypeRegistration.h is seen, or, where this
// header is, after `extern template struct engine::TypeFields<T>;`.
//
// The transform is not registered: its local position, rotation and scale are the object's own
// keys in documents and are copied with every object. A specialised transform (RectTransform) is
// registered: documents list it as a component, and instantiation copies its kind with the object.
//
// A field kept behind a getter and a setter is listed as `engine::Property(name, getter, setter)`:
// reading sets it through the setter only when the document's value is taken, writing reads the
// getter, and copying sets the copy through the setter, in the order the fields are listed.

#include "engine/assets/DataAsset.h"
#include "engine/assets/TypeRegistration.h"
#include "engine/assets/DocumentContext.h"
#include "engine/assets/FieldCopy.h"
#include "engine/assets/FieldReader.h"
#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/io/JsonCodec.h"
#include "engine/io/JsonView.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

namespace engine {

namespace detail {

template <class T>
void ReadRegistered(JsonView fields, Object& target, DocumentContext& context) {
    if constexpr (HasFields<T>) {
        if (!fields.is_object()) {
            context.Error("the fields are not a JSON object; every field keeps its default");
            return;
        }
        ReadFieldsChecked<T>(fields, static_cast<T&>(target), context);
    } else {
        (void)fields;
        (void)target;
        (void)context;
    }
}

template <class T>
void WriteRegistered(JsonWriter& out, const Object& source) {
    out.BeginObject();
    if constexpr (HasFields<T>) WriteFields(out, static_cast<const T&>(source));
    out.EndObject();
}

template <class T>
void CopyRegistered(const Object& source, Object& target, const ObjectRemap& remap) {
    if constexpr (HasFields<T>)
        CopyFields<T>(static_cast<const T&>(source), static_cast<T&>(target), remap);
    else {
        (void)source;
        (void)target;
        (void)remap;
    }
}

}  // namespace detail

template <class T>
TypeInfo TypeFields<T>::Describe() {
    static_assert(std::is_base_of_v<Component, T> || std::is_base_of_v<DataAsset, T>,
                  "only components and data assets are registered");
    static_assert(!std::is_same_v<T, Transform>, "the transform is part of every object");
    TypeInfo info;
    info.type = typeid(T);
    if constexpr (std::is_base_of_v<Component, T>) {
        info.kind = TypeInfo::Kind::Component;
        info.addTo = [](GameObject& object) -> Component* { return object.AddComponent<T>(); };
    } else {
        info.kind = TypeInfo::Kind::DataAsset;
        info.create = []() -> std::unique_ptr<DataAsset> { return std::make_unique<T>(); };
    }
    info.read = &detail::ReadRegistered<T>;
    info.write = &detail::WriteRegistered<T>;
    info.copy = &detail::CopyRegistered<T>;
    return info;
}

}  // namespace engine

// In the type's own source file: makes the type's field code there (see TypeRegistration.h).
#define QV_TYPE_FIELDS(T) template struct engine::TypeFields<T>;
