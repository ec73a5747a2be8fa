#pragma once
// An object driven by a planet. Declared for completeness of the world's interfaces; nothing in
// the game implements or calls it.

class Planet;

class IPlanetElement {
public:
    virtual ~IPlanetElement() = default;

    virtual void Initialize(Planet* planet) = 0;
    virtual void OnUpdate(float deltaTime) = 0;
    virtual void OnLateUpdate(float deltaTime) = 0;
    virtual void OnFixedUpdate(float fixedDeltaTime) = 0;
};
