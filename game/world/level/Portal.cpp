/*
 * Runs a portal from dormant to the change of level. Initialize either activates it or subscribes
 * to the connected construction, whose completion activates it later. An interaction then starts
 * TeleportRoutine, a coroutine that prepares the pawn, walks it along the path points over several
 * frames and finally requests the level. The direct Teleport calls enter the same routine without
 * checking the active and activated flags.
 */
#include "world/level/Portal.h"

#include "engine/assets/TypeRegistry.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "foundation/AnimHash.h"
#include "world/level/Level.h"
#include "world/level/WorldServices.h"
#include "world/pawns/Pawn.h"
#include "world/pawns/PawnMovement.h"
#include "world/pawns/PawnSkin.h"

constexpr auto Portal::Fields() {
    using engine::Field;
    using P = Portal;
    return engine::FieldList(
        Field("targetLevelIndex", &P::targetLevelIndex), Field("targetPlanetIndex", &P::targetPlanetIndex),
        Field("targetSpawnPointIndex", &P::targetSpawnPointIndex), Field("teleportDelay", &P::teleportDelay),
        Field("playPawnTeleportAnimation", &P::playPawnTeleportAnimation),
        Field("disablePawnColliders", &P::disablePawnColliders), Field("disablePlanetGravity", &P::disablePlanetGravity),
        Field("interactable", &P::interactable), Field("connectedConstruction", &P::connectedConstruction),
        Field("animator", &P::animator), Field("animatorEventHandler", &P::animatorEventHandler),
        Field("pathMoveSpeedMultiplier", &P::pathMoveSpeedMultiplier), Field("pathPoints", &P::pathPoints), Field("onTeleportStarted", &P::onTeleportStarted),
        Field("activated", &P::activated));
}

namespace {

// Gives null both when the option is disabled and when its reference resolves to nothing, so
// callers need one check.
engine::GameObject* Interactable(const Optional<engine::Ref<engine::GameObject>>& interactable) {
    return interactable.Enabled() ? interactable.Value().Get() : nullptr;
}

}  // namespace

void Portal::Initialize(Level* owner) {
    LevelElementBehaviour::Initialize(owner);
    SetInitialized(false);
    ISpawnerConstruction* construction = connectedConstruction.Enabled() ? connectedConstruction.Value().Get() : nullptr;
    if (!construction || construction->Completed()) {
        Activate();
    } else {
        if (engine::GameObject* object = Interactable(interactable)) object->SetActive(false);
        // The handler captures a Ref and resolves it when the construction completes, so it does
        // nothing if the portal can no longer be reached then.
        engine::Ref<Portal> self(this);
        constructionCompleted = construction->OnCompleted().Subscribe([self] {
            if (Portal* portal = self.Get()) portal->Activate();
        });
    }
    SetInitialized(true);
}

void Portal::Activate() {
    if (active) return;
    active = true;
    if (engine::GameObject* object = Interactable(interactable)) object->SetActive(true);
}

void Portal::OnInteractionEnter(Pawn* pawn) {
    // The activated flag is a stored field, so a portal authored with it set ignores interactions
    // from the start. It is set before the routine begins, which keeps a second entry during the
    // walk from starting another teleport.
    if (!active || !interactable.Enabled() || activated) return;
    activated = true;
    Teleport(pawn);
}

void Portal::Teleport() { Teleport(nullptr); }

void Portal::Teleport(Pawn* pawn) { StartCoroutine(TeleportRoutine(engine::Ref<Pawn>(pawn))); }

// The pawn is held as a Ref because the routine outlives the call that started it. A null pawn
// skips the preparation and the walk, and the level change follows in the same run.
engine::Routine Portal::TeleportRoutine(engine::Ref<Pawn> pawn) {
    onTeleportStarted.Invoke();
    if (Pawn* traveller = pawn.Get()) {
        if (disablePawnColliders) {
            if (engine::Collider* body = traveller->GetCollider()) body->SetEnabled(false);
            if (PawnSkin* skin = traveller->Skin())
                if (engine::Collider* skinCollider = skin->GetCollider()) skinCollider->SetEnabled(false);
            traveller->ToggleAttackableColliders(false);
        }
        if (disablePlanetGravity)
            if (Level* owner = StoredLevel())
                if (::Planet* planet = owner->Planet()) planet->gravity = 0;
        if (playPawnTeleportAnimation)
            if (PawnSkin* skin = traveller->Skin())
                if (engine::Animator* skinAnimator = skin->GetAnimator()) skinAnimator->SetInteger(AnimHash::EFFECT_TYPE, 1);

        std::size_t point = 0;
        // One deadline covers the whole path, not each point: a walk begun at time 10 ends by the
        // check at time 12, even with points left over.
        const float deadline = engine::Time::Time() + WALK_TIME_LIMIT;
        while (point < pathPoints.size() && engine::Time::Time() < deadline) {
            // Resolved again each frame, since the pawn may go away while the routine is
            // suspended. Leaving the loop still leads to the level change below.
            Pawn* walker = pawn.Get();
            if (!walker) break;
            if (const engine::Transform* target = pathPoints[point].Get()) {
                if (PawnMovement* movement = walker->Movement())
                    movement->MoveToPoint(target->Position(), pathMoveSpeedMultiplier, false);
                // Compares squared distances, so a point counts as reached within 0.5 units: 0.4
                // away gives 0.16 and moves on, 0.6 away gives 0.36 and keeps walking.
                if ((walker->transform()->Position() - target->Position()).SqrMagnitude() < 0.25f) ++point;
            } else {
                ++point;
            }
            co_await engine::NextFrame{};
        }
    }
    WorldServices::ToggleControls(false);
    if (engine::Animator* own = animator.Get()) own->SetTrigger(AnimHash::OPEN);
    // Level and planet numbers become zero-based, so level 3 is passed as 2, while the spawn point
    // index goes through unchanged. A disabled planet or spawn point is passed as -1.
    WorldServices::ChangeLevel(targetLevelIndex - 1, targetPlanetIndex.Enabled() ? targetPlanetIndex.Value() - 1 : -1,
                               targetSpawnPointIndex.Enabled() ? targetSpawnPointIndex.Value() : -1, teleportDelay);
}

QV_TYPE_FIELDS(Portal)
