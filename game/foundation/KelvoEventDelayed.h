#pragma once
// An authored action with a delay: its owner waits `eventDelay` seconds before invoking `action`.

#include "engine/core/Event.h"
#include "engine/io/RecordField.h"

struct KelvoEventDelayed {
    float eventDelay = 0;
    engine::Event<> action;

    static constexpr auto Fields() { return engine::FieldList(engine::Field("eventDelay", &KelvoEventDelayed::eventDelay)); }
};
