#pragma once
// A loose fragment of a broken object: a rigid body, kinematic until released, that the level
// pulls toward the planet's centre every fixed step (its planet's gravity times its own
// multiplier), and that may fade out after its release and is then parked in the trash holder.
// Gibs are not pooled: a released gib does not come back.

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/io/RecordField.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "world/level/LevelElementBehaviour.h"

#include <vector>

class GibGroup;
class Planet;

class Gib : public LevelElementBehaviour {
public:
    engine::Ref<engine::Collider> collider;
    engine::Ref<engine::Rigidbody> rigidbody;
    engine::Ref<engine::MeshRenderer> renderer;
    float gravityMultiplier = 10;  // 0 switches the gib's own gravity off
    bool dissolve = false;         // fade out and trash after release
    std::vector<engine::Ref<engine::GameObject>> attachableObjects;

    engine::Collider* Collider() const { return collider.Get(); }
    engine::Rigidbody* Rigidbody() const { return rigidbody.Get(); }
    engine::MeshRenderer* Renderer() const { return renderer.Get(); }
    GibGroup* Group() const { return gibGroup.Get(); }

    // Stores the level and its planet.
    void Initialize(Level* level) override;
    // The planet's pull.
    void OnFixedUpdate(float fixedDeltaTime) override;

    // Activates the gib's object, releases the body, fades it when set and attaches the
    // attachables.
    void Activate(float dissolveDelay, float disolveDuration);
    // Released by its group: the fade timing is drawn from the group's ranges (delay first); the
    // object's active state is left as it is.
    void Activate(GibGroup* group);
    void Dissolve(float delay, float duration);
    // Only an object with an IGibAttachable component, and only once.
    void AddAttachable(engine::GameObject* attachable);

    // Authoring: the first collider, rigid body and mesh renderer on the gib's object or below.
    void FindComponents();

    static constexpr auto Fields();  // listed in Gib.cpp
    using FieldsInSource = void;

private:
    void Release();
    void AttachAll();
    engine::Routine DissolveRoutine(float delay, float duration);

    engine::Ref<::Planet> planet;
    engine::Ref<GibGroup> gibGroup;
};
