#pragma once
// A part of a raft (its movement, its button): the raft drives its parts' steps, walking them
// from the last to the first. Every step is empty here.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class Mountable;
class MountableData;
class Planet;

class MountableComponent : public engine::Behaviour {
public:
    virtual void OnMountableEnable() {}
    virtual void OnMountableDisable() {}
    virtual void Initialize(Mountable* owner) { mountable = owner; }
    virtual void Setup() {}
    virtual void OnUpdate(float) {}
    virtual void OnLateUpdate(float) {}
    virtual void OnFixedUpdate(float) {}

    ::Mountable* GetMountable() const { return mountable.Get(); }

protected:
    ::Planet* Planet() const;
    ::MountableData* MountableData() const;

    engine::Ref<::Mountable> mountable;
};
