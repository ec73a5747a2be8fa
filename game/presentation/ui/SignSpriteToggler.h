#pragma once
// The distance rule of WorldUIToggler for a sign's sprite: its alpha fades with the squared
// distance to the world camera (the remote limits) and the renderer is on only within the far one.

#include "engine/core/Ref.h"
#include "engine/io/RecordField.h"
#include "engine/render/SpriteRenderer.h"
#include "world/level/LevelElementBehaviour.h"

class SignSpriteToggler : public LevelElementBehaviour {
public:
    // Authored.
    engine::Ref<engine::SpriteRenderer> spriteRenderer;

    float minDistance = 2800;
    float maxDistance = 3900;

    void Initialize(::Level* level) override;
    void OnUpdate(float deltaTime) override;

    static constexpr auto Fields();  // listed in SignSpriteToggler.cpp
    using FieldsInSource = void;

private:
    engine::Transform* cachedTransform = nullptr;
};
