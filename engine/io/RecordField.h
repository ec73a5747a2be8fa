#pragma once
// The one declaration of a record's fields: their saved names and members, in order. Reading,
// writing (and anything else that walks a record's fields) use the same list.
//
//     struct Settings {
//         float musicVolume = 1;
//         bool musicMuted = false;
//         static constexpr auto Fields() {
//             return engine::FieldList(engine::Field("musicVolume", &Settings::musicVolume),
//                                      engine::Field("musicMuted", &Settings::musicMuted));
//         }
//     };
//
// A member of a base class may be listed (`&Settings::baseMember`). For a type whose definition
// cannot carry `Fields()`, specialise `engine::ExternalFields<T>` with the same static function.
//
// A type whose fields are read, written or copied only in its own source file keeps the list
// there, so that the files that merely include its header do not compile it:
//
//     // Settings.h, in the class
//     static constexpr auto Fields();  // listed in Settings.cpp
//     using FieldsInSource = void;
//
//     // Settings.cpp, before the code that reads or writes the record
//     constexpr auto Settings::Fields() { return engine::FieldList(...); }
//
// The second line keeps the type a record everywhere: code that walks its fields where the list is
// not in view fails to compile instead of taking the type for one without fields.
//
// A value kept behind a getter and a setter with logic (a collider's radius rebuilds its shape) is
// listed as an accessor field: `engine::Property("radius", &SphereCollider::Radius,
// &SphereCollider::SetRadius)`. Code that walks fields reads any field with `field.Get(owner)`
// (a reference for a member, a copy for an accessor) and writes it with `field.Set(owner, value)`;
// only member fields give `field.Of(owner)` for work in place (see IsMemberField). Setters run in
// the order the fields are listed, so list a value after those it depends on (a slider's range
// before its value).

#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

namespace engine {

// One field: its name in documents and the member that holds it.
template <class Owner, class Member>
struct RecordField {
    using OwnerType = Owner;
    using MemberType = Member;

    std::string_view name;
    Member Owner::*member;

    constexpr Member& Of(Owner& owner) const { return owner.*member; }
    constexpr const Member& Of(const Owner& owner) const { return owner.*member; }
    constexpr const Member& Get(const Owner& owner) const { return owner.*member; }
    template <class V>
    constexpr void Set(Owner& owner, V&& value) const {
        owner.*member = std::forward<V>(value);
    }
};

// One field given by a getter and a setter: its name in documents, and the value type the getter
// gives (without reference or const).
template <class Owner, class Value, class Getter, class Setter>
struct AccessorField {
    using OwnerType = Owner;
    using MemberType = Value;

    std::string_view name;
    Getter getter;
    Setter setter;

    constexpr Value Get(const Owner& owner) const { return (owner.*getter)(); }
    constexpr void Set(Owner& owner, Value value) const { (owner.*setter)(std::move(value)); }
};

template <class Owner, class Member>
constexpr RecordField<Owner, Member> Field(std::string_view name, Member Owner::*member) {
    return {name, member};
}

// A getter and setter may belong to the type or to a base class; the field's owner is the more
// derived of the two.
template <class GetOwner, class Got, class SetOwner, class SetResult, class Arg>
    requires(std::is_base_of_v<GetOwner, SetOwner> || std::is_base_of_v<SetOwner, GetOwner>)
constexpr auto Property(std::string_view name, Got (GetOwner::*getter)() const, SetResult (SetOwner::*setter)(Arg)) {
    using Owner = std::conditional_t<std::is_base_of_v<GetOwner, SetOwner>, SetOwner, GetOwner>;
    using Value = std::remove_cvref_t<Got>;
    static_assert(std::is_convertible_v<Value, std::remove_cvref_t<Arg>>, "the setter takes what the getter gives");
    return AccessorField<Owner, Value, Got (GetOwner::*)() const, SetResult (SetOwner::*)(Arg)>{name, getter, setter};
}

// Whether a field is held by a member (so that it can be read and written in place).
template <class F>
concept IsMemberField = requires(const F& field) { field.member; };

// The ordered list of a record's fields.
template <class... Fields>
constexpr std::tuple<Fields...> FieldList(Fields... fields) {
    return {fields...};
}

// Field lists for types that cannot declare their own (the maths types, for instance).
template <class T>
struct ExternalFields;

template <class T>
concept HasFields = requires { T::Fields(); } || requires { ExternalFields<T>::Fields(); } ||
                    requires { typename T::FieldsInSource; };

template <class T>
inline constexpr bool FieldsInView = requires { T::Fields(); } || requires { ExternalFields<T>::Fields(); };

template <HasFields T>
constexpr auto FieldsOf() {
    static_assert(FieldsInView<T>, "the type lists its fields in its own source file: walk them there");
    if constexpr (requires { T::Fields(); })
        return T::Fields();
    else if constexpr (requires { ExternalFields<T>::Fields(); })
        return ExternalFields<T>::Fields();
}

// Calls fn(field) for every field of T, in order.
template <HasFields T, class Fn>
constexpr void ForEachField(Fn&& fn) {
    std::apply([&](const auto&... field) { (fn(field), ...); }, FieldsOf<T>());
}

}  // namespace engine
