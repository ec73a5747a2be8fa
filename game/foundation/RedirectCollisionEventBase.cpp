// Field code of the collision redirects, which share this base.
#include "foundation/RedirectCollisionEventBase.h"

#include "engine/assets/TypeRegistry.h"
#include "foundation/RedirectOnCollisionEnter.h"
#include "foundation/RedirectOnCollisionExit.h"
#include "foundation/RedirectOnCollisionStay.h"

QV_TYPE_FIELDS(RedirectOnCollisionEnter)
QV_TYPE_FIELDS(RedirectOnCollisionExit)
QV_TYPE_FIELDS(RedirectOnCollisionStay)
