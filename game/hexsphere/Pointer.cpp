/*
 * Drives two sprites that spin about their own up axes: a pointer that moves with each setPointer
 * call and a selector that stays where setSelected left it. The setPointer overloads differ in how
 * they find the up axis, and all end in Shown, which decides whether the status may change the
 * sprite. Update turns a sprite only while its flag, showing or selecting, is set.
 */
#include "hexsphere/Pointer.h"

#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"

#include <cstddef>

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

void Pointer::Start() {
    // The order must match the numbers of PointerStatus, because SpriteOf uses the status as an
    // index: BUSY is 2 and so picks busyPointer.
    pointers = {defaultPointer, selectedPointer, busyPointer, buildValidPtr, buildInvalidPtr, targetedPtr};
}

void Pointer::OnDestroy() {
    // Cleared only when it still refers to this pointer, so one that has since registered itself
    // in Awake stays reachable.
    if (instance.Get() == this) instance = nullptr;
}

void Pointer::Update() {
    // Scaling by the frame time keeps the speed independent of the frame rate: 25 degrees per
    // second over 0.02 seconds gives 0.5 degrees.
    const float angle = spinSpeed * engine::Time::DeltaTime();
    if (showing && ptr) ptr->RotateAround(ptr->Position(), ptr->Up(), angle);
    if (selecting && selector) selector->RotateAround(selector->Position(), selector->Up(), angle);
}

engine::Sprite* Pointer::SpriteOf(PointerStatus s) const {
    const auto i = static_cast<std::size_t>(s);
    return i < pointers.size() ? pointers[i].Get() : nullptr;
}

void Pointer::Place(Vector3 target, Vector3 up) {
    if (ptrRenderer) ptrRenderer->SetEnabled(true);
    if (!ptr) return;
    ptr->SetPosition(target);
    ptr->SetRotation(Quaternion::FromToRotation(Vector3::Up(), up));
}

void Pointer::Shown(PointerStatus s) {
    showing = true;
    // While a mode is set, calls still move and show the pointer, but the status and sprite from
    // setMode stay. clearMode only lifts the lock, so the mode's sprite remains until the next
    // setPointer.
    if (modeSet) return;
    status = s;
    if (ptrRenderer) ptrRenderer->sprite = SpriteOf(s);
}

void Pointer::setPointer(PointerStatus s, Vector3 target) {
    if (ptrRenderer) ptrRenderer->SetEnabled(true);
    if (ptr) {
        ptr->SetPosition(target);
        if (planetTransform) ptr->SetRotation(Quaternion::FromToRotation(Vector3::Up(), target - planetTransform->Position()));
    }
    Shown(s);
}

void Pointer::setPointer(PointerStatus s, Vector3 target, Vector3 norm) {
    Place(target, norm);
    Shown(s);
}

void Pointer::setPointer(PointerStatus s, const Transform* targetTransform) {
    if (targetTransform) Place(targetTransform->Position(), targetTransform->Up());
    Shown(s);
}

void Pointer::setPointer(PointerStatus s, Vector3 target, Vector3 relativeTo, float scaleFactor) {
    Place(target, target - relativeTo);
    if (ptr) ptr->SetLocalScale(ptr->LocalScale() * scaleFactor);
    Shown(s);
}

void Pointer::unsetPointer() {
    showing = false;
    if (ptrRenderer) ptrRenderer->SetEnabled(false);
}

void Pointer::setSelected(PointerStatus s, Vector3 target) {
    if (selectorRenderer) {
        selectorRenderer->sprite = SpriteOf(s);
        selectorRenderer->SetEnabled(true);
    }
    if (selector) {
        selector->SetPosition(target);
        selector->SetRotation(Quaternion::FromToRotation(Vector3::Up(), target));
    }
    selectedObj = nullptr;
    selecting = true;
}

void Pointer::setSelected(PointerStatus s, Vector3 target, Transform* targetObj) {
    setSelected(s, target);
    // Assigned after the call above, which resets selectedObj to null.
    selectedObj = targetObj;
    if (selector && targetObj) selector->SetParent(targetObj);
}

void Pointer::setMode(PointerStatus s) {
    status = s;
    modeSet = true;
    if (ptrRenderer) ptrRenderer->sprite = SpriteOf(s);
}

void Pointer::Deselect() {
    if (!selecting) return;
    selecting = false;
    if (selectorRenderer) selectorRenderer->SetEnabled(false);
    if (selector) {
        selector->SetLocalScale(Vector3::One());
        selector->SetParent(ptr.Get());
    }
    selectedObj = nullptr;
}
