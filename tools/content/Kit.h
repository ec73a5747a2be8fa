#pragma once
// The art kit: every generated model by its address. Adding a model is one entry in the table of
// Kit.cpp (name, folder and the function that builds it); the content tool writes it as
// "<folder>/<name>.glb" and lists it in the generated manifest at the address "<name>Model", so
// that the plain name stays free for the prefab or sprite sheet of the same thing.

#include "Model.h"

#include <functional>
#include <string>
#include <vector>

namespace content {

inline constexpr const char* MODEL_SUFFIX = "Model";

struct KitModel {
    std::string address;
    std::string folder;
    std::function<Model()> build;
};

const std::vector<KitModel>& KitModels();

// Clip names of the animated kit pieces (characters, resources, buildings, creatures, vehicles).
namespace Clips {
inline constexpr const char* PAWN[] = {"Idle", "Walk", "Run", "Fall", "Swim", "Climb", "Axe", "Pickaxe", "Sword",
                                       "Stunned", "Hit", "Death", "Victory"};
}

// Builders shared by the kit table (each in its own source file).
Model BuildCharacter(const std::string& name, Color skin, Color shirt, Color pants, float scale, bool horns);
Model BuildKraken(int legs);
Model BuildKrakenLeg();
Model BuildShark();
Model BuildSharkFin();

}  // namespace content
