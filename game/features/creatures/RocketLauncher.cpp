/*
 * Plays the scripted boarding of a rocket: MovePlayer takes the controls away and starts
 * MoveSequence, which walks the player along the way points and then starts RocketLaunchSequence.
 * That one closes the rocket, hides the player's skin and fires onLaunchEvent. The player found in
 * MovePlayer is shared by all later steps.
 */
#include "features/creatures/RocketLauncher.h"

#include "core/LevelManager.h"
#include "core/save/Save.h"
#include "engine/physics/Collider.h"
#include "features/creatures/CreatureServices.h"
#include "foundation/AnimHash.h"
#include "world/level/Level.h"
#include "world/level/WorldServices.h"
#include "world/pawns/PawnMovement.h"
#include "world/pawns/PawnSkin.h"
#include "world/pawns/Player.h"

void RocketLauncher::MovePlayer() {
    // Runs once, and only while the saved level is 0 or lower.
    if (Save::GameData().currentLevel > 0 || started) return;
    started = true;
    if (indicatorObject) indicatorObject->SetActive(false);
    const LevelManager* levels = LevelManager::I();
    const ::Level* level = levels ? levels->CurrentLevel() : nullptr;
    if (!level) level = GetComponentInParent<::Level>(true);  // the level the rocket stands in
    player = level ? level->Player() : nullptr;
    WorldServices::ToggleControls(false);
    if (const engine::GameObject* rocket = mainObject.Get()) {
        const engine::Collider* ladder = ladderCollider.Get();
        // Only the ladder's collider stays on; with no ladder set, every collider found goes off.
        for (engine::Collider* c : rocket->GetComponentsInChildren<engine::Collider>(false)) c->SetEnabled(c == ladder);
    }
    StartCoroutine(MoveSequence(this));
}

// Called once a frame by MoveSequence until it returns true, renewing the move order each time.
// Without a player or movement it returns false, so the sequence keeps waiting.
bool RocketLauncher::MoveToTargetPoint(engine::Vector3 targetPosition) {
    ::Player* walker = player.Get();
    PawnMovement* movement = walker ? walker->Movement() : nullptr;
    if (!movement) return false;
    movement->MoveToPoint(targetPosition, 1, false);
    const engine::Rigidbody* body = movement->GetRigidbody();
    // The body's position is preferred; the transform serves when there is no body.
    const engine::Vector3 at = body ? body->Position() : walker->transform()->Position();
    return (at - targetPosition).Magnitude() <= TARGET_DISTANCE;
}

void RocketLauncher::SetupRocketCamera() {
    const ::Player* target = player.Get();
    const PawnSkin* skin = target ? target->Skin() : nullptr;
    if (CreatureServices::I().setupRocketCamera)
        CreatureServices::I().setupRocketCamera(skin ? skin->transform() : nullptr);
}

// The reference is passed by value, so the coroutine keeps its own copy across the waits.
engine::Routine RocketLauncher::MoveSequence(engine::Ref<RocketLauncher> self) {
    co_await engine::WaitForSeconds{0.5f};
    self->SetupRocketCamera();
    for (std::size_t i = 0; i < self->wayPoints.size(); ++i) {
        const engine::Transform* point = self->wayPoints[i].Get();
        // Empty way points are skipped; with none set at all, the launch follows directly.
        if (!point) continue;
        while (!self->MoveToTargetPoint(point->Position())) co_await engine::NextFrame{};
    }
    self->StartCoroutine(RocketLaunchSequence(self));
}

engine::Routine RocketLauncher::RocketLaunchSequence(engine::Ref<RocketLauncher> self) {
    co_await engine::WaitForSeconds{0.5f};
    if (self->rocketAnimator) self->rocketAnimator->SetTrigger(AnimHash::CLOSE);
    // Lets the closing animation play before the skin disappears. The event thus fires about 1.2 s
    // after the last way point is reached: 0.5 plus 0.7.
    co_await engine::WaitForSeconds{0.7f};
    if (::Player* walker = self->player.Get())
        if (PawnSkin* skin = walker->Skin()) skin->gameObject()->SetActive(false);
    self->onLaunchEvent.Invoke();
}

#include "engine/assets/TypeRegistry.h"

constexpr auto RocketLauncher::Fields() {
    using engine::Field;
    using R = RocketLauncher;
    return engine::FieldList(Field("wayPoints", &R::wayPoints), Field("rocketAnimator", &R::rocketAnimator),
                             Field("ladderCollider", &R::ladderCollider), Field("mainObject", &R::mainObject),
                             Field("indicatorObject", &R::indicatorObject), Field("onLaunchEvent", &R::onLaunchEvent));
}
QV_TYPE_FIELDS(RocketLauncher)
