/*
 * Moves the visible raft after its physics body and turns the body's speed into animation and
 * sound. Initialize ties the skin to its raft, SetMovementType takes offset, turn and scale from
 * the movement data, and OnLateUpdate blends toward the pose these give. Initialize and OnReturn
 * form a pair: the first turns off collisions between the deck and the raft, the second turns them
 * on again.
 */
#include "features/vehicles/MountableSkin.h"

#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "features/creatures/CreatureServices.h"
#include "features/vehicles/Mountable.h"
#include "features/vehicles/MountableData.h"
#include "features/vehicles/MountableMovement.h"
#include "foundation/AnimHash.h"
#include "world/pawns/MovementData.h"

using engine::Quaternion;
using engine::Vector3;

MountableSkin* MountableSkin::OfTemplate(engine::GameObject* templateObject) {
    return templateObject ? templateObject->GetComponent<MountableSkin>() : nullptr;
}

void MountableSkin::Initialize(Mountable* owner, MountableSkin* skinTemplate) {
    mountable = owner;
    skinPrefab = skinTemplate;
    planet = owner ? owner->Planet() : nullptr;
    mountableMovement = owner ? owner->Movement() : nullptr;
    velocity = 0;
    moving = false;
    if (owner && owner->MountableData()) gameObject()->name = owner->MountableData()->MountableName() + "Skin";
    // SetMovementType needs the centre without any offset, so it is read here, before an offset is
    // applied for this owner.
    if (collider) defaultColliderCenter = collider->Center();
    if (owner) {
        engine::Transform* body = owner->transform();
        // As a sibling of the body the skin does not inherit its motion, which leaves OnLateUpdate
        // a gap to smooth. Taking over the pose at once keeps the skin from gliding in from
        // wherever it was before.
        transform()->SetParent(body->Parent(), true);
        transform()->SetPositionAndRotation(body->Position(), body->Rotation());
    }
    // This has to follow the assignment of mountable, since the raft's collider is read through
    // it.
    IgnoreFloor(true);
    initialized = true;
}

// Each deck collider is paired with both the skin's capsule and the raft's own; absent ones are
// skipped. The same call with false undoes it.
void MountableSkin::IgnoreFloor(bool ignore) {
    engine::Collider* raftCollider = mountable ? mountable->collider.Get() : nullptr;
    for (const auto& ref : floorColliders) {
        engine::Collider* floor = ref.Get();
        if (!floor) continue;
        if (collider) engine::Physics::IgnoreCollision(floor, collider.Get(), ignore);
        if (raftCollider) engine::Physics::IgnoreCollision(floor, raftCollider, ignore);
    }
}

void MountableSkin::OnReturn() {
    // A return without a matching Initialize, or a second one in a row, changes nothing.
    if (!initialized) return;
    initialized = false;
    IgnoreFloor(false);
}

void MountableSkin::SetMovementType(MovementType type) {
    // The animator receives the enum's integer value, so renumbering MovementType changes what it
    // sees.
    if (engine::Animator* a = animator.Get()) a->SetInteger(AnimHash::MOVEMENT_TYPE, static_cast<int>(type));
    const MovementData* data = mountableMovement ? mountableMovement->MovementData() : nullptr;
    orientation = data ? data->SkinOffsetOrientation() : Orientation{};
    // The offset is added to the stored centre, not the current one, so type changes do not pile
    // up: an offset of 0.5 followed by 0.2 ends at 0.2, not 0.7.
    if (collider) collider->SetCenter(defaultColliderCenter + orientation.offset);
    transform()->SetLocalScale(orientation.scale);
}

void MountableSkin::OnLateUpdate(float deltaTime) {
    const MountableMovement* movement = mountableMovement.Get();
    const Mountable* raft = mountable.Get();
    if (!movement || !raft) return;
    const MovementData* data = movement->MovementData();
    if (!data) return;
    const engine::Transform* body = raft->transform();
    engine::Transform* self = transform();
    // The offset is given in the body's frame and is turned into world space here, so it tilts
    // along with the raft.
    const Vector3 target = body->Position() + body->TransformVector(orientation.offset);
    // The product is the share of the gap closed this frame: a follow speed of 10 and a frame of
    // 0.02 s close a fifth of it.
    self->SetPosition(Vector3::Slerp(self->Position(), target, data->FollowSpeed() * deltaTime));
    // The factors apply from right to left: the authored turn first, then the steering heading in
    // the raft's local frame, then the body's rotation. Swapping them would give another pose.
    const Quaternion turn = body->Rotation() * Quaternion::LookRotation(movement->LocalDirection(), Vector3::Up()) *
                            Quaternion::Euler(orientation.rotation);
    self->SetRotation(Quaternion::Slerp(self->Rotation(), turn, data->TurnSpeed() * deltaTime));
    // With the default smoothing of 10 and frames of 0.02 s, a jump in speed from 0 to 5 reads 1
    // after one frame and 1.8 after two.
    velocity = engine::Mathf::Lerp(velocity, movement->LocalVelocity().Magnitude(), visualVelocitySmoothing * deltaTime);
    if (engine::Animator* a = animator.Get()) a->SetFloat(AnimHash::SPEED_Z, velocity);
    // The moving flag lets each sound play once per crossing of 0.1 instead of once per frame.
    // Since the smoothed speed is tested, the stop sound comes a little after the body halts.
    if (velocity > 0.1f && !moving) {
        moving = true;
        CreatureServices::Sounds().RaftGo();
    } else if (velocity <= 0.1f && moving) {
        moving = false;
        CreatureServices::Sounds().RaftStop();
    }
}

#include "engine/assets/TypeRegistry.h"

constexpr auto MountableSkin::Fields() {
    using engine::Field;
    using S = MountableSkin;
    // Owner, speed and flags are left out because Initialize sets them at run time.
    return engine::FieldList(Field("rigidbody", &S::rigidbody), Field("collider", &S::collider),
                             Field("floorColliders", &S::floorColliders), Field("animator", &S::animator),
                             Field("animatorEventHandler", &S::animatorEventHandler),
                             Field("visualVelocitySmoothing", &S::visualVelocitySmoothing),
                             Field("centerPoint", &S::centerPoint), Field("billboardPoint", &S::billboardPoint),
                             Field("pawnPoint", &S::pawnPoint));
}
QV_TYPE_FIELDS(MountableSkin)
