/*
 * Keeps a process-wide table of object pools, looked up by the instance id of the template object.
 * Each pool moves its objects between an active list and an inactive queue: handing out takes from
 * the front of the queue, giving back adds to its end with a new expiry, and the clean-up destroys
 * what has expired. Activation, parking and IPoolable calls can run game code that comes back into
 * the pool, so the lists are updated before those calls and handles are tested again after them.
 */
#include "core/PoolManager.h"

#include "core/TrashManager.h"
#include "engine/core/Debug.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <unordered_map>

namespace {

// The vector owns the pools and the map only points at them. Growing the vector moves the
// unique_ptrs but not the pools, so the map's pointers hold until Shutdown empties both.
struct PoolTable {
    engine::Ref<engine::Transform> poolHolder;
    std::vector<std::unique_ptr<PoolManager::GenericPool>> pools;  // in the order they were made
    std::unordered_map<engine::InstanceId, PoolManager::GenericPool*> byTemplate;  // template object's instance id
};

PoolTable& Table() {
    static auto* table = new PoolTable();  // outlives every static object
    return *table;
}

bool Gone(const engine::Ref<engine::GameObject>& object) { return !object || object->IsDestroyed(); }

}  // namespace

void PoolManager::GenericPool::IncreasePoolSize(int amount) {
    engine::GameObject* original = templateObject.Get();
    if (!original) {
        if (amount > 0) engine::Debug::LogError("The template of this pool is gone; no object can be made.");
        return;
    }
    engine::Transform* holder = PoolManager::PoolHolder();
    // Stops at the first copy that fails, so the pool may grow by less than asked; an amount of
    // zero or less adds nothing.
    for (int i = 0; i < amount; ++i) {
        engine::GameObject* copy = engine::Instantiate(original, holder);
        if (!copy) return;
        copy->SetActive(false);
        // A new object ages like a returned one: made at time 5, it expires at 25 if nobody takes
        // it.
        inactiveObjects.push_back({engine::Ref<engine::GameObject>(copy), engine::Time::Time() + DESTROY_DELAY});
    }
}

engine::GameObject* PoolManager::GenericPool::GetSceneObject(int sizeIncreaseStep) {
    // Objects destroyed from outside are dropped on the way.
    while (!inactiveObjects.empty() && Gone(inactiveObjects.front().object)) inactiveObjects.pop_front();
    // A step of 0 or less still makes one object.
    if (inactiveObjects.empty()) IncreasePoolSize(std::max(sizeIncreaseStep, 1));
    if (inactiveObjects.empty()) return nullptr;

    engine::Ref<engine::GameObject> object = std::move(inactiveObjects.front().object);
    inactiveObjects.pop_front();
    // Listed as handed out before its callbacks run, so a callback that uses the pool sees it.
    activeObjects.push_back(object);
    object->SetActive(true);
    // Activation can run code that destroys the object, so the handle is tested before the
    // component lookup.
    if (!object) return nullptr;
    if (auto* poolable = object->GetComponent<IPoolable>()) poolable->OnSpawn();
    return object.Get();
}

void PoolManager::GenericPool::ReturnSceneObject(engine::GameObject* poolObject) {
    if (!poolObject) return;
    // Searches from the newest. An object given back twice is no longer listed the second time, so
    // nothing happens.
    for (int i = static_cast<int>(activeObjects.size()) - 1; i >= 0; --i) {
        if (activeObjects[static_cast<std::size_t>(i)].Get() == poolObject) {
            ReturnObject(i);
            return;
        }
    }
}

// Both lists are settled before Park runs callbacks, so a callback that gives the same object back
// finds it gone from the active list. An index out of range is ignored, and a destroyed object is
// dropped rather than queued.
void PoolManager::GenericPool::ReturnObject(int index) {
    if (index < 0 || index >= static_cast<int>(activeObjects.size())) return;
    engine::Ref<engine::GameObject> object = std::move(activeObjects[static_cast<std::size_t>(index)]);
    activeObjects.erase(activeObjects.begin() + index);
    if (Gone(object)) return;
    inactiveObjects.push_back({object, engine::Time::Time() + DESTROY_DELAY});
    Park(object.Get());
}

void PoolManager::GenericPool::Park(engine::GameObject* poolObject) {
    // The raw pointer can't tell whether deactivation destroyed the object; this handle can, and
    // it guards the OnReturn lookup.
    engine::Ref<engine::GameObject> object(poolObject);
    engine::Transform* holder = PoolManager::PoolHolder();
    if (holder && poolObject->transform()->Parent() != holder) poolObject->transform()->SetParent(holder, true);
    poolObject->SetActive(false);
    if (!object) return;
    if (auto* poolable = poolObject->GetComponent<IPoolable>()) poolable->OnReturn();
}

void PoolManager::GenericPool::ResetPool() {
    // OnReturn may give back other objects of this pool: the index is brought back in range at
    // every step, and objects handed out meanwhile are left out.
    for (int i = static_cast<int>(activeObjects.size()) - 1; i >= 0; --i) {
        // With five objects out, i starts at 4. If that OnReturn gives back two more, two remain,
        // i steps to 3 and is cut to 1 here.
        i = std::min(i, static_cast<int>(activeObjects.size()) - 1);
        if (i < 0) break;
        ReturnObject(i);
    }
}

void PoolManager::GenericPool::CleanPool() {
    const float now = engine::Time::Time();
    bool dropped = false;
    // Expired entries are only emptied in this loop and erased together afterwards, so indices
    // stay valid while it runs.
    for (std::size_t i = inactiveObjects.size(); i-- > 0;) {
        InactiveObject& entry = inactiveObjects[i];
        if (Gone(entry.object)) {
            entry.object.Reset();
            dropped = true;
        } else if (entry.expiry < now) {
            engine::Object::Destroy(entry.object.Get());
            entry.object.Reset();
            dropped = true;
        }
    }
    if (dropped) std::erase_if(inactiveObjects, [](const InactiveObject& entry) { return !entry.object; });
}

void PoolManager::Initialize(engine::Transform* poolTransform) { Table().poolHolder = poolTransform; }

engine::Transform* PoolManager::PoolHolder() { return Table().poolHolder.Get(); }

void PoolManager::ResetPools() {
    auto& pools = Table().pools;
    // The size is read again at each step, so a pool added by a callback is visited too and no
    // iterator can go stale.
    for (std::size_t i = 0; i < pools.size(); ++i) pools[i]->ResetPool();
}

void PoolManager::CleanPools() {
    auto& pools = Table().pools;
    for (std::size_t i = 0; i < pools.size(); ++i) pools[i]->CleanPool();
}

int PoolManager::PoolCount() { return static_cast<int>(Table().pools.size()); }

void PoolManager::Shutdown() {
    PoolTable& table = Table();
    // Moved to a local so that the table is already empty when the pools are destroyed at the end
    // of this function.
    auto pools = std::move(table.pools);
    table.pools.clear();
    table.byTemplate.clear();
    table.poolHolder = nullptr;
}

PoolManager::GenericPool* PoolManager::Find(engine::GameObject* prefab) {
    if (!prefab) return nullptr;
    const auto& byTemplate = Table().byTemplate;
    const auto it = byTemplate.find(prefab->GetInstanceID());
    return it == byTemplate.end() ? nullptr : it->second;
}

// Needs a live template that has no pool yet, which Validate checks first. The pool is registered
// before it is filled, so code run by the new copies already finds it instead of making a second
// one.
PoolManager::GenericPool* PoolManager::Add(std::unique_ptr<GenericPool> pool, int sizeInitial) {
    PoolTable& table = Table();
    GenericPool* raw = pool.get();
    table.byTemplate.emplace(raw->TemplateObject()->GetInstanceID(), raw);
    table.pools.push_back(std::move(pool));
    raw->IncreasePoolSize(sizeInitial);
    return raw;
}

PoolManager::GenericPool* PoolManager::ReportNullTemplate() {
    engine::Debug::LogError("A pool needs a template; none was given.");
    return nullptr;
}

void PoolManager::ReturnTo(engine::GameObject* prefab, engine::GameObject* poolObject) {
    // Once a pool is found, the trash is not used, even if that pool never handed out this object.
    if (GenericPool* pool = Find(prefab)) {
        pool->ReturnSceneObject(poolObject);
        return;
    }
    engine::Debug::Write(engine::LogType::Warning,
                         engine::Debug::Format("Pool not found for prefab ({0})", prefab ? prefab->name : std::string("null")),
                         poolObject);
    TrashManager::Trash(poolObject, true);
}
