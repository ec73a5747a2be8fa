#pragma once
// Base of everything the engine owns and hands out: scene objects, components, later assets.
// An object has a name, an instance id unique within the run, and a life block shared with the
// weak handles (`Ref<T>`) that point at it, so they read as null once it is destroyed.
// Objects are used from the main thread only.

#include <cstdint>
#include <string>

namespace engine {

class Application;
template <class T>
class Ref;

namespace detail {

// Shared by an object and its weak handles. Main thread only, so the count is a plain integer.
struct ObjectLife {
    bool alive = true;
    std::uint32_t count = 1;  // the object's own share plus one per handle
};

inline void AcquireLife(ObjectLife* life) {
    if (life) ++life->count;
}

ObjectLife* NewLife();              // from a pool: one per object, so no allocation each
void FreeLife(ObjectLife* life);  // out of line: the last release is rare

inline void ReleaseLife(ObjectLife* life) {
    if (life && --life->count == 0) FreeLife(life);
}

}  // namespace detail

using InstanceId = std::int64_t;

namespace detail {
// Moves the next instance id up to at least `next` (tests of long sessions).
void SkipInstanceIds(InstanceId next);
}  // namespace detail

class Object {
public:
    std::string name;

    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    // Unique among the objects made in this process, rising in creation order; 64 bits, so a
    // long session never runs out.
    InstanceId GetInstanceID() const { return instanceId; }

    // True once destruction has begun (inside OnDisable/OnDestroy of a dying object). A destroyed
    // object is freed right after; test liveness through a `Ref<T>`.
    bool IsDestroyed() const { return destroying; }

    // Destroys at the end of the current frame, or once `delay` seconds of game time have passed.
    // A game object takes its components and children with it; a component is removed from its
    // object. Null, or an object already being destroyed, does nothing.
    static void Destroy(Object* obj, float delay = 0.0f);
    // Destroys at once (callbacks included).
    static void DestroyImmediate(Object* obj);
    // Keeps a root game object (or the object of a component on a root) across scene loads.
    static void DontDestroyOnLoad(Object* obj);

protected:
    Object();
    explicit Object(std::string objectName);

    // Runs the destruction of this kind of object: callbacks, unlinking, freeing. Called once.
    virtual void DestroyNow();
    // Marks the object destroyed: handles read null from now on.
    void MarkDead() { life->alive = false; }
    void BeginDestroying() { destroying = true; }

private:
    template <class T>
    friend class Ref;
    friend class Application;

    // Runs the destructions that are due: at the end of every frame.
    static void ProcessPendingDestroys();
    // Drops every pending destruction (on shutdown).
    static void ClearPendingDestroys();

    detail::ObjectLife* life;
    InstanceId instanceId;
    bool destroying = false;
};

}  // namespace engine
