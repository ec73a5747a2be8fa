/*
 * Runs the shark around the player: Toggle starts or ends the approach, OnUpdate keeps the shark
 * on the player and steers the fins toward their points, and Attack halts that chase and triggers
 * the body animation, whose "Kill" event does the killing. The flags `enabled` and `attacking`
 * gate the chase, which runs only with the first set and the second clear; Respawn clears both.
 * Initialize has to come first, since it fills the player, the layer masks and the fins.
 */
#include "features/creatures/Shark.h"

#include "core/PoolManager.h"
#include "core/assets/AssetManager.h"
#include "engine/physics/Physics.h"
#include "features/creatures/CreatureServices.h"
#include "features/creatures/SharkFin.h"
#include "foundation/AnimHash.h"
#include "world/level/Level.h"
#include "world/level/WorldServices.h"
#include "world/pawns/PawnCombat.h"
#include "world/pawns/PawnHealth.h"
#include "world/pawns/PawnSkin.h"
#include "world/pawns/Player.h"

using engine::Quaternion;
using engine::Vector3;

void Shark::Initialize(::Level* level) {
    LevelElementBehaviour::Initialize(level);
    // Whatever the base call set, the shark counts as uninitialized until the last line of this
    // method.
    SetInitialized(false);
    player = level ? level->Player() : nullptr;
    const AssetData* assets = AssetManager::I() ? AssetManager::I()->Assets() : nullptr;
    const AssetData::LayerMasks layers = assets ? assets->Layers() : AssetData::LayerMasks{};
    waterLayerMask = layers.water;
    groundLayerMask = layers.ground;
    sharkFins.clear();
    SharkFin* finTemplate = sharkFinTemplate ? sharkFinTemplate->GetComponent<SharkFin>() : nullptr;
    const int count = static_cast<int>(sharkFinPoints.size());
    for (int k = 0; k < count && finTemplate; ++k) {
        SharkFin* fin = PoolManager::Spawn(finTemplate, count, 1);
        // Forced, so that a fin reused from the pool is hidden even if its own flag already says
        // off.
        if (fin) fin->Toggle(false, false, true);
        // A failed spawn is stored as an empty entry too: fin k has to stay paired with
        // sharkFinPoints[k].
        sharkFins.emplace_back(fin);
    }
    if (AnimatorEventHandler* events = sharkBodyAnimatorEventHandler.Get()) {
        events->ResetEvents();
        events->AddCustomEvent("Splash", [this] { WaterSound(); });
        events->AddCustomEvent("Kill", [this] {
            // The player is looked up when the event fires, so a player who is gone by then is
            // simply not killed.
            if (::Player* target = player.Get(); target && target->Combat()) target->Combat()->Kill(AttackType::Shark, nullptr);
        });
    }
    SetInitialized(true);
}

bool Shark::PlaceAtPlayer() {
    const ::Player* target = player.Get();
    const PawnSkin* skin = target ? target->Skin() : nullptr;
    if (!skin) return false;
    const engine::Transform* centre = skin->CenterPoint();
    const Vector3 up = centre->Up();
    // The smallest turn from the present up to the player's up is put in front of the current
    // rotation, so the shark tilts with the player but otherwise keeps its heading.
    transform()->SetPositionAndRotation(centre->Position(), Quaternion::FromToRotation(transform()->Up(), up) * transform()->Rotation());
    return true;
}

// A request for the state already held is dropped unless forced. Switching on does not show the
// fins: it only places them, and OnUpdate shows each one once it is over water. `attacking` is
// left alone here.
void Shark::Toggle(bool enable, bool animate, bool force) {
    if (enable == enabled && !force) return;
    enabled = enable;
    if (!enable) {
        if (CreatureServices::I().sharkAttackMusicFade) CreatureServices::I().sharkAttackMusicFade(false);
        for (const auto& ref : sharkFins)
            if (SharkFin* fin = ref.Get()) fin->Toggle(false, animate, force);
        if (animator) animator->SetBool(AnimHash::APPROACH, false);
        return;
    }
    if (PlaceAtPlayer()) {
        const Vector3 up = transform()->Up();
        for (std::size_t k = 0; k < sharkFins.size() && k < sharkFinPoints.size(); ++k)
            if (SharkFin* fin = sharkFins[k].Get())
                if (const engine::Transform* point = sharkFinPoints[k].Get()) fin->transform()->SetPosition(point->Position() - up);
    }
    if (animator) animator->SetBool(AnimHash::APPROACH, true);
}

void Shark::OnUpdate(float deltaTime) {
    if (!enabled || attacking) return;
    const ::Player* target = player.Get();
    // With the player dead or without a skin, shark and fins stay where they are.
    if (!target || !target->Health() || !target->Health()->Alive() || !PlaceAtPlayer()) return;
    const Vector3 up = transform()->Up();
    for (std::size_t k = 0; k < sharkFins.size() && k < sharkFinPoints.size(); ++k) {
        SharkFin* fin = sharkFins[k].Get();
        const engine::Transform* point = sharkFinPoints[k].Get();
        if (!fin || !point) continue;
        engine::Transform* t = fin->transform();
        // Height is taken out of the gap, so a fin turns and swims only along the surface. With no
        // gap left there is no direction to look in, and it keeps its rotation.
        const Vector3 d = Vector3::ProjectOnPlane(point->Position() - t->Position(), up);
        const Quaternion aim = d.SqrMagnitude() == 0 ? t->Rotation() : Quaternion::LookRotation(d, up);
        // The factor is a share of the remaining turn: a rotation speed of 2 at 0.02 s covers 4
        // percent of it this frame.
        t->SetRotation(Quaternion::Slerp(t->Rotation(), aim, fin->RotationSpeed() * deltaTime));
        // Full speed from one unit away, slower inside that: at movement speed 2 a gap of 3 gives
        // 2 units per second, a gap of 0.25 gives 0.5. The step follows the fin's own forward, so
        // it curves toward the point.
        const float speed = fin->MovementSpeed() * std::min(d.Magnitude(), 1.0f);
        t->SetPosition(t->Position() + t->Forward() * speed * deltaTime);
        engine::RaycastHit hit;
        // The ray covers 5 units above to 5 below the fin. When it hits nothing, the fin keeps its
        // height and visibility.
        if (!engine::Physics::Raycast(t->Position() + up * 5, -up, hit, 10, groundLayerMask)) continue;
        const engine::Collider* ground = hit.collider.Get();
        // The ray tests the ground mask, so water is noticed only if its layer is in both masks.
        // The layer is a bit index: layer 4 tests bit value 16. Over dry ground the fin hides but
        // goes on swimming.
        if (ground && (waterLayerMask & (1 << ground->gameObject()->Layer())) != 0) {
            fin->Toggle(true, true, false);
            t->SetPosition(hit.point + up * fin->OffsetY());
        } else {
            fin->Toggle(false, true, false);
        }
    }
}

// Later calls are ignored until Respawn clears the flag. The flag also stops OnUpdate, which would
// otherwise show the fins again after they are hidden here.
void Shark::Attack() {
    if (attacking) return;
    attacking = true;
    PlaceAtPlayer();
    for (const auto& ref : sharkFins)
        if (SharkFin* fin = ref.Get()) fin->Toggle(false, true, false);
    WorldServices::ToggleControls(false);
    if (sharkBodyAnimator) sharkBodyAnimator->SetTrigger(AnimHash::ATTACK);
}

void Shark::Respawn() {
    attacking = false;
    // Forced, because the shark may already be off while fins or the APPROACH bool still need
    // resetting.
    Toggle(false, false, true);
}

void Shark::AppearSound() { CreatureServices::Sounds().SharksAppear(0); }
void Shark::CloseinSound() { CreatureServices::Sounds().SharksAppear(1); }
void Shark::WaterSound() { CreatureServices::Sounds().WaterSplash(); }

#include "engine/assets/TypeRegistry.h"

// The return type is deduced, so this definition has to stand before the registration below uses
// it. Player, fins, masks and flags are not listed; Initialize and play set them.
constexpr auto Shark::Fields() {
    using engine::Field;
    using S = Shark;
    return engine::FieldList(Field("animator", &S::animator), Field("animatorEventHandler", &S::animatorEventHandler),
                             Field("sharkBodyPivot", &S::sharkBodyPivot), Field("sharkBodyAnimator", &S::sharkBodyAnimator),
                             Field("sharkBodyAnimatorEventHandler", &S::sharkBodyAnimatorEventHandler),
                             Field("sharkFinTemplate", &S::sharkFinTemplate), Field("sharkFinPivot", &S::sharkFinPivot),
                             Field("sharkFinPoints", &S::sharkFinPoints));
}
QV_TYPE_FIELDS(Shark)
