#pragma once
// The common base of the stations the player works at (refineries and constructions): a level
// element, a savable element and an interactable at once. Keeps the level and its planet, the
// point delivered items fly to, and turns an optional billboard (its world UI) toward the camera
// after every frame. Every hook is virtual and does (nearly) nothing, for the subclasses to fill.

#include "engine/animation/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/io/RecordField.h"
#include "foundation/AnimatorEventHandler.h"
#include "world/level/IInteractable.h"
#include "world/level/ILevelElement.h"
#include "world/level/ISavableElement.h"
#include "world/pawns/IActionTarget.h"

class Level;
class Planet;

class Building : public engine::Behaviour, public ILevelElement, public ISavableElement, public IInteractable, public IActionTarget {
public:
    int elementIndex = 0;
    engine::Ref<engine::Transform> gibPoint;  // the building's own transform when not set
    engine::Ref<engine::GameObject> interactable;
    engine::Ref<engine::Transform> billboard;  // optional
    bool billboardLookAt = true;
    engine::Ref<engine::Animator> animator;
    engine::Ref<AnimatorEventHandler> animatorEventHandler;

    // ILevelElement
    bool Initialized() const override { return initialized; }
    int ExecutionOrder() const override { return 0; }
    engine::GameObject* SceneObject() const override { return gameObject(); }
    void OnEnable() override;
    void OnDisable() override;
    // Keeps the level and its planet, defaults the gib point, activates the billboard and keeps the
    // world camera's transform. Subclasses call it first and set Initialized themselves.
    void Initialize(::Level* level) override;
    void OnUpdate(float) override {}
    // The billboard.
    void OnLateUpdate(float deltaTime) override;
    void OnFixedUpdate(float) override {}

    // ISavableElement
    int ElementIndex() const override { return elementIndex; }
    void SetElementIndex(int index) override { elementIndex = index; }

    // IInteractable
    void OnInteractionEnter(Pawn*) override {}
    void OnInteractionStay(Pawn*) override {}
    void OnInteractionExit(Pawn*) override {}

    ::Level* Level() const { return level.Get(); }
    ::Planet* Planet() const { return planet.Get(); }
    engine::Transform* GibPoint() const { return gibPoint ? gibPoint.Get() : transform(); }
    engine::Animator* GetAnimator() const { return animator.Get(); }
    AnimatorEventHandler* GetAnimatorEventHandler() const { return animatorEventHandler.Get(); }

    static constexpr auto Fields() {
        using engine::Field;
        using B = Building;
        return engine::FieldList(Field("elementIndex", &B::elementIndex), Field("gibPoint", &B::gibPoint),
                                 Field("interactable", &B::interactable), Field("billboard", &B::billboard),
                                 Field("billboardLookAt", &B::billboardLookAt), Field("animator", &B::animator),
                                 Field("animatorEventHandler", &B::animatorEventHandler));
    }

protected:
    void SetInitialized(bool value) { initialized = value; }

    engine::Ref<engine::Transform> worldCameraTransform;

private:
    engine::Ref<::Level> level;
    engine::Ref<::Planet> planet;
    bool initialized = false;
};
