#pragma once
// The one live instance of a manager component (its static `I`): the first object that claims the
// slot keeps it, a second live one destroys its own scene object, and the slot reads null once
// the instance is destroyed. A manager calls Claim from its creation hook and uses Get as I().

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

template <class T>
class SingleInstance {
public:
    static T* Get() { return Slot().Get(); }

    // True when `self` is (now) the instance; false when another live one holds the slot, in
    // which case `self`'s scene object is destroyed.
    static bool Claim(T* self) {
        if (T* current = Get(); current && current != self) {
            engine::Object::Destroy(self->gameObject());
            return false;
        }
        Slot() = self;
        return true;
    }

private:
    static engine::Ref<T>& Slot() {
        static engine::Ref<T> instance;
        return instance;
    }
};
