#pragma once
// A trigger volume that raises its enter and exit events when a pawn of the chosen kinds enters
// or leaves it, optionally after a delay and optionally only the first time. It works as a
// two-sided switch: while one compatible pawn is inside, further entries are ignored, and the
// first compatible exit flips it back. Delayed events are not cancelled by a later exit or entry.

#include "core/assets/AuthoredValueFields.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/io/RecordField.h"
#include "foundation/Optional.h"
#include "world/level/AuthoredEvent.h"
#include "world/pawns/PawnType.h"

#include <cstdint>

class Pawn;

class GenericTrigger : public engine::Behaviour {
public:
    std::int32_t compatiblePawns = static_cast<std::int32_t>(PawnType::Player);  // PawnType bits; 0: every pawn
    bool enterOnlyOnce = false;
    bool exitOnlyOnce = false;
    Optional<float> onEnterDelay{0.5f, false};
    Optional<float> onExitDelay{0.5f, false};
    AuthoredEvent onEnter;
    AuthoredEvent onExit;

    std::int32_t CompatiblePawns() const { return compatiblePawns; }
    void SetCompatiblePawns(std::int32_t pawnTypes) { compatiblePawns = pawnTypes; }
    bool Entered() const { return entered; }
    bool Exited() const { return exited; }

    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

    void OnEnter(Pawn* pawn);
    void OnExit(Pawn* pawn);
    // The same by the pawn's kind (the pawn's data type).
    void OnEnter(PawnType pawnType);
    void OnExit(PawnType pawnType);

    static constexpr auto Fields();  // listed in GenericTrigger.cpp
    using FieldsInSource = void;

private:
    bool Compatible(PawnType pawnType) const;
    static engine::Routine Delayed(float seconds, engine::Ref<GenericTrigger> trigger, bool enter);

    bool entered = false;
    bool exited = false;
    bool hadEntered = false;
    bool hadExited = false;
};
