/*
 * Enters the pawn components and data classes in the type registry, each under a text name. The
 * names are passed separately from the classes, so renaming a class leaves its registered name as
 * it was. Field lists are not given here: PawnSound, PawnSpawner and PawnUI, for instance, supply
 * theirs with QV_TYPE_FIELDS in their own sources.
 */
#include "world/pawns/PawnTypes.h"

#include "engine/assets/TypeRegistration.h"
#include "world/pawns/CustomPawnSpawner.h"
#include "world/pawns/MovementData.h"
#include "world/pawns/NPC.h"
#include "world/pawns/NPCBehaviourData.h"
#include "world/pawns/PawnActions.h"
#include "world/pawns/PawnAudio.h"
#include "world/pawns/PawnCombat.h"
#include "world/pawns/PawnHealth.h"
#include "world/pawns/PawnInventory.h"
#include "world/pawns/PawnMovement.h"
#include "world/pawns/PawnParticles.h"
#include "world/pawns/PawnSkin.h"
#include "world/pawns/PawnSound.h"
#include "world/pawns/PawnSpawner.h"
#include "world/pawns/PawnUI.h"
#include "world/pawns/Player.h"

void RegisterPawnTypes() {
    using engine::TypeRegistry;
    TypeRegistry::Register<MovementData>("MovementData");
    TypeRegistry::Register<NPCBehaviourData>("NPCBehaviourData");
    TypeRegistry::Register<PawnSound>("PawnSound");
    TypeRegistry::Register<Player>("Player");
    TypeRegistry::Register<Friend>("Friend");
    TypeRegistry::Register<Enemy>("Enemy");
    TypeRegistry::Register<PawnUI>("PawnUI");
    TypeRegistry::Register<PawnHealth>("PawnHealth");
    TypeRegistry::Register<PawnCombat>("PawnCombat");
    // Actions, movement and inventory are entered as separate player and NPC types, with no entry
    // for PawnMovement itself.
    TypeRegistry::Register<PlayerActions>("PlayerActions");
    TypeRegistry::Register<NPCActions>("NPCActions");
    TypeRegistry::Register<PlayerMovement>("PlayerMovement");
    TypeRegistry::Register<NPCMovement>("NPCMovement");
    TypeRegistry::Register<PlayerInventory>("PlayerInventory");
    TypeRegistry::Register<NPCInventory>("NPCInventory");
    TypeRegistry::Register<PawnSkin>("PawnSkin");
    TypeRegistry::Register<PawnParticles>("PawnParticles");
    TypeRegistry::Register<PawnAudio>("PawnAudio");
    // The nested WaveData has no entry of its own; it is reached through the spawner's waves
    // field.
    TypeRegistry::Register<PawnSpawner>("PawnSpawner");
    TypeRegistry::Register<CustomPawnSpawner>("CustomPawnSpawner");
}
