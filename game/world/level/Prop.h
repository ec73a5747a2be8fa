#pragma once
// A decorative object of a level: its parts take the meshes and materials of the current
// environment's skin for its key, and it gets a random orientation per axis (seeded per level,
// so the same on every load).

#include "core/assets/AuthoredValueFields.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/io/RecordField.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "foundation/Optional.h"
#include "foundation/RangeF.h"
#include "world/level/EnvironmentData.h"
#include "world/level/PropSkinData.h"

#include <span>
#include <string>
#include <vector>

class Prop : public engine::Behaviour {
public:
    struct PropPart {
        engine::Ref<engine::MeshRenderer> meshRenderer;
        engine::Ref<engine::MeshFilter> meshFilter;
        engine::Ref<engine::Collider> collider;  // optional

        static constexpr auto Fields();  // listed in Prop.cpp
        using FieldsInSource = void;
    };

    std::string key;
    engine::Ref<EnvironmentData> environment;  // the environment last applied
    std::vector<engine::Ref<engine::GameObject>> partObjects;  // authoring input of `parts`
    Optional<RangeF> randomRotationX;
    Optional<RangeF> randomRotationY;
    Optional<RangeF> randomRotationZ;
    std::vector<PropPart> parts;

    const std::string& Key() const { return key; }
    EnvironmentData* Environment() const { return environment.Get(); }

    // The skin of the environment manager's current environment.
    void SetCurrentSkin();
    // The loaded skin at environment key + prop key, falling back to the default environment's;
    // a missing or unloaded skin is logged and leaves the prop as it is.
    void SetSkin(EnvironmentData* environmentData);
    void SetSkin(const PropSkinData* propSkinData);
    void SetSkin(std::span<const PropSkinPart> skinParts);
    void ToggleColliders(bool enable);
    // Per axis, a random angle from its range when enabled, else the current world angle.
    void SetOrientation();

    static constexpr auto Fields();  // listed in Prop.cpp
    using FieldsInSource = void;
};
