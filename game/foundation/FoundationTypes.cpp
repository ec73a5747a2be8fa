/*
 * Ties each component class to the text name that documents use for it, one independent Register
 * call per class. A component class added to this library needs its own line here before a
 * document can name it.
 */
#include "foundation/FoundationTypes.h"

#include "foundation/AnimatedMovement.h"
#include "foundation/AnimatedRotation.h"
#include "foundation/AnimatorEventHandler.h"
#include "foundation/BindAnimator.h"
#include "foundation/EmptyUIRect.h"
#include "foundation/RedirectOnCollisionEnter.h"
#include "foundation/RedirectOnCollisionExit.h"
#include "foundation/RedirectOnCollisionStay.h"
#include "foundation/RedirectOnTriggerEnter.h"
#include "foundation/RedirectOnTriggerExit.h"
#include "foundation/RedirectOnTriggerStay.h"
#include "foundation/StaticBatcher.h"

#include "engine/assets/TypeRegistration.h"

void RegisterFoundationTypes() {
    // The name is a literal, separate from the C++ class name. Renaming a class therefore leaves
    // existing documents readable as long as its literal stays, whereas changing a literal cuts
    // off the documents that still use the old one.
    engine::TypeRegistry::Register<AnimatedMovement>("AnimatedMovement");
    engine::TypeRegistry::Register<AnimatedRotation>("AnimatedRotation");
    engine::TypeRegistry::Register<AnimatorEventHandler>("AnimatorEventHandler");
    engine::TypeRegistry::Register<BindAnimator>("BindAnimator");
    engine::TypeRegistry::Register<StaticBatcher>("StaticBatcher");
    engine::TypeRegistry::Register<EmptyUIRect>("EmptyUIRect");
    engine::TypeRegistry::Register<RedirectOnTriggerEnter>("RedirectOnTriggerEnter");
    engine::TypeRegistry::Register<RedirectOnTriggerExit>("RedirectOnTriggerExit");
    engine::TypeRegistry::Register<RedirectOnTriggerStay>("RedirectOnTriggerStay");
    engine::TypeRegistry::Register<RedirectOnCollisionEnter>("RedirectOnCollisionEnter");
    engine::TypeRegistry::Register<RedirectOnCollisionExit>("RedirectOnCollisionExit");
    engine::TypeRegistry::Register<RedirectOnCollisionStay>("RedirectOnCollisionStay");
}
