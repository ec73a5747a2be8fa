#pragma once
// The part that the world's level elements share: the initialised flag, the stored level and the
// enable and disable hooks, which (once initialised) add the element to and remove it from its
// level's update list. An element derives from this and overrides the per-frame operations it
// needs.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "world/level/ILevelElement.h"

class LevelElementBehaviour : public engine::Behaviour, public ILevelElement {
public:
    bool Initialized() const override { return initialized; }
    int ExecutionOrder() const override { return 0; }
    engine::GameObject* SceneObject() const override { return gameObject(); }
    void OnEnable() override;
    void OnDisable() override;
    // Stores the level and sets Initialized.
    void Initialize(::Level* owner) override;
    void OnUpdate(float) override {}
    void OnLateUpdate(float) override {}
    void OnFixedUpdate(float) override {}

protected:
    ::Level* StoredLevel() const { return level.Get(); }
    void SetInitialized(bool value) { initialized = value; }

private:
    engine::Ref<::Level> level;
    bool initialized = false;
};
