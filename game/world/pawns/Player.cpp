/*
 * Runs the player on top of Pawn. Initialize lets the base build the parts, keeps typed views of
 * them and then publishes callbacks through LevelLink, so controls can move or equip the player
 * without holding it. Frame updates reach the base while a skin is set and the player is alive.
 * Death switches controls off and hands a callback to Respawn, whose routine waits, restores the
 * spawn pose, rebuilds skin and parts, and switches controls on again.
 */
#include "world/pawns/Player.h"

#include "engine/assets/TypeRegistry.h"

#include "core/EventManager.h"
#include "core/LevelLink.h"
#include "features/economy/ResourceGuide.h"
#include "world/level/Level.h"
#include "world/level/WorldServices.h"
#include "world/pawns/IPawnMount.h"
#include "world/pawns/PawnActions.h"
#include "world/pawns/PawnHealth.h"
#include "world/pawns/PawnInventory.h"
#include "world/pawns/PawnMovement.h"
#include "world/pawns/PawnServices.h"
#include "world/pawns/PawnSkin.h"

// The base's fields come first and the player's own are appended. The return type is deduced, so
// this body has to stand before any code that calls it.
constexpr auto Player::Fields() {
    return std::tuple_cat(Pawn::Fields(), engine::FieldList(engine::Field("resourceGuide", &Player::resourceGuide),
                                                            engine::Field("audioListener", &Player::audioListener)));
}

// While mounted the mount's data wins. A missing mount or one without data falls through to the
// player's own movement, and without that part the result is null.
const MovementData* Player::CameraMovementData() const {
    if (Mounted())
        if (const IPawnMount* mount = CurrentMountable())
            if (const MovementData* ridden = mount->CurrentMovementData()) return ridden;
    const PawnMovement* movement = Movement();
    return movement ? movement->GetMovementData() : nullptr;
}

engine::Vector3 Player::InputDirection() const {
    const PawnMovement* movement = Movement();
    return movement ? movement->InputDirection() : engine::Vector3::Zero();
}

engine::Vector3 Player::MoveVelocity() const {
    const PawnMovement* movement = Movement();
    return movement ? movement->MoveVelocity() : engine::Vector3::Zero();
}

// Being mounted settles the answer: on a mount that stands still this is false, and the vehicle is
// not asked.
bool Player::Carried() const {
    if (Mounted()) {
        const IPawnMount* mount = CurrentMountable();
        return mount && mount->Moving();
    }
    const PawnMovement* movement = Movement();
    const IPawnVehicle* vehicle = movement ? movement->CurrentVehicle() : nullptr;
    return vehicle && vehicle->Moving();
}

// The cast gives null for a missing part or one of another type, so the getters built on these
// views can return null. Run this again after anything that may replace the parts.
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
    if (::ResourceGuide* guide = resourceGuide.Get()) guide->Initialize(level);
    if (IPawnSounds* sounds = PawnServices::I().sounds) sounds->PlayerAudioListener(this);
    LinkToLevel();
    initialized = true;
}

namespace {

// The player whose operations LevelLink offers.
engine::Ref<Player>& LinkedPlayer() {
    static engine::Ref<Player> linked;
    return linked;
}

}  // namespace

// The last player to get here takes over the links. The callbacks hold a Ref instead of a bare
// pointer, so a call made after the player is destroyed finds null and does nothing.
void Player::LinkToLevel() {
    LevelLink& link = LevelLink::Current();
    engine::Ref<Player> self = this;
    LinkedPlayer() = self;
    link.movePlayer = [self](engine::Vector3 direction, engine::Vector3 relativeTo, float speed) {
        if (Player* player = self.Get(); player && player->Movement())
            player->Movement()->MoveInDirectionRelativeToPoint(direction, relativeTo, speed, false);
    };
    // Without an inventory nothing happens, not even the refill. Otherwise a change of tool also
    // fills the health.
    link.setTool = [self](const ToolData& tool) {
        Player* player = self.Get();
        if (!player || !player->Inventory()) return;
        player->Inventory()->SetTool(const_cast<ToolData*>(&tool));
        if (player->Health()) player->Health()->SetFullHealth();
    };
    link.setArmor = [self](const ArmorData& armor) {
        Player* player = self.Get();
        if (!player || !player->Inventory()) return;
        player->Inventory()->SetArmor(const_cast<ArmorData*>(&armor));
        if (player->Health()) player->Health()->SetFullHealth();
    };
    // The flag is ignored: switching god mode on or off fills the health either way.
    link.godModeChanged = [self](bool) {
        if (Player* player = self.Get(); player && player->Health()) player->Health()->SetFullHealth();
    };
}

void Player::OnDestroy() {
    // Only this player's links go; a newer player's stay.
    if (LinkedPlayer().Get() != this) return;
    LinkedPlayer() = nullptr;
    LevelLink& link = LevelLink::Current();
    link.movePlayer = nullptr;
    link.setTool = nullptr;
    link.setArmor = nullptr;
    link.godModeChanged = nullptr;
}

void Player::OnUpdate(float deltaTime) {
    if (SkinSet() && Alive()) Pawn::OnUpdate(deltaTime);
}

// The guide follows after the base's late update and stands still with the rest while the player
// is dead or has no skin.
void Player::OnLateUpdate(float deltaTime) {
    if (!SkinSet() || !Alive()) return;
    Pawn::OnLateUpdate(deltaTime);
    if (::ResourceGuide* guide = resourceGuide.Get()) guide->OnLateUpdate(deltaTime);
}

void Player::OnFixedUpdate(float fixedDeltaTime) {
    if (SkinSet() && Alive()) Pawn::OnFixedUpdate(fixedDeltaTime);
}

void Player::Death(AttackType attackType, Pawn* killer) {
    Pawn::Death(attackType, killer);
    WorldServices::ToggleControls(false);
    Respawn(RESPAWN_DELAY, [] { WorldServices::ToggleControls(true); });
}

// A call during a running respawn is dropped together with its callback. The inactive check comes
// before the flag is set, so a refused call does not leave `respawning` stuck at true.
void Player::Respawn(float delay, std::function<void()> callback) {
    if (respawning) return;
    if (!gameObject()->ActiveInHierarchy()) return;
    respawning = true;
    StartCoroutine(RespawnSequence(this, delay, std::move(callback)));
}

// The parameters are taken by value because they live on in the coroutine across the wait, long
// after Respawn has returned.
engine::Routine Player::RespawnSequence(Player* self, float delay, std::function<void()> callback) {
    co_await engine::WaitForSeconds{delay};
    if (PawnMovement* movement = self->Movement()) {
        // The pose goes to both the transform and the body so that the two agree.
        self->transform()->SetPositionAndRotation(movement->SpawnPosition(), movement->SpawnRotaton());
        if (engine::Rigidbody* body = self->GetRigidbody()) {
            body->SetPosition(movement->SpawnPosition());
            body->SetRotation(movement->SpawnRotaton());
            // The body stands there: what it kept moving with while dead is dropped.
            body->SetVelocity(engine::Vector3::Zero());
        }
    }
    const PawnServices& services = PawnServices::I();
    if (self->GetLevel() && self->GetLevel()->SharkEnabled() && !services.GodMode()) self->GetLevel()->Shark()->Respawn();
    // The new skin goes in before the parts are initialised and set up. Without pawn data the skin
    // is cleared.
    self->SetSkin(self->GetPawnData() ? PawnSkin::OfTemplate(self->GetPawnData()->SkinPrefab()) : nullptr);
    self->InitializeParts();
    self->SetupParts();
    // The callback runs before the event, and the flag falls last: listeners to OnPlayerRespawn
    // still see Respawning() as true, and a Respawn they ask for is ignored.
    if (callback) callback();
    EventManager::Events().OnPlayerRespawn().Invoke();
    self->respawning = false;
}

QV_TYPE_FIELDS(Player)
