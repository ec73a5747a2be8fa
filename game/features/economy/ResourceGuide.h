#pragma once
// The player's guide arrow: points from the player to the nearest node of a chosen resource type,
// or to a refinery that makes it, shows a preview of the resource, and hides itself on arrival.

#include "engine/animation/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/io/RecordField.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "features/economy/ResourceType.h"
#include "foundation/Orientation.h"

class Level;
class PickupObject;

class ResourceGuide : public engine::Behaviour {
public:
    static constexpr float TARGET_REACHED_RANGE_SQR = 9.0f;

    engine::Ref<engine::Transform> arrowPivot;
    engine::Ref<engine::Transform> previewObjectPoint;
    float arrowFollowSpeed = 10;
    float arrowRotationSpeed = 10;
    Orientation arrowOrientation;
    engine::Ref<engine::Animator> animator;
    ResourceType debugResourceType = ResourceType::None;

    // Keeps the level and parents the guide under it (world pose kept).
    void Initialize(::Level* level);
    // Starts or retargets guidance.
    void Activate(engine::Transform* origin, engine::Transform* follow, ResourceType resourceType);
    void ActivateDebug();
    // Raises GuidanceDeactivated always; hides the arrow when shown.
    void Deactivate();
    // Called by the player after every frame's updates.
    void OnLateUpdate(float deltaTime);

    bool Active() const { return active; }
    ResourceType CurrentResourceType() const { return currentResourceType; }
    engine::Transform* Target() const { return resourceTransform.Get(); }
    PickupObject* PreviewObject() const { return currentPreviewObject.Get(); }

    static constexpr auto Fields();  // listed in ResourceGuide.cpp
    using FieldsInSource = void;

private:
    // Whether there is a target not yet reached.
    bool UpdateTarget();
    bool TargetReached() const;
    void SetPreview(PickupObject* prefab);
    // Without an animated guide, the arrow and the preview are simply switched on and off.
    void ShowWithoutAnimator(bool show);

    bool active = false;
    engine::Ref<::Level> level;
    engine::Ref<engine::Transform> origin;
    engine::Ref<engine::Transform> follow;
    ResourceType resourceType = ResourceType::None;
    engine::Ref<engine::Transform> resourceTransform;
    ResourceType currentResourceType = ResourceType::None;
    engine::Ref<PickupObject> currentPreviewObject;
    engine::Ref<PickupObject> currentPreviewObjectPrefab;
    engine::Vector3 targetPosition = engine::Vector3::Zero();
    engine::Quaternion arrowRotation = engine::Quaternion::Identity();
    float targetRefreshTime = 0;
};
