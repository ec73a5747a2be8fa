/*
 * Steers a guide arrow towards the closest source of a resource. Activate stores the origin, the
 * transform to follow and the type, then asks UpdateTarget for a target. OnLateUpdate repeats that
 * search at intervals, moves and turns the arrow every frame while active, and ends guidance
 * through Deactivate once there is no target or it is reached. Showing and hiding go through the
 * animator when it has a controller, otherwise through switching the parts on and off.
 */
#include "features/economy/ResourceGuide.h"

#include "core/EventManager.h"
#include "core/PoolManager.h"
#include "core/assets/AssetManager.h"
#include "core/assets/LevelAssetsData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "features/economy/PickupObject.h"
#include "features/economy/Refinery.h"
#include "features/economy/Resource.h"
#include "foundation/AnimHash.h"
#include "world/level/Level.h"
#include "world/pawns/PawnSkin.h"
#include "world/pawns/Player.h"

#include <algorithm>

void ResourceGuide::Initialize(::Level* owner) {
    level = engine::Ref<::Level>(owner);
    if (owner) transform()->SetParent(owner->transform(), true);
    ShowWithoutAnimator(active);
}

void ResourceGuide::ShowWithoutAnimator(bool show) {
    if (const engine::Animator* anim = animator.Get(); anim && anim->RuntimeAnimatorController()) return;
    // The guide's own transform is skipped: it may double as one of the parts, and switching its
    // object off would take the whole guide with it.
    for (engine::Transform* part : {arrowPivot.Get(), previewObjectPoint.Get()})
        if (part && part != transform()) part->gameObject()->SetActive(show);
}

void ResourceGuide::Activate(engine::Transform* originTransform, engine::Transform* followTransform, ResourceType type) {
    origin = engine::Ref<engine::Transform>(originTransform);
    follow = engine::Ref<engine::Transform>(followTransform);
    resourceType = type;
    if (!UpdateTarget()) {
        Deactivate();
        return;
    }
    // Deactivate leaves the preview in place, so asking for the same type again reuses it instead
    // of going through the pool.
    if (type != currentResourceType) {
        currentResourceType = type;
        const ::LevelAssetsData* catalogue = AssetManager::I() ? AssetManager::I()->LevelAssetsData() : nullptr;
        const ResourceData* data = catalogue ? catalogue->GetResourceData(type) : nullptr;
        engine::GameObject* pickup = data ? data->Pickup() : nullptr;
        SetPreview(pickup ? pickup->GetComponent<PickupObject>() : nullptr);
    }
    engine::Animator* anim = animator.Get();
    // Retargeting a visible guide keeps its pose, and OnLateUpdate turns it smoothly to the new
    // target. A fresh start is placed directly, or it would glide in from where it was last left.
    if (active) {
        if (anim) anim->SetTrigger(AnimHash::POP);
        return;
    }
    active = true;
    if (followTransform) transform()->SetPosition(followTransform->Position());
    if (engine::Transform* arrow = arrowPivot.Get()) {
        if (originTransform)
            arrow->SetRotation(engine::Quaternion::LookRotation(originTransform->Forward(), originTransform->Up()) * arrowOrientation.Rotation());
        arrow->SetLocalPosition(arrowOrientation.Offset());
    }
    if (anim) {
        anim->SetTrigger(AnimHash::SHOW);
        anim->SetBool(AnimHash::VISIBLE, true);
    }
    ShowWithoutAnimator(true);
}

void ResourceGuide::ActivateDebug() {
    ::Level* owner = level.Get();
    Player* player = owner ? owner->Player() : nullptr;
    PawnSkin* skin = player ? player->Skin() : nullptr;
    if (!skin) return;
    Activate(skin->transform(), skin->BillboardPoint(), debugResourceType);
}

void ResourceGuide::Deactivate() {
    EventManager::Events().GuidanceDeactivated().Invoke();
    if (!active) return;
    active = false;
    if (engine::Animator* anim = animator.Get()) {
        anim->SetTrigger(AnimHash::HIDE);
        anim->SetBool(AnimHash::VISIBLE, false);
    }
    ShowWithoutAnimator(false);
}

void ResourceGuide::SetPreview(PickupObject* prefab) {
    // The old preview goes back under the template it was spawned from, so this must happen before
    // that template is overwritten.
    if (PickupObject* shown = currentPreviewObject.Get()) PoolManager::Return(currentPreviewObjectPrefab.Get(), shown);
    currentPreviewObject = nullptr;
    currentPreviewObjectPrefab = engine::Ref<PickupObject>(prefab);
    if (!prefab) return;
    PickupObject* preview = PoolManager::Spawn(prefab, 1, 1);
    if (!preview) return;
    currentPreviewObject = engine::Ref<PickupObject>(preview);
    engine::Transform* t = preview->transform();
    t->SetParent(previewObjectPoint ? previewObjectPoint.Get() : transform(), false);
    t->SetLocalScale(engine::Vector3::One());
    t->SetLocalPositionAndRotation(engine::Vector3::Zero(), engine::Quaternion::Identity());
}

bool ResourceGuide::UpdateTarget() {
    ::Level* owner = level.Get();
    const engine::Transform* from = origin.Get();
    resourceTransform = nullptr;
    if (!owner || !from) return false;
    engine::Transform* target = nullptr;
    // A node takes precedence even if a refinery is nearer; refineries are looked up only when no
    // node is found.
    if (Resource* resource = owner->GetClosestResource(from->Position(), resourceType, true)) {
        target = resource->transform();
    } else {
        const RefineryType type = owner->GetRefineryTypeWithProduct(resourceType);
        if (type == RefineryType::None) return false;
        Refinery* refinery = owner->GetClosestRefinery(from->Position(), type);
        if (!refinery) return false;
        target = refinery->transform();
    }
    resourceTransform = engine::Ref<engine::Transform>(target);
    targetPosition = target->Position();
    return !TargetReached();
}

bool ResourceGuide::TargetReached() const {
    const engine::Transform* from = origin.Get();
    const engine::Transform* target = resourceTransform.Get();
    if (!from || !target) return false;
    // Measured in the origin's own space with height dropped, so a target straight above or below
    // still counts as reached. With an unscaled origin the limit is 3 units: a local offset of (2,
    // 5, 2) gives 4 + 4 = 8, below 9, while (3, 0, 0) gives 9 and is not reached.
    engine::Vector3 local = from->InverseTransformPoint(target->Position());
    local.y = 0;
    return local.SqrMagnitude() < TARGET_REACHED_RANGE_SQR;
}

void ResourceGuide::OnLateUpdate(float deltaTime) {
    if (!active) return;
    // The search runs at most about ten times a second; on the frames between, the distance test
    // alone decides arrival. UpdateTarget ends with that same test, so both branches cover it.
    if (engine::Time::Time() > targetRefreshTime) {
        targetRefreshTime = engine::Time::Time() + 0.1f;
        if (!UpdateTarget()) {
            Deactivate();
            return;
        }
    } else if (TargetReached()) {
        Deactivate();
        return;
    }
    const engine::Transform* from = origin.Get();
    // Moves by a share of the remaining gap: at speed 10 and a 0.02 s frame that is 0.2. The clamp
    // keeps a long frame, such as 0.2 s giving 2, from overshooting.
    if (const engine::Transform* followed = follow.Get())
        transform()->SetPosition(
            engine::Vector3::Lerp(transform()->Position(), followed->Position(), std::clamp(arrowFollowSpeed * deltaTime, 0.0f, 1.0f)));
    engine::Transform* arrow = arrowPivot.Get();
    if (!from || !arrow) return;
    const engine::Vector3 up = from->Up();
    // Removing the part along the origin's up keeps the arrow level for the player, whichever way
    // up points there.
    const engine::Vector3 direction = engine::Vector3::ProjectOnPlane(targetPosition - from->Position(), up);
    arrowRotation = engine::Quaternion::LookRotation(direction, up) * arrowOrientation.Rotation();
    arrow->SetRotation(engine::Quaternion::Slerp(arrow->Rotation(), arrowRotation, std::clamp(arrowRotationSpeed * deltaTime, 0.0f, 1.0f)));
    arrow->SetLocalPosition(arrowOrientation.Offset());
}

#include "engine/assets/TypeRegistry.h"

constexpr auto ResourceGuide::Fields() {
    using engine::Field;
    using G = ResourceGuide;
    return engine::FieldList(Field("arrowPivot", &G::arrowPivot), Field("previewObjectPoint", &G::previewObjectPoint),
                             Field("arrowFollowSpeed", &G::arrowFollowSpeed), Field("arrowRotationSpeed", &G::arrowRotationSpeed),
                             Field("arrowOrientation", &G::arrowOrientation), Field("animator", &G::animator),
                             Field("debugResourceType", &G::debugResourceType));
}
QV_TYPE_FIELDS(ResourceGuide)
