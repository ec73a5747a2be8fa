#pragma once
// A particle effect as the components that show one author it: the object to show (a scene
// instance shown in place, or a template of which a new object is made), a delay and a duration
// in seconds of game time, and the lists of listeners raised when it starts and when it ends.
// Copies of an Effect share its event lists, so a listener added through one copy is raised for
// every spawn of any copy.

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/io/RecordField.h"

#include <memory>

struct Effect {
    struct EffectEvents {
        std::shared_ptr<engine::Event<>> onStart = std::make_shared<engine::Event<>>();
        std::shared_ptr<engine::Event<>> onEnd = std::make_shared<engine::Event<>>();
    };

    engine::Ref<engine::GameObject> effect;
    float delay = 0;     // 0 or less: at once
    float duration = 0;  // exactly 0: until none of its particle systems is alive
    EffectEvents events;

    static constexpr auto Fields() {
        return engine::FieldList(engine::Field("effect", &Effect::effect), engine::Field("delay", &Effect::delay),
                                 engine::Field("duration", &Effect::duration));
    }
};
