#pragma once
// The pooled model of a piece of armor that a pawn wears at its chest or head.

#include "core/IPoolable.h"
#include "engine/animation/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/io/RecordField.h"
#include "features/economy/ArmorData.h"
#include "world/pawns/IPawnArmor.h"

class Armor : public engine::Behaviour, public IPoolable, public IPawnArmor {
public:
    engine::Ref<::ArmorData> armorData;
    engine::Ref<engine::Animator> animator;

    void Initialize(Pawn* pawn, ::ArmorData* data) override;
    ::ArmorData* Data() const override { return armorData.Get(); }
    ::ArmorData* ArmorData() const { return armorData.Get(); }
    // As a tool's, without trails and detectors; the animator is left alone while the object is
    // inactive in the hierarchy.
    void Toggle(bool enable, bool animate, bool force) override;

    void OnSpawn() override {}
    void OnReturn() override;

    Pawn* Holder() const { return pawn.Get(); }
    bool Active() const { return active; }

    static constexpr auto Fields();  // listed in Armor.cpp
    using FieldsInSource = void;

private:
    engine::Ref<Pawn> pawn;
    bool active = false;
    bool initialized = false;
};
