/*
 * Turns a fixed piece into a falling, fading one. Initialize remembers the planet, and
 * OnFixedUpdate pulls the body toward it. Either Activate makes the body dynamic, starts the fade
 * when dissolve is set and hands the gib to its attachables, in that order. The fade runs as a
 * coroutine over the renderer's materials and ends by giving the object to TrashManager.
 */
#include "world/level/Gib.h"

#include "engine/assets/TypeRegistry.h"

#include "core/TrashManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "foundation/Curves.h"
#include "foundation/ShaderHash.h"
#include "world/level/GibGroup.h"
#include "world/level/IGibAttachable.h"
#include "world/level/Level.h"
#include "world/level/Planet.h"

constexpr auto Gib::Fields() {
    using engine::Field;
    return engine::FieldList(Field("collider", &Gib::collider), Field("rigidbody", &Gib::rigidbody),
                             Field("renderer", &Gib::renderer), Field("gravityMultiplier", &Gib::gravityMultiplier),
                             Field("dissolve", &Gib::dissolve), Field("attachableObjects", &Gib::attachableObjects));
}

void Gib::Initialize(Level* owner) {
    planet = engine::Ref<::Planet>(owner ? owner->Planet() : nullptr);
    LevelElementBehaviour::Initialize(owner);
}

void Gib::OnFixedUpdate(float fixedDeltaTime) {
    if (gravityMultiplier == 0) return;
    const ::Planet* body = planet.Get();
    engine::Rigidbody* rb = rigidbody.Get();
    if (!body || !rb) return;
    // The normal points away from the planet, hence the minus. VelocityChange ignores mass, so the
    // step time is multiplied in here: gravity 2, multiplier 10 and a step of 0.02 add 0.4 to the
    // falling speed.
    const engine::Vector3 change = -body->GetNormal(transform()->Position()) * body->Gravity() * gravityMultiplier * fixedDeltaTime;
    rb->AddForce(change, engine::ForceMode::VelocityChange);
}

void Gib::Release() {
    if (engine::Rigidbody* rb = rigidbody.Get()) rb->SetIsKinematic(false);
}

void Gib::AttachAll() {
    for (const auto& ref : attachableObjects)
        if (const engine::GameObject* object = ref.Get())
            if (IGibAttachable* attachable = object->GetComponent<IGibAttachable>()) attachable->AttachToGib(this);
}

void Gib::Activate(float dissolveDelay, float disolveDuration) {
    gameObject()->SetActive(true);
    Release();
    Dissolve(dissolveDelay, disolveDuration);
    AttachAll();
}

void Gib::Activate(GibGroup* group) {
    gibGroup = engine::Ref<GibGroup>(group);
    Release();
    // Both draws are made even when dissolve is off; Dissolve then ignores them.
    const float delay = group ? group->dissolve.delay.GetRandom() : 0;
    const float duration = group ? group->dissolve.duration.GetRandom() : 0;
    Dissolve(delay, duration);
    AttachAll();
}

void Gib::Dissolve(float delay, float duration) {
    if (dissolve) StartCoroutine(DissolveRoutine(delay, duration));
}

engine::Routine Gib::DissolveRoutine(float delay, float duration) {
    if (delay > 0) co_await engine::WaitForSeconds{delay};
    float t = 0;
    const engine::MeshRenderer* fading = renderer.Get();
    const int materials = fading ? fading->MaterialCount() : 0;
    engine::MaterialPropertyBlock block;
    while (true) {
        t += engine::Time::DeltaTime() / duration;
        const float visibility = Curves::easeOut.Evaluate(1 - t);
        if (engine::MeshRenderer* r = renderer.Get())
            for (int i = 0; i < materials; ++i) {
                // One block serves the materials in turn; refilling it from slot i first keeps
                // that slot's other values when it is written back.
                r->GetPropertyBlock(block, i);
                block.SetFloat(ShaderHash::VISIBILITY, visibility);
                r->SetPropertyBlock(block, i);
            }
        // The end test comes after the wait, so the last visibility stays on screen for a frame.
        // With duration 0.5 and frames of 0.25, t is 0.5, then 1, and the object is trashed on the
        // frame after that.
        co_await engine::NextFrame{};
        if (t >= 1) {
            TrashManager::Trash(gameObject(), true);
            co_return;
        }
    }
}

void Gib::AddAttachable(engine::GameObject* attachable) {
    if (!attachable || !attachable->GetComponent<IGibAttachable>()) return;
    for (const auto& ref : attachableObjects)
        if (ref.Get() == attachable) return;
    attachableObjects.emplace_back(attachable);
}

void Gib::FindComponents() {
    collider = engine::Ref<engine::Collider>(GetComponentInChildren<engine::Collider>(true));
    rigidbody = engine::Ref<engine::Rigidbody>(GetComponentInChildren<engine::Rigidbody>(true));
    renderer = engine::Ref<engine::MeshRenderer>(GetComponentInChildren<engine::MeshRenderer>(true));
}

QV_TYPE_FIELDS(Gib)
