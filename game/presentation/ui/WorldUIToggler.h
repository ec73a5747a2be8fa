#pragma once
// Shows a world-space canvas only while the world camera is near, fading it with distance: fully
// opaque within `minDistance`, off beyond `maxDistance` (both squared distances). The two limits
// come from the authored overrides when they are on, else from the remote worldUIMinRenderDistance
// and worldUIMaxRenderDistance. Driven by the level like every level element.

#include "core/assets/AuthoredValueFields.h"
#include "engine/core/Ref.h"
#include "engine/io/RecordField.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "foundation/Optional.h"
#include "world/level/LevelElementBehaviour.h"

class WorldUIToggler : public LevelElementBehaviour {
public:
    // Authored.
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::Canvas> canvas;
    Optional<float> minDistanceOverride{2800, true};
    Optional<float> maxDistanceOverride{3900, true};

    float minDistance = 2800;
    float maxDistance = 3900;

    void Initialize(::Level* level) override;
    void OnUpdate(float deltaTime) override;

    // InverseLerp(max, min, d): 0 at the cut-off, 1 at `min` and nearer.
    static float Fade(float squaredDistance, float min, float max);

    static constexpr auto Fields();  // listed in WorldUIToggler.cpp
    using FieldsInSource = void;

private:
    engine::Transform* cachedTransform = nullptr;
};
