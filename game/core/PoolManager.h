#pragma once
// Object pools, one per template object, for what the game makes and discards often (pawns and
// their skins, tools, armor, rafts, pickup objects, popups, shark fins). Every pooled object lives
// under the pool holder (the asset manager's object, kept across scene loads), so pools and their
// objects survive reloads of the game scene. A template may be named by its scene object or by
// any component of it: the pool is always that of its scene object, so spawning through a
// component and returning through the scene object reach the same pool.
//
// A pooled object is active while handed out and inactive in its pool otherwise; an object that
// has been inactive for DESTROY_DELAY seconds of game time is destroyed by the next clean-up
// (the level runs one every 20 s). Pools hold their objects through weak handles: an object
// destroyed from outside simply drops out of its pool. A pooled object's IPoolable component is
// told when it is handed out and given back. Main thread only.

#include "core/IPoolable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <deque>
#include <memory>
#include <type_traits>
#include <vector>

namespace engine {
class Transform;
}

class PoolManager {
public:
    static constexpr float DESTROY_DELAY = 20.0f;

    // The part of a pool that does not depend on the type its callers use.
    class GenericPool {
    public:
        struct InactiveObject {
            engine::Ref<engine::GameObject> object;
            float expiry = 0;  // game time after which the clean-up destroys the object
        };

        GenericPool(const GenericPool&) = delete;
        GenericPool& operator=(const GenericPool&) = delete;
        virtual ~GenericPool() = default;

        // Gives back every object handed out, from the last handed out to the first.
        virtual void ResetPool();
        // Destroys every inactive object whose expiry has passed.
        virtual void CleanPool();

        // Makes `amount` new inactive objects under the pool holder.
        void IncreasePoolSize(int amount);
        // Hands out the oldest inactive object (growing the pool by `sizeIncreaseStep`, at least
        // 1, when none is left); null only when the template is gone.
        engine::GameObject* GetSceneObject(int sizeIncreaseStep);
        // Takes back an object it handed out; anything else is ignored.
        void ReturnSceneObject(engine::GameObject* poolObject);
        // Takes back the object handed out at `index` of ActiveObjects().
        void ReturnObject(int index);

        // The template's scene object; null once it is destroyed.
        engine::GameObject* TemplateObject() const { return templateObject.Get(); }
        // Handed out, in the order handed out.
        const std::vector<engine::Ref<engine::GameObject>>& ActiveObjects() const { return activeObjects; }
        // Ready to hand out, oldest first.
        const std::deque<InactiveObject>& InactiveObjects() const { return inactiveObjects; }

    protected:
        explicit GenericPool(engine::GameObject* templateSceneObject) : templateObject(templateSceneObject) {}

    private:
        void Park(engine::GameObject* poolObject);

        engine::Ref<engine::GameObject> templateObject;
        std::vector<engine::Ref<engine::GameObject>> activeObjects;
        std::deque<InactiveObject> inactiveObjects;
    };

    // A pool seen through `T`, the scene object or component type its first caller uses.
    template <class T>
    class Pool final : public GenericPool {
    public:
        explicit Pool(T* template_) : GenericPool(SceneObjectOf(template_)), prefab(template_) {}

        engine::Ref<T> prefab;

        void Initialize(int sizeInitial) { IncreasePoolSize(sizeInitial); }
        T* GetObject(int sizeIncreaseStep) { return ViewAs<T>(GetSceneObject(sizeIncreaseStep)); }
        void ReturnObject(T* poolObject) { ReturnSceneObject(SceneObjectOf(poolObject)); }
        using GenericPool::ReturnObject;
    };

    // Called once, by the asset manager when it is created.
    static void Initialize(engine::Transform* poolTransform);
    static engine::Transform* PoolHolder();

    // Makes the template's pool when it has none (with `sizeInitial` objects), then hands out an
    // object of it. Null (logged) for a null template.
    template <class T>
    static T* Spawn(T* prefab, int sizeInitial, int sizeIncreaseStep) {
        GenericPool* pool = Validate(SceneObjectOf(prefab), sizeInitial, [prefab] { return std::make_unique<Pool<T>>(prefab); });
        return pool ? ViewAs<T>(pool->GetSceneObject(sizeIncreaseStep)) : nullptr;
    }

    template <class T>
    static void ValidatePool(T* prefab, int sizeInitial) {
        Validate(SceneObjectOf(prefab), sizeInitial, [prefab] { return std::make_unique<Pool<T>>(prefab); });
    }

    // The template's pool takes the object back. For a template without a pool: the warning
    // "Pool not found for prefab ({0})", and the object is deactivated and parked in the trash.
    template <class P, class O>
    static void Return(P* prefab, O* poolObject) {
        ReturnTo(SceneObjectOf(prefab), SceneObjectOf(poolObject));
    }

    // Every pool, in the order they were made.
    static void ResetPools();
    static void CleanPools();
    template <class T>
    static void ResetPool(T* prefab) {
        if (GenericPool* pool = Find(SceneObjectOf(prefab))) pool->ResetPool();
    }
    template <class T>
    static void CleanPool(T* prefab) {
        if (GenericPool* pool = Find(SceneObjectOf(prefab))) pool->CleanPool();
    }

    // The template's pool when it has one made for `T`.
    template <class T>
    static Pool<T>* GetPool(engine::GameObject* prefab) {
        return dynamic_cast<Pool<T>*>(Find(prefab));
    }
    // The template's pool, which must exist and have been made for `T`.
    template <class T>
    static Pool<T>& GetPoolUnsafe(engine::GameObject* prefab) {
        return static_cast<Pool<T>&>(*Find(prefab));
    }
    // The template's pool whatever type it was made for.
    static GenericPool* FindPool(engine::GameObject* prefab) { return Find(prefab); }
    static int PoolCount();

    // Forgets every pool and the holder (application shutdown, tests).
    static void Shutdown();

    // The scene object of a scene object or component (null for anything else).
    template <class T>
    static engine::GameObject* SceneObjectOf(T* object) {
        if (!object) return nullptr;
        if constexpr (std::is_base_of_v<engine::GameObject, T>) {
            return object;
        } else if constexpr (std::is_base_of_v<engine::Component, T>) {
            return object->gameObject();
        } else {
            auto* component = dynamic_cast<engine::Component*>(object);
            return component ? component->gameObject() : dynamic_cast<engine::GameObject*>(object);
        }
    }

private:
    template <class T>
    static T* ViewAs(engine::GameObject* object) {
        if (!object) return nullptr;
        if constexpr (std::is_base_of_v<engine::GameObject, T>)
            return dynamic_cast<T*>(object);
        else
            return object->GetComponent<T>();
    }

    static GenericPool* Find(engine::GameObject* prefab);
    template <class Make>
    static GenericPool* Validate(engine::GameObject* prefab, int sizeInitial, Make make) {
        if (GenericPool* pool = Find(prefab)) return pool;
        if (!prefab) return ReportNullTemplate();
        return Add(make(), sizeInitial);
    }
    static GenericPool* Add(std::unique_ptr<GenericPool> pool, int sizeInitial);
    static GenericPool* ReportNullTemplate();
    static void ReturnTo(engine::GameObject* prefab, engine::GameObject* poolObject);
};
