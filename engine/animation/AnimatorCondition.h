#pragma once
// One condition of a transition: a parameter compared by `mode` with `threshold`.
//   If / IfNot           bool or trigger parameter set / clear
//   Greater / Less       float or int parameter strictly above / below the threshold
//   Equals / NotEqual    int parameter equal / not equal to the threshold

#include "engine/animation/NamedEnumCodec.h"
#include "engine/io/RecordField.h"

#include <string>

namespace engine {

enum class AnimatorConditionMode { If = 1, IfNot = 2, Greater = 3, Less = 4, Equals = 6, NotEqual = 7 };

inline constexpr EnumName<AnimatorConditionMode> ANIMATOR_CONDITION_MODE_NAMES[] = {
    {AnimatorConditionMode::If, "If"},           {AnimatorConditionMode::IfNot, "IfNot"},
    {AnimatorConditionMode::Greater, "Greater"}, {AnimatorConditionMode::Less, "Less"},
    {AnimatorConditionMode::Equals, "Equals"},   {AnimatorConditionMode::NotEqual, "NotEqual"},
};

template <>
struct JsonCodec<AnimatorConditionMode> : NamedEnumCodec<AnimatorConditionMode, ANIMATOR_CONDITION_MODE_NAMES> {};

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0;

    static constexpr auto Fields();  // listed in AnimatorController.cpp
    using FieldsInSource = void;
};

}  // namespace engine
