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

#include <string_view>
#include <tuple>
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
};

template <class Owner, class Member>
constexpr RecordField<Owner, Member> Field(std::string_view name, Member Owner::*member) {
    return {name, member};
}

// The ordered list of a record's fields.
template <class... Fields>
constexpr std::tuple<Fields...> FieldList(Fields... fields) {
    return {fields...};
}

// Field lists for types that cannot declare their own (the maths types, for instance).
template <class T>
struct ExternalFields;

template <class T>
concept HasFields = requires { T::Fields(); } || requires { ExternalFields<T>::Fields(); };

template <HasFields T>
constexpr auto FieldsOf() {
    if constexpr (requires { T::Fields(); })
        return T::Fields();
    else
        return ExternalFields<T>::Fields();
}

// Calls fn(field) for every field of T, in order.
template <HasFields T, class Fn>
constexpr void ForEachField(Fn&& fn) {
    std::apply([&](const auto&... field) { (fn(field), ...); }, FieldsOf<T>());
}

}  // namespace engine
