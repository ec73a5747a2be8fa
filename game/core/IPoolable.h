#pragma once
// A component of a pooled object that wants to know when its object is handed out by its pool
// (OnSpawn) and given back to it (OnReturn). OnReturn clears whatever the object was given while
// it was out, so that a parked object keeps no hold on a scene that may be reloaded.

class IPoolable {
public:
    virtual ~IPoolable() = default;

    virtual void OnSpawn() = 0;
    virtual void OnReturn() = 0;
};
