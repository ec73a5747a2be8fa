#pragma once
// What the controls and the debug panel ask of the loaded level's player pawn, kept narrow: the
// player fills it in when it is initialised and clears it when it goes. Every member may be empty
// (no level, no player): callers then do nothing.

#include "engine/math/Vector3.h"

#include <functional>
#include <string>

class ArmorData;
class ToolData;

struct LevelLink {
    // The player walks in a direction read relative to a point (the world camera's position).
    std::function<void(engine::Vector3 direction, engine::Vector3 relativeTo, float speed)> movePlayer;
    // The player's inventory takes the tool or armor piece.
    std::function<void(const ToolData& tool)> setTool;
    std::function<void(const ArmorData& armor)> setArmor;
    // God mode was switched: the player's health follows.
    std::function<void(bool enabled)> godModeChanged;

    bool HasPlayer() const { return static_cast<bool>(movePlayer); }

    static LevelLink& Current();
    static void Clear() { Current() = LevelLink(); }
};
