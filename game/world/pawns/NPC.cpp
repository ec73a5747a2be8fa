/*
 * Runs a computer-controlled pawn through a chain of behaviours that replace one another through
 * SetBehaviour. Initialize starts with an idle behaviour, and the late and fixed steps then
 * forward to whichever is current. Replaced behaviours are parked until the next late step,
 * because they may still be executing. Death hands out loot before the base class handles the
 * death.
 */
#include "world/pawns/NPC.h"

#include "engine/assets/TypeRegistry.h"

#include "core/save/Save.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "world/level/Level.h"
#include "world/pawns/IdleBehaviour.h"
#include "world/pawns/PawnActions.h"
#include "world/pawns/PawnInventory.h"
#include "world/pawns/PawnMovement.h"
#include "world/pawns/PawnServices.h"
#include "world/pawns/PawnSkin.h"

#include <fmt/format.h>

NPC::~NPC() = default;

void NPC::SetData(PawnData* data) {
    auto* record = dynamic_cast<NPCData*>(data);
    // A null record passes this check and clears both the base data and npcData; a record of the
    // wrong kind leaves both as they were.
    if (data && !record) {
        engine::Debug::LogError("An NPC needs an NPC record (" + data->PawnName() + ")", this);
        return;
    }
    Pawn::SetData(record);
    npcData = record;
}

void NPC::SetViews() {
    actionsView = dynamic_cast<NPCActions*>(Actions());
    movementView = dynamic_cast<NPCMovement*>(Movement());
    inventoryView = dynamic_cast<NPCInventory*>(Inventory());
}

void NPC::ForceSetup() {
    Pawn::ForceSetup();
    SetViews();
}

void NPC::Initialize(Level* level) {
    Pawn::Initialize(level);
    SetViews();
    moveSpeed = 0;
    // Must come last: it runs the idle behaviour's first step at once, which needs the level, the
    // views and the reset speed.
    SetBehaviour(std::make_unique<IdleBehaviour>());
}

void Friend::Initialize(Level* level) {
    NPC::Initialize(level);
    initialized = true;
}

void Enemy::Initialize(Level* level) {
    NPC::Initialize(level);
    initialized = true;
}

void NPC::SetBehaviour(std::unique_ptr<PawnBehaviour> behaviour) {
    if (!behaviour) return;
    if (currentBehaviour) {
        currentBehaviour->OnDestroy();
        // The caller is often a method of this very behaviour, so destroying it here would free
        // the object under its own running code.
        endedBehaviours.push_back(std::move(currentBehaviour));
    }
    currentBehaviour = std::move(behaviour);
    PawnBehaviour* started = currentBehaviour.get();
    started->Initialize(this);
    // Behaviours that hand over to each other at once think once each, up to a few hand-overs.
    if (currentBehaviour.get() == started && switchDepth < MAX_IMMEDIATE_SWITCHES) {
        // Nested hand-overs raise the depth: eight behaviours may think within one call, and a
        // ninth is started but waits for the next late step.
        ++switchDepth;
        started->OnLateUpdate(engine::Time::DeltaTime());
        --switchDepth;
    }
    // A nested hand-over has already written the newer name, which the outer call must not
    // overwrite. IsLocked depends on this name.
    if (currentBehaviour.get() == started) currentBehaviourName = started->TypeName();
}

float NPC::HomeDistanceSqr() const {
    const PawnMovement* movement = Movement();
    const engine::Rigidbody* body = GetRigidbody();
    // Without a movement or body the NPC counts as being at home.
    if (!movement || !body) return 0;
    return (movement->SpawnPosition() - body->Position()).SqrMagnitude();
}

void NPC::OnUpdate(float deltaTime) {
    if (SkinSet() && Alive()) Pawn::OnUpdate(deltaTime);
}

void NPC::OnLateUpdate(float deltaTime) {
    // Done before the early return, so dead NPCs release their ended behaviours too.
    endedBehaviours.clear();
    if (!SkinSet() || !Alive()) return;
    Pawn::OnLateUpdate(deltaTime);
    if (currentBehaviour) currentBehaviour->OnLateUpdate(deltaTime);
}

void NPC::OnFixedUpdate(float fixedDeltaTime) {
    if (!SkinSet() || !Alive() || !GetLevel()) return;
    const float distance = (GetLevel()->PlayerPosition() - Skin()->transform()->Position()).SqrMagnitude();
    engine::Rigidbody* body = GetRigidbody();
    // The limit is squared, about 17.3 units. The late step has no such check, so behaviours keep
    // thinking at a distance.
    if (distance > PAWN_TOGGLE_SQR_DIST) {
        invisible = true;
        if (body) body->SetIsKinematic(true);
        return;
    }
    invisible = false;
    // A mounted NPC keeps its kinematic state when the player comes near.
    if (body && body->IsKinematic() && !Mounted()) body->SetIsKinematic(false);
    Pawn::OnFixedUpdate(fixedDeltaTime);
    if (currentBehaviour) currentBehaviour->OnFixedUpdate(fixedDeltaTime);
}

void NPC::Death(AttackType attackType, Pawn* killer) {
    DropLoot(killer);
    Pawn::Death(attackType, killer);
}

void NPC::DropLoot(Pawn* killer) {
    if (!killer || killer->Gang() != ::Gang::Player || !killer->Alive() || !npcData) return;
    const auto& loot = npcData->LootDrops();
    if (!loot.Enabled() || loot.Value().empty()) return;
    const auto& alternatives = loot.Value();
    // Exactly one alternative is drawn, and all its products are given. The upper bound is taken
    // as exclusive: three alternatives give index 0, 1 or 2.
    const Products& picked = alternatives[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(alternatives.size())))];
    const PawnSkin* skin = Skin();
    const engine::Vector3 start = skin ? skin->CenterPoint()->Position() : transform()->Position();
    for (std::size_t i = 0; i < picked.products.size(); ++i) {
        const ProductInfo& info = picked.products[i];
        const ProductData* product = info.productData.Get();
        if (!product) continue;
        std::string text = fmt::format("+{}", info.amount);
        if (const ResourceData* resource = product->ResourceData()) {
            Save::ItemData().AddResource(resource->Type(), info.amount, true);
            text = fmt::format("+{}<sprite=\"{}Overlay\" index=0>", info.amount, resource->SpriteAsset());
        } else if (const ToolData* tool = product->ToolData()) {
            Save::ItemData().UnlockTool(tool->Key(), tool->Type(), true, true);
            text = fmt::format("+{}<sprite=\"{}Overlay\" index=0>", info.amount, tool->SpriteAsset());
        }
        // Popups stack one unit apart by product index, so a skipped product leaves a gap.
        PawnServices::I().ShowInfoPopup(text, start + engine::Vector3::Up() * static_cast<float>(i + 1));
    }
}

QV_TYPE_FIELDS(Friend)
QV_TYPE_FIELDS(Enemy)
