#pragma once
// A named event on a state's clip: when the state's normalised time passes `time` (0..1 within a
// loop; once per loop on a looping state), the animator calls the receivers registered under
// `functionName` on the components of its object (AnimationEventRegistry), with the parameters.

#include "engine/io/RecordField.h"

#include <string>

namespace engine {

struct AnimationEvent {
    float time = 0;
    std::string functionName;
    std::string stringParameter;
    float floatParameter = 0;
    int intParameter = 0;

    static constexpr auto Fields() {
        using E = AnimationEvent;
        return FieldList(Field("time", &E::time), Field("functionName", &E::functionName),
                         Field("stringParameter", &E::stringParameter), Field("floatParameter", &E::floatParameter),
                         Field("intParameter", &E::intParameter));
    }
};

}  // namespace engine
