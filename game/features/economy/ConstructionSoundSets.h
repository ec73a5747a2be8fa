#pragma once
// The sound manager's table of sound sets per construction kind. `Set` is the sound manager's
// set record (a template parameter until the sound manager's own set type is in place).

#include "engine/io/RecordField.h"
#include "features/economy/ConstructionSoundType.h"

template <class Set>
struct ConstructionSoundSetsOf {
    Set rocket, hexagonTile, bridge, stoneBridge, ropeBridge, harbour, ship, woodCutter, stoneCutter, axeCrafter, pickaxeCrafter,
        weaponCrafter, woolRefinery, armourCrafter, trader, excalibur, portal, cage;

    // The set of a construction kind; null for a kind without one. Bridge, rope bridge and
    // harbour share the bridge set.
    const Set* Get(ConstructionSoundType type) const {
        using T = ConstructionSoundType;
        switch (type) {
            case T::Tile: return &hexagonTile;
            case T::Rocket: return &rocket;
            case T::WoodRefinery: return &woodCutter;
            case T::RockRefinery: return &stoneCutter;
            case T::AxeRefinery: return &axeCrafter;
            case T::PickRefinery: return &pickaxeCrafter;
            case T::WeaponRefinery: return &weaponCrafter;
            case T::Trader: return &trader;
            case T::Excalibur: return &excalibur;
            case T::Portal: return &portal;
            case T::Bridge:
            case T::RopeBridge:
            case T::Harbour: return &bridge;
            case T::StoneBridge: return &stoneBridge;
            case T::WoolRefinery: return &woolRefinery;
            case T::Armorer: return &armourCrafter;
            case T::Cage: return &cage;
            case T::Ship: return &ship;
        }
        return nullptr;
    }

    static constexpr auto Fields() {
        using engine::Field;
        using C = ConstructionSoundSetsOf;
        return engine::FieldList(Field("rocket", &C::rocket), Field("hexagonTile", &C::hexagonTile), Field("bridge", &C::bridge),
                                 Field("stoneBridge", &C::stoneBridge), Field("ropeBridge", &C::ropeBridge),
                                 Field("harbour", &C::harbour), Field("ship", &C::ship), Field("woodCutter", &C::woodCutter),
                                 Field("stoneCutter", &C::stoneCutter), Field("axeCrafter", &C::axeCrafter),
                                 Field("pickaxeCrafter", &C::pickaxeCrafter), Field("weaponCrafter", &C::weaponCrafter),
                                 Field("woolRefinery", &C::woolRefinery), Field("armourCrafter", &C::armourCrafter),
                                 Field("trader", &C::trader), Field("excalibur", &C::excalibur), Field("portal", &C::portal),
                                 Field("cage", &C::cage));
    }
};
