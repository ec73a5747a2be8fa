/*
 * Shows or hides a fin through its animator; moving it is left to the shark, which reads the
 * speeds and the offset.
 */
#include "features/creatures/SharkFin.h"

#include "foundation/AnimHash.h"

// The flag changes even without an animator, so Enabled tells the last request. VISIBLE is set
// with or without the trigger, which only adds the transition.
void SharkFin::Toggle(bool enable, bool animate, bool force) {
    if (enable == enabled && !force) return;
    enabled = enable;
    engine::Animator* a = animator.Get();
    if (!a) return;
    if (animate) a->SetTrigger(enable ? AnimHash::APPEAR : AnimHash::DISAPPEAR);
    a->SetBool(AnimHash::VISIBLE, enable);
}

#include "engine/assets/TypeRegistry.h"

constexpr auto SharkFin::Fields() {
    using engine::Field;
    using F = SharkFin;
    return engine::FieldList(Field("offsetY", &F::offsetY), Field("movementSpeed", &F::movementSpeed),
                             Field("rotationSpeed", &F::rotationSpeed), Field("animator", &F::animator),
                             Field("animatorEventHandler", &F::animatorEventHandler));
}
QV_TYPE_FIELDS(SharkFin)
