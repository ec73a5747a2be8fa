#pragma once
// An object that the level drives: the level calls its per-frame, late and fixed operations (it
// has no engine update callbacks of its own for this). ExecutionOrder is 1 for pawns and 0 for
// every other element; the level sorts its list by it once, highest first, and walks the list
// from the last entry to the first.
//
// Contract: Initialized is false until Initialize(level) ran; Initialize stores the level. The
// enable hook (the component's OnEnable) calls level->ToggleLevelElement(this, true) and the
// disable hook (OnDisable) calls it with false; both do nothing before Initialize.

namespace engine {
class GameObject;
}
class Level;

class ILevelElement {
public:
    virtual ~ILevelElement() = default;

    virtual bool Initialized() const = 0;
    virtual int ExecutionOrder() const = 0;
    // The element's own scene object.
    virtual engine::GameObject* SceneObject() const = 0;
    virtual void OnEnable() = 0;
    virtual void OnDisable() = 0;
    virtual void Initialize(Level* level) = 0;
    virtual void OnUpdate(float deltaTime) = 0;
    virtual void OnLateUpdate(float deltaTime) = 0;
    virtual void OnFixedUpdate(float fixedDeltaTime) = 0;
};
