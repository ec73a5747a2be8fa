#pragma once
// What a run's summary tells of the level's set pieces, for play-throughs checked from outside:
// the kraken (alive, activated, each leg's health, place, slam and openness to hits, whether its
// sea is poisoned, its poison effect and the sea's tint), the shark (hunting, biting), the ship
// (where, at which berth, sailing), the rocket (started) and the rafts (how many, where, whether
// the player rides one). Only the set pieces the level holds are listed.

#include <nlohmann/json.hpp>

class Level;

nlohmann::ordered_json SetPieceSummary(Level* level);
