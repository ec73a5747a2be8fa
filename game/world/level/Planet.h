#pragma once
// The planet body of a level: its centre (the transform's position), ground radius, gravity and
// ground-clipping margin. There is no global gravity: falling bodies are pulled toward the centre
// and surface objects take GetNormal(position) as their up. As a level element it turns two
// decorative contents every frame.

#include "engine/core/Ref.h"
#include "engine/io/RecordField.h"
#include "engine/math/Vector3.h"
#include "world/level/LevelElementBehaviour.h"
#include "world/level/PlanetType.h"

class Planet : public LevelElementBehaviour {
public:
    ::PlanetType planetType = ::PlanetType::Default;
    engine::Ref<engine::Transform> orbitingContent;
    engine::Ref<engine::Transform> rotatingContent;
    engine::Vector3 orbitingTorque;  // degrees per second about the world axes
    engine::Vector3 rotatingTorque;  // degrees per second about the world axes
    float radius = 1;
    float gravity = 20;
    float groundClippingThresshold = 2;  // how far below the radius a body may sink

    ::PlanetType PlanetType() const { return planetType; }
    engine::Transform* OrbitingContent() const { return orbitingContent.Get(); }
    engine::Transform* RotatingContent() const { return rotatingContent.Get(); }
    float Radius() const { return radius; }
    float Gravity() const { return gravity; }
    float GroundClippingThresshold() const { return groundClippingThresshold; }
    ::Level* Level() const { return StoredLevel(); }

    // Turns the contents.
    void OnUpdate(float deltaTime) override;

    void SetGravity(float value) { gravity = value; }
    // From the centre to the point (not normalised: its length is the distance from the centre).
    engine::Vector3 GetDirection(engine::Vector3 toPosition) const;
    // The local up at the point; the zero vector at the centre itself.
    engine::Vector3 GetNormal(engine::Vector3 toPosition) const;

    static constexpr auto Fields();  // listed in Planet.cpp
    using FieldsInSource = void;
};
