/*
 * Declares an animator parameter as authored, along with the table that lets its type be read and
 * written by name in JSON.
 */
#pragma once
// A parameter of an animator controller: its name, kind and default value.

#include "engine/animation/NamedEnumCodec.h"
#include "engine/io/RecordField.h"

#include <string>

namespace engine {

// Documents may also give these numbers, so 4 reads as Bool; renumbering would change their
// meaning. A value in a gap, such as 2, is rejected by the codec.
enum class AnimatorControllerParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };

inline constexpr EnumName<AnimatorControllerParameterType> ANIMATOR_PARAMETER_TYPE_NAMES[] = {
    {AnimatorControllerParameterType::Float, "Float"},
    {AnimatorControllerParameterType::Int, "Int"},
    {AnimatorControllerParameterType::Bool, "Bool"},
    {AnimatorControllerParameterType::Trigger, "Trigger"},
};

template <>
struct JsonCodec<AnimatorControllerParameterType>
    : NamedEnumCodec<AnimatorControllerParameterType, ANIMATOR_PARAMETER_TYPE_NAMES> {};

struct AnimatorControllerParameter {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    // Compiling copies all three defaults, whatever the type.
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;  // bools and triggers

    static constexpr auto Fields();  // listed in AnimatorController.cpp
    using FieldsInSource = void;
};

}  // namespace engine
