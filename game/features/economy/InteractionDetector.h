#pragma once
// A tool's (or kraken leg's) hit detector: the trigger forwarder whose event carries each collider
// that enters, and the trigger colliders that the detector switches on and off.

#include "engine/core/Ref.h"
#include "engine/io/RecordField.h"
#include "engine/physics/Collider.h"
#include "foundation/RedirectOnTriggerEnter.h"

#include <vector>

struct InteractionDetector {
    engine::Ref<RedirectOnTriggerEnter> redirector;
    std::vector<engine::Ref<engine::Collider>> colliders;

    static constexpr auto Fields() {
        using engine::Field;
        return engine::FieldList(Field("redirector", &InteractionDetector::redirector),
                                 Field("colliders", &InteractionDetector::colliders));
    }
};
