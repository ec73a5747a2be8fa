#pragma once
// A weak handle to an engine object: reads as null once the object is destroyed. Everything
// that does not own an object holds one of these instead of a raw pointer. The null test is a
// pointer compare and one load of the shared life block.

#include "engine/core/Object.h"

#include <cstddef>
#include <type_traits>

namespace engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    // `p` must be a live object (or null).
    Ref(T* p) { Bind(p); }

    Ref(const Ref& other) : ptr(other.ptr), life(other.life) { detail::AcquireLife(life); }
    Ref(Ref&& other) noexcept : ptr(other.ptr), life(other.life) {
        other.ptr = nullptr;
        other.life = nullptr;
    }
    template <class U>
        requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>)
    Ref(const Ref<U>& other) : ptr(other.ptr), life(other.life) {
        detail::AcquireLife(life);
    }
    ~Ref() { detail::ReleaseLife(life); }

    Ref& operator=(const Ref& other) {
        detail::AcquireLife(other.life);
        detail::ReleaseLife(life);
        ptr = other.ptr;
        life = other.life;
        return *this;
    }
    Ref& operator=(Ref&& other) noexcept {
        if (this != &other) {
            detail::ReleaseLife(life);
            ptr = other.ptr;
            life = other.life;
            other.ptr = nullptr;
            other.life = nullptr;
        }
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        Reset();
        return *this;
    }

    void Reset() {
        detail::ReleaseLife(life);
        ptr = nullptr;
        life = nullptr;
    }

    bool Alive() const { return life != nullptr && life->alive; }
    explicit operator bool() const { return Alive(); }
    T* Get() const { return Alive() ? ptr : nullptr; }
    // Like a raw pointer: dereferencing a null handle is a fault of the caller.
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }

    // The same object seen as another type (dynamic cast); null when it is not one.
    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(Get()));
    }

    // Handles compare by the object they point at; a destroyed object compares equal to null.
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return Get() == other.Get();
    }
    bool operator==(std::nullptr_t) const { return !Alive(); }
    template <class U>
    bool operator==(const U* p) const {
        return Get() == p;
    }

private:
    template <class U>
    friend class Ref;

    void Bind(T* p) {
        if (!p) return;
        const Object* obj;
        if constexpr (std::is_base_of_v<Object, std::remove_cv_t<T>>) {
            obj = static_cast<const Object*>(p);
        } else {
            static_assert(std::is_polymorphic_v<T>, "Ref of an interface needs a polymorphic type");
            obj = dynamic_cast<const Object*>(p);
        }
        if (!obj) return;
        ptr = p;
        life = obj->life;
        detail::AcquireLife(life);
    }

    T* ptr = nullptr;
    detail::ObjectLife* life = nullptr;
};

}  // namespace engine
