/*
 * Exposes the widget reference as the type's one listed field; the behaviour is inline.
 */
#include "world/level/InteractableComingSoon.h"

#include "engine/assets/TypeRegistry.h"

constexpr auto InteractableComingSoon::Fields() { return engine::FieldList(engine::Field("comingSoonUI", &InteractableComingSoon::comingSoonUI)); }

QV_TYPE_FIELDS(InteractableComingSoon)
