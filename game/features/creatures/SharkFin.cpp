#include "features/creatures/SharkFin.h"

#include "foundation/AnimHash.h"

void SharkFin::Toggle(bool enable, bool animate, bool force) {
    if (enable == enabled && !force) return;
    enabled = enable;
    engine::Animator* a = animator.Get();
    if (!a) return;
    if (animate) a->SetTrigger(enable ? AnimHash::APPEAR : AnimHash::DISAPPEAR);
    a->SetBool(AnimHash::VISIBLE, enable);
}

#include "engine/assets/TypeRegistry.h"
QV_TYPE_FIELDS(SharkFin)
