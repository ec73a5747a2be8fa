/*
 * Gives the type registry the named members of the kraken's and its legs' tuning assets, so each
 * name here stands for one authored value.
 */
#include "features/creatures/KrakenData.h"

#include "engine/assets/TypeRegistry.h"

constexpr auto KrakenData::Fields() {
    using engine::Field;
    using K = KrakenData;
    return engine::FieldList(Field("gang", &K::gang), Field("legRotationDuration", &K::legRotationDuration),
                             Field("activationDelay", &K::activationDelay),
                             Field("straightAttackStartDelay", &K::straightAttackStartDelay),
                             Field("straightAttackEndDelay", &K::straightAttackEndDelay),
                             Field("swipeAttackStartDelay", &K::swipeAttackStartDelay),
                             Field("swipeAttackEndDelay", &K::swipeAttackEndDelay));
}

constexpr auto KrakenLegData::Fields() {
    using engine::Field;
    using K = KrakenLegData;
    return engine::FieldList(Field("health", &K::health), Field("damage", &K::damage),
                             Field("knockbackUp", &K::knockbackUp), Field("knockbackBack", &K::knockbackBack));
}

// Fields() has a deduced return type, so it can be used only below its definition; these lines
// stay under both lists.
QV_TYPE_FIELDS(KrakenData)
QV_TYPE_FIELDS(KrakenLegData)
