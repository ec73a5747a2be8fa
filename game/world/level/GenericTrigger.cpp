/*
 * Narrows a collider to its pawn and the pawn to its type; the overloads taking a type then hold
 * all the switch logic. An accepted entry sets entered and clears exited, and an accepted exit
 * does the reverse, so each re-arms the other. The event is raised at once or through the Delayed
 * routine.
 */
#include "world/level/GenericTrigger.h"

#include "engine/assets/TypeRegistry.h"

#include "engine/physics/Collider.h"
#include "world/pawns/Pawn.h"

constexpr auto GenericTrigger::Fields() {
    using engine::Field;
    using T = GenericTrigger;
    return engine::FieldList(Field("compatiblePawns", &T::compatiblePawns), Field("enterOnlyOnce", &T::enterOnlyOnce),
                             Field("exitOnlyOnce", &T::exitOnlyOnce), Field("onEnterDelay", &T::onEnterDelay),
                             Field("onExitDelay", &T::onExitDelay), Field("onEnter", &T::onEnter),
                             Field("onExit", &T::onExit));
}

namespace {

PawnType TypeOf(const Pawn* pawn) {
    const PawnData* data = pawn ? pawn->GetPawnData() : nullptr;
    // A pawn without data counts as type 0.
    return data ? data->Type() : static_cast<PawnType>(0);
}

}  // namespace

void GenericTrigger::OnTriggerEnter(engine::Collider* other) {
    if (Pawn* pawn = other ? other->GetComponentInParent<Pawn>(true) : nullptr) OnEnter(pawn);
}

void GenericTrigger::OnTriggerExit(engine::Collider* other) {
    if (Pawn* pawn = other ? other->GetComponentInParent<Pawn>(true) : nullptr) OnExit(pawn);
}

void GenericTrigger::OnEnter(Pawn* pawn) {
    if (pawn) OnEnter(TypeOf(pawn));
}

void GenericTrigger::OnExit(Pawn* pawn) {
    if (pawn) OnExit(TypeOf(pawn));
}

bool GenericTrigger::Compatible(PawnType pawnType) const {
    const auto bits = static_cast<std::int32_t>(pawnType);
    // Every bit of the type has to be in the mask: mask 5 accepts types 1 and 4 but not 2. Type 0
    // has no bits and passes with any mask.
    return compatiblePawns == 0 || (compatiblePawns & bits) == bits;
}

void GenericTrigger::OnEnter(PawnType pawnType) {
    if (entered || (enterOnlyOnce && hadEntered)) return;
    if (!Compatible(pawnType)) return;
    // Set only after the compatibility test, so an incompatible pawn does not use up a once-only
    // entry. The flags change before the event is raised, so its handlers already see the new
    // state.
    hadEntered = true;
    entered = true;
    exited = false;
    if (onEnterDelay.Enabled())
        StartCoroutine(Delayed(onEnterDelay.Value(), engine::Ref<GenericTrigger>(this), true));
    else
        onEnter.Invoke();
}

void GenericTrigger::OnExit(PawnType pawnType) {
    // Both flags start false, so an exit is accepted even with no entry before it.
    if (exited || (exitOnlyOnce && hadExited)) return;
    if (!Compatible(pawnType)) return;
    hadExited = true;
    entered = false;
    exited = true;
    if (onExitDelay.Enabled())
        StartCoroutine(Delayed(onExitDelay.Value(), engine::Ref<GenericTrigger>(this), false));
    else
        onExit.Invoke();
}

engine::Routine GenericTrigger::Delayed(float seconds, engine::Ref<GenericTrigger> trigger, bool enter) {
    co_await engine::WaitForSeconds{seconds};
    // The trigger may be destroyed during the wait, so the reference is resolved only now.
    if (GenericTrigger* t = trigger.Get()) (enter ? t->onEnter : t->onExit).Invoke();
}

QV_TYPE_FIELDS(GenericTrigger)
