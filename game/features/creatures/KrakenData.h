#pragma once
// The kraken's tuning: the legs' gang and the timing of its attack cycle.

#include "engine/assets/DataAsset.h"
#include "engine/io/RecordField.h"
#include "core/assets/AuthoredValueFields.h"
#include "foundation/RangeF.h"
#include "world/pawns/Gang.h"

class KrakenData : public engine::DataAsset {
public:
    ::Gang gang = ::Gang::Neutral;  // attackables of this gang are never hit by the legs
    float legRotationDuration = 0.5f;
    float activationDelay = 3;
    float straightAttackStartDelay = 0.5f;  // from the warnings to the slam
    float straightAttackEndDelay = 1;       // after the last leg finished
    float swipeAttackStartDelay = 2;        // read by no attack
    float swipeAttackEndDelay = 1;          // read by no attack

    ::Gang Gang() const { return gang; }

    static constexpr auto Fields();  // listed in KrakenData.cpp
    using FieldsInSource = void;
};

// One leg's health and the hurt of its slam.
class KrakenLegData : public engine::DataAsset {
public:
    float health = 100;
    RangeF damage{10, 10};
    RangeF knockbackUp{1, 1};
    RangeF knockbackBack{5, 5};

    static constexpr auto Fields();  // listed in KrakenData.cpp
    using FieldsInSource = void;
};
