// Field code of the trigger redirects, which share this base.
#include "foundation/RedirectColliderEventBase.h"

#include "engine/assets/TypeRegistry.h"
#include "foundation/RedirectOnTriggerEnter.h"
#include "foundation/RedirectOnTriggerExit.h"
#include "foundation/RedirectOnTriggerStay.h"

QV_TYPE_FIELDS(RedirectOnTriggerEnter)
QV_TYPE_FIELDS(RedirectOnTriggerExit)
QV_TYPE_FIELDS(RedirectOnTriggerStay)
