/*
 * Attaches a pooled armor model to a pawn's chest or head and shows or hides it through its
 * animator. Initialize binds the holder and leaves the model hidden, Toggle changes that, and
 * OnReturn lets go of the holder.
 */
#include "features/economy/Armor.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "foundation/AnimHash.h"
#include "world/pawns/Pawn.h"
#include "world/pawns/PawnSkin.h"

void Armor::Initialize(Pawn* holder, ::ArmorData* data) {
    pawn = engine::Ref<Pawn>(holder);
    armorData = engine::Ref<::ArmorData>(data);
    // Forced, since a reused model may carry the animator state of its last wearer.
    Toggle(false, false, true);
    if (PawnSkin* skin = holder ? holder->Skin() : nullptr) {
        const ArmorType type = data ? data->Type() : ArmorType::None;
        if (type == ArmorType::Chestplate)
            transform()->SetParent(skin->ChestPoint(), true);
        else if (type == ArmorType::Helmet)
            transform()->SetParent(skin->HeadPoint(), true);
    }
    // These values are relative to the parent, so they have to follow SetParent; the model then
    // sits exactly on the point.
    transform()->SetLocalPositionAndRotation(engine::Vector3::Zero(), engine::Quaternion::Identity());
    transform()->SetLocalScale(engine::Vector3::One());
    initialized = true;
}

void Armor::Toggle(bool enable, bool animate, bool force) {
    if (enable == active && !force) return;
    // Stored before the early return, so Active stays right even when the animator cannot be
    // driven.
    active = enable;
    engine::Animator* anim = animator.Get();
    if (!anim || !gameObject()->ActiveInHierarchy()) return;
    if (animate) anim->SetTrigger(enable ? AnimHash::APPEAR : AnimHash::DISAPPEAR);
    anim->SetBool(AnimHash::VISIBLE, enable);
}

void Armor::OnReturn() {
    // Makes a return without a preceding Initialize, or a second return, do nothing.
    if (!initialized) return;
    initialized = false;
    Toggle(false, false, true);
    pawn = nullptr;
}

#include "engine/assets/TypeRegistry.h"

constexpr auto Armor::Fields() {
    using engine::Field;
    return engine::FieldList(Field("armorData", &Armor::armorData), Field("animator", &Armor::animator));
}
QV_TYPE_FIELDS(Armor)
