#include "engine/core/Object.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace engine {

namespace {

// Freed life blocks, handed out again by NewLife. Sanitizer builds allocate each block on its own
// so that a use after the last release is still caught.
std::vector<detail::ObjectLife*>& FreeLives() {
    static auto* lives = new std::vector<detail::ObjectLife*>();  // outlives every static object
    return *lives;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool POOL_LIVES = false;
#else
constexpr bool POOL_LIVES = true;
#endif
constexpr std::size_t LIFE_CHUNK = 256;

}  // namespace

detail::ObjectLife* detail::NewLife() {
    if constexpr (!POOL_LIVES) return new ObjectLife();
    auto& lives = FreeLives();
    if (lives.empty()) {
        // A chunk at a time; chunks are never returned (they stay reachable through the list).
        auto* chunk = new ObjectLife[LIFE_CHUNK];
        lives.reserve(lives.size() + LIFE_CHUNK);
        for (std::size_t i = LIFE_CHUNK; i-- > 0;) lives.push_back(&chunk[i]);
    }
    ObjectLife* life = lives.back();
    lives.pop_back();
    *life = ObjectLife();
    return life;
}

void detail::FreeLife(ObjectLife* life) {
    if constexpr (!POOL_LIVES) {
        delete life;
        return;
    }
    FreeLives().push_back(life);
}

namespace {

InstanceId& LastInstanceId() {
    static InstanceId last = 0;
    return last;
}

InstanceId NextInstanceId() { return ++LastInstanceId(); }

struct PendingDestroy {
    Ref<Object> target;
    float time;  // game time at which it is due
};

std::vector<PendingDestroy>& PendingDestroys() {
    static auto* queue = new std::vector<PendingDestroy>();  // outlives every static object
    return *queue;
}

bool RefuseTransform(Object* obj) {
    if (!dynamic_cast<Transform*>(obj)) return false;
    Debug::LogError("Destroying the transform component is not permitted. Destroy the game object instead.", obj);
    return true;
}

}  // namespace

void detail::SkipInstanceIds(InstanceId next) { LastInstanceId() = std::max(LastInstanceId(), next - 1); }

Object::Object() : life(detail::NewLife()), instanceId(NextInstanceId()) {}

Object::Object(std::string objectName) : Object() { name = std::move(objectName); }

Object::~Object() {
    life->alive = false;
    detail::ReleaseLife(life);
}

void Object::DestroyNow() {
    BeginDestroying();
    MarkDead();
}

void Object::Destroy(Object* obj, float delay) {
    if (!obj || obj->destroying || RefuseTransform(obj)) return;
    const float due = delay > 0 ? Time::Time() + delay : -std::numeric_limits<float>::infinity();
    PendingDestroys().push_back(PendingDestroy{Ref<Object>(obj), due});
}

void Object::DestroyImmediate(Object* obj) {
    if (!obj || obj->destroying || RefuseTransform(obj)) return;
    obj->DestroyNow();
}

void Object::DontDestroyOnLoad(Object* obj) {
    if (!obj) return;
    GameObject* go = dynamic_cast<GameObject*>(obj);
    if (!go)
        if (auto* c = dynamic_cast<Component*>(obj)) go = c->gameObject();
    if (!go || go->IsDestroyed()) return;
    if (go->transform()->Parent()) {
        Debug::LogWarning("DontDestroyOnLoad only works for root GameObjects or components on root GameObjects.", go);
        return;
    }
    SceneManager::MoveGameObjectToScene(go, SceneManager::KeptScene());
}

void Object::ProcessPendingDestroys() {
    auto& queue = PendingDestroys();
    if (queue.empty()) return;
    const float now = Time::Time();
    // Destructions requested by OnDestroy callbacks meanwhile are run in this pass as well.
    for (std::size_t i = 0; i < queue.size(); ++i) {
        if (!queue[i].target || queue[i].time > now) continue;
        Ref<Object> target = std::move(queue[i].target);
        DestroyImmediate(target.Get());
    }
    std::erase_if(queue, [](const PendingDestroy& p) { return !p.target; });
}

void Object::ClearPendingDestroys() { PendingDestroys().clear(); }

}  // namespace engine
