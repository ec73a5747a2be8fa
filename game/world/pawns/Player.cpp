#include "world/pawns/Player.h"

#include "core/EventManager.h"
#include "world/level/Level.h"
#include "world/level/WorldServices.h"
#include "world/pawns/PawnActions.h"
#include "world/pawns/PawnInventory.h"
#include "world/pawns/PawnMovement.h"
#include "world/pawns/PawnServices.h"
#include "world/pawns/PawnSkin.h"

void Player::SetViews() {
    actionsView = dynamic_cast<PlayerActions*>(Actions());
    movementView = dynamic_cast<PlayerMovement*>(Movement());
    inventoryView = dynamic_cast<PlayerInventory*>(Inventory());
}

void Player::ForceSetup() {
    Pawn::ForceSetup();
    SetViews();
}

void Player::Initialize(Level* level) {
    Pawn::Initialize(level);
    SetViews();
    if (IPawnSounds* sounds = PawnServices::I().sounds) sounds->PlayerAudioListener(this);
    initialized = true;
}

void Player::OnUpdate(float deltaTime) {
    if (SkinSet() && Alive()) Pawn::OnUpdate(deltaTime);
}

void Player::OnLateUpdate(float deltaTime) {
    if (SkinSet() && Alive()) Pawn::OnLateUpdate(deltaTime);
}

void Player::OnFixedUpdate(float fixedDeltaTime) {
    if (SkinSet() && Alive()) Pawn::OnFixedUpdate(fixedDeltaTime);
}

void Player::Death(AttackType attackType, Pawn* killer) {
    Pawn::Death(attackType, killer);
    WorldServices::ToggleControls(false);
    Respawn(RESPAWN_DELAY, [] { WorldServices::ToggleControls(true); });
}

void Player::Respawn(float delay, std::function<void()> callback) {
    if (respawning) return;
    if (!gameObject()->ActiveInHierarchy()) return;
    respawning = true;
    StartCoroutine(RespawnSequence(this, delay, std::move(callback)));
}

engine::Routine Player::RespawnSequence(Player* self, float delay, std::function<void()> callback) {
    co_await engine::WaitForSeconds{delay};
    if (PawnMovement* movement = self->Movement()) {
        self->transform()->SetPositionAndRotation(movement->SpawnPosition(), movement->SpawnRotaton());
        if (engine::Rigidbody* body = self->GetRigidbody()) {
            body->SetPosition(movement->SpawnPosition());
            body->SetRotation(movement->SpawnRotaton());
            // The body stands there: what it kept moving with while dead is dropped.
            body->SetVelocity(engine::Vector3::Zero());
        }
    }
    const PawnServices& services = PawnServices::I();
    if (self->GetLevel() && self->GetLevel()->SharkEnabled() && !services.GodMode() && services.respawnShark)
        services.respawnShark();
    self->SetSkin(self->GetPawnData() ? PawnSkin::OfTemplate(self->GetPawnData()->SkinPrefab()) : nullptr);
    self->InitializeParts();
    self->SetupParts();
    if (callback) callback();
    EventManager::Events().OnPlayerRespawn().Invoke();
    self->respawning = false;
}
