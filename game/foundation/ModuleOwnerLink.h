#pragma once
// The back link from a component's settings module to the component that holds it. Copying a
// module (as instantiation copies authored settings) never carries the link over: each module
// keeps the owner it was given.

template <class Owner>
class ModuleOwnerLink {
public:
    ModuleOwnerLink() = default;
    ModuleOwnerLink(const ModuleOwnerLink&) {}
    ModuleOwnerLink& operator=(const ModuleOwnerLink&) { return *this; }

    Owner* Get() const { return owner; }
    void Set(Owner* value) { owner = value; }

private:
    Owner* owner = nullptr;
};
