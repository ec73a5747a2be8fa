/*
 * Holds one fixed table that gives each resource type its key, colour and pickup shape, for other
 * code to read by reference.
 */
#include "Resources.h"

#include "MeshBuilder.h"

namespace content {

// The table is built on the first call and lives until the program ends, so references into it
// stay valid. Types run from 1 to 31 without gaps, which puts type t at index t - 1: Coin, type 7,
// is at index 6. Insert or reorder rows only with that in mind.
const std::vector<ResourceLook>& ResourceLooks() {
    using S = ResourceShape;
    // Several resources share a shape and differ by colour, as Plank, Steel and Key do with Bar.
    static const std::vector<ResourceLook> looks = {
        {1, "Wood", Rgb(150, 100, 60), S::Log},       {2, "Rock", Rgb(150, 150, 160), S::Stone},
        {3, "Plank", Rgb(205, 160, 100), S::Bar},     {4, "Steel", Rgb(190, 200, 215), S::Bar},
        {5, "Uranium", Rgb(120, 230, 80), S::Gem},    {6, "Sulphur", Rgb(235, 220, 60), S::Stone},
        {7, "Coin", Rgb(245, 200, 50), S::Coin},      {8, "Azurite", Rgb(60, 120, 230), S::Gem},
        {9, "Amethyst", Rgb(160, 90, 220), S::Gem},   {10, "Mushroom", Rgb(220, 70, 60), S::Ball},
        {11, "Lava", Rgb(255, 110, 30), S::Drop},     {12, "Cactus", Rgb(80, 160, 80), S::Log},
        {13, "SourceCore", Rgb(80, 240, 240), S::Ball}, {14, "Diamond", Rgb(200, 240, 255), S::Gem},
        {15, "Ruby", Rgb(225, 40, 70), S::Gem},       {16, "Meat", Rgb(200, 90, 80), S::Ball},
        {17, "Bone", Rgb(240, 235, 215), S::Log},     {18, "Crock", Rgb(110, 140, 70), S::Stone},
        {19, "Bear", Rgb(130, 90, 60), S::Figure},    {20, "Wool", Rgb(245, 245, 240), S::Ball},
        {21, "Gear", Rgb(160, 160, 170), S::Coin},    {22, "Coal", Rgb(50, 50, 55), S::Stone},
        {23, "Wheat", Rgb(230, 200, 100), S::Log},    {24, "Key", Rgb(230, 190, 60), S::Bar},
        {25, "Troll", Rgb(120, 170, 110), S::Figure}, {26, "Captain", Rgb(60, 80, 160), S::Figure},
        {27, "Tailor", Rgb(200, 120, 200), S::Figure}, {28, "Farmer", Rgb(90, 120, 200), S::Figure},
        {29, "Adventurer", Rgb(200, 150, 80), S::Figure}, {30, "Ghoststone", Rgb(180, 200, 230), S::Stone},
        {31, "Crab", Rgb(230, 90, 60), S::Ball},
    };
    return looks;
}

}  // namespace content
