/*
 * Builds a small world in which set pieces run without authored prefabs or animation clips, and
 * records what they do. BuildSetPieces must run first, as the builders need the planet, the
 * controller and the registered types. The Make functions then wire up a creature, which the
 * caller still has to initialise. Tests read the outcome through Trigger and the sound log.
 * ClearSetPieces ends the world, dropping the global services that point into it before the planet
 * goes.
 */
#pragma once
// The set pieces' test world: the pawns' small hex planet with the player, an animator controller
// that declares every parameter the set pieces drive (so the tests read what the code set), a
// recorder of the sound events, the types registered, and builders for the kraken and the shark
// made in code as their prefabs author them. Used by the set-piece tests and the benchmark.

#include "../../world/pawns/PawnWorld.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "features/creatures/CreatureServices.h"
#include "features/creatures/CreatureTypes.h"
#include "features/vehicles/VehicleTypes.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Image.h"
#include "features/creatures/Kraken.h"
#include "features/creatures/KrakenData.h"
#include "features/creatures/KrakenLeg.h"
#include "features/creatures/KrakenLegUI.h"
#include "features/creatures/Shark.h"
#include "features/creatures/SharkFin.h"
#include "foundation/AnimHash.h"
#include "world/level/Gib.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace setpiece {

// The one state has no transitions, so nothing in the controller uses up a trigger. It stays set
// until Trigger reads it, however many steps pass in between.
constexpr std::string_view CONTROLLER = R"({
  "parameters": [
    {"name": "Active", "type": "Bool"}, {"name": "Visible", "type": "Bool"}, {"name": "Approach", "type": "Bool"},
    {"name": "Attack", "type": "Trigger"}, {"name": "Hit", "type": "Trigger"}, {"name": "Death", "type": "Trigger"},
    {"name": "Show", "type": "Trigger"}, {"name": "Hide", "type": "Trigger"}, {"name": "Pop", "type": "Trigger"},
    {"name": "Appear", "type": "Trigger"}, {"name": "Disappear", "type": "Trigger"}, {"name": "Close", "type": "Trigger"},
    {"name": "ActionType", "type": "Int"}, {"name": "MovementType", "type": "Int"}, {"name": "SpeedZ", "type": "Float"}],
  "layers": [{"name": "Base Layer", "defaultState": "Idle", "states": [{"name": "Idle"}]}]})";

// Counts every sound event by name.
class SoundLog : public ICreatureSounds {
public:
    std::map<std::string, int> counts;
    void KrakenEmerge(engine::GameObject*) override { ++counts["KrakenEmerge"]; }
    // The flag picks the key, so slams and swipes are counted apart.
    void KrakenSlamAttack(engine::GameObject*, bool slam) override { ++counts[slam ? "Slam" : "Swipe"]; }
    void KrakenTakeDamage(engine::GameObject*) override { ++counts["KrakenTakeDamage"]; }
    void KrakenScream(engine::GameObject*) override { ++counts["KrakenScream"]; }
    void GroundImpact(engine::GameObject*) override { ++counts["GroundImpact"]; }
    void WaterSplash() override { ++counts["WaterSplash"]; }
    // The clip number becomes part of the key: clip 2 is counted under "SharksAppear2".
    void SharksAppear(int clip) override { ++counts["SharksAppear" + std::to_string(clip)]; }
    void ShipDepart(engine::GameObject*, int clip) override { ++counts["ShipDepart" + std::to_string(clip)]; }
    void ShipTurn(engine::GameObject*) override { ++counts["ShipTurn"]; }
    void RaftGo() override { ++counts["RaftGo"]; }
    void RaftStop() override { ++counts["RaftStop"]; }
    // Looks up without inserting, so a sound that was never played reads as 0 and the log stays
    // unchanged.
    int operator[](const std::string& name) const {
        const auto it = counts.find(name);
        return it == counts.end() ? 0 : it->second;
    }
};

// The services, the animators and the creatures hold plain pointers to the members below, so this
// object must outlive everything it builds.
class SetPieceWorld : public pawntest::PawnWorld {
public:
    void BuildSetPieces() {
        Build();
        RegisterVehicleTypes();
        RegisterCreatureTypes();
        controller = engine::AnimatorController::FromJson(CONTROLLER);
        // Starts from default services so that no hook from an earlier test remains. The sound log
        // is attached afterwards, since this assignment would wipe it.
        CreatureServices::I() = CreatureServices{};
        CreatureServices::I().sounds = &sounds;
        playerData = &Record("Player", Gang::Player, PawnType::Player, 1000);
    }
    void ClearSetPieces() {
        // Dropped first, because the services still point at this object's sound log.
        CreatureServices::I() = CreatureServices{};
        Clear();
    }

    // The level's own player, spawned by the level as a level spawns it, standing on `tile`.
    Player* SpawnLevelPlayer(int tile, float height = 0.1f) {
        engine::GameObject* point = Child("PlayerSpawn", planet.root);
        point->transform()->SetPositionAndRotation(Above(TileDirection(tile), height), Upright(TileDirection(tile)));
        // Replaces the whole list with one point, so spawn index 0 can mean only this one.
        planet.level->playerSpawnPoints = {point->transform()};
        WorldServices::SpawnPointIndex() = 0;
        // The template and its data must be in the catalogue before the level is initialised,
        // because that is when the level spawns its player from them.
        catalogues.assets.playerPrefab =
            MakeBody<Player, PlayerActions, PlayerMovement, PlayerInventory>("PlayerTemplate", nullptr)->gameObject();
        catalogues.assets.playerData = playerData;
        planet.level->Initialize(0, nullptr, true);
        // Null if the level spawned nobody; the caller then gets null back.
        Player* player = planet.level->Player();
        if (player) player->gameObject()->SetActive(true);  // the template was kept inactive
        return player;
    }
    // An animator with every set-piece parameter, on `object`.
    engine::Animator* AnimatorOn(engine::GameObject* object) {
        // Each object gets its own animator and so its own parameter values, while the controller
        // is shared and stays owned by this world.
        auto* animator = object->AddComponent<engine::Animator>();
        animator->SetRuntimeAnimatorController(controller.get());
        return animator;
    }
    // Whether the trigger was set (and clears it, so the next test sees only new ones).
    static bool Trigger(engine::Animator* animator, int id) {
        // A trigger is read like a bool here. A second call returns false unless the code under
        // test has set it again.
        const bool set = animator->GetBool(id);
        animator->ResetTrigger(id);
        return set;
    }
    static engine::GameObject* Child(const std::string& name, engine::GameObject* parent) {
        return engine::GameObject::Create(name, parent ? parent->transform() : nullptr);
    }
    // A point `height` above the surface along `direction`, with its up along the planet's up.
    engine::Vector3 Above(engine::Vector3 direction, float height) const {
        // The planet's centre is the origin, and the direction may have any length but zero. A
        // height of 0.1 gives a point 0.1 outside the planet's radius.
        return direction.Normalized() * (planetRadius + height);
    }
    static engine::Quaternion Upright(engine::Vector3 direction) {
        // Fixes only which way is up; the heading around that axis is whatever the shortest turn
        // from the Y axis leaves.
        return engine::Quaternion::FromToRotation({0, 1, 0}, direction.Normalized());
    }

    // A kraken on tile `tile` with `legs` legs around it (its data in krakenData and legData),
    // eight target tiles with their warnings and four poison tiles; not yet initialised.
    Kraken* MakeKraken(int legs, int tile = 0) {
        // Each entry pairs a biome with the layer bit of its surface. The kraken's tiles change
        // between these two biomes, so both must be in the catalogue.
        biomes.biomes.push_back({BiomeType::PoisonWater, "PoisonWater", 1 << pawntest::POISON, nullptr});
        biomes.biomes.push_back({BiomeType::TropicalWater, "TropicalWater", 1 << pawntest::WATER, nullptr});
        catalogues.assets.biomes = &biomes;
        krakenData.gang = Gang::Kraken;
        const engine::Vector3 up = TileDirection(tile);
        engine::GameObject* root = Child("Kraken", planet.root);
        root->transform()->SetPositionAndRotation(Above(up, 0), Upright(up));
        auto* kraken = root->AddComponent<Kraken>();
        // The kraken gets a pointer to the world's data, so a test adjusts krakenData or legData
        // on this object and not on the creature.
        kraken->krakenData = &krakenData;
        engine::GameObject* head = Child("Head", root);
        head->transform()->SetLocalPosition({0, 2, 0});
        kraken->krakenHead = head->transform();
        kraken->headAnimator = AnimatorOn(head);
        kraken->headAnimatorEventHandler = head->AddComponent<AnimatorEventHandler>();
        kraken->headCollider = head->AddComponent<engine::SphereCollider>();
        kraken->poisonEffect = Child("Poison", root)->AddComponent<engine::ParticleSystem>();
        engine::GameObject* pivot = Child("Pivot", root);
        kraken->krakenLegPivot = pivot->transform();
        for (int i = 0; i < legs; ++i) {
            engine::GameObject* legObject = Child("Leg" + std::to_string(i), pivot);
            // Spreads the legs evenly on a circle of radius 2 around the pivot. With four legs the
            // angles are 0, 90, 180 and 270 degrees, so leg 1 sits at (2, 0, 0). With no legs the
            // loop never runs and nothing is divided by zero.
            const float angle = 360.0f / static_cast<float>(legs) * static_cast<float>(i);
            legObject->transform()->SetLocalPosition(engine::Quaternion::AngleAxis(angle, {0, 1, 0}) * engine::Vector3{0, 0, 2});
            auto* leg = legObject->AddComponent<KrakenLeg>();
            leg->krakenLegData = &legData;
            leg->animator = AnimatorOn(legObject);
            leg->animatorEventHandler = legObject->AddComponent<AnimatorEventHandler>();
            // The detector is the leg's own transform, so it moves with the pivot and each turn
            // brings it over other tiles.
            leg->tileDetector = legObject->transform();
            leg->krakenLegFull = Child("Full", legObject);
            leg->krakenLegCut = Child("Cut", legObject);
            // The leg starts whole. Full and cut are separate objects, and the cut one must be
            // hidden until the leg loses its health.
            leg->krakenLegCut->SetActive(false);
            leg->baseCollider = legObject->AddComponent<engine::SphereCollider>();
            leg->attackableColliders.emplace_back(Child("Hittable", legObject)->AddComponent<engine::SphereCollider>());
            engine::GameObject* volume = Child("HitVolume", legObject);
            KrakenLeg::InteractionDetector detector;
            // The trigger redirector and the collider share one object, so that entering the
            // volume can be passed on to the leg. The detector is filled before it is pushed
            // because the list takes a copy.
            detector.redirector = volume->AddComponent<RedirectOnTriggerEnter>();
            detector.colliders.emplace_back(volume->AddComponent<engine::SphereCollider>());
            leg->interactionDetectors.push_back(detector);
            engine::GameObject* bar = Child("Bar", legObject);
            auto* ui = bar->AddComponent<KrakenLegUI>();
            ui->animator = AnimatorOn(bar);
            ui->healthBarFill = bar->AddComponent<engine::Image>();
            leg->ui = ui;
            leg->billboard = bar->transform();
            leg->legTipGib = Child("Tip", legObject)->AddComponent<Gib>();
            kraken->krakenLegs.emplace_back(leg);
        }
        // Takes the eight tiles after the kraken's own; for tile 0 these are 1 to 8. Each has its
        // own warning effect, so one can play without the others.
        for (int t = 1; t <= 8; ++t) {
            Kraken::TargetTile target;
            target.groundTile = planet.level->GroundTiles()[static_cast<std::size_t>(tile + t)];
            target.telegraphingEffect.effect = Child("Warning" + std::to_string(t), root);
            target.telegraphingEffect.effect->AddComponent<engine::ParticleSystem>();
            kraken->targetTiles.push_back(target);
        }
        // For tile 0 the poison tiles are 20 to 23, clear of the target tiles. The level therefore
        // needs at least tile + 24 ground tiles.
        for (int t = 20; t < 24; ++t) {
            GroundTile* ground = planet.level->GroundTiles()[static_cast<std::size_t>(tile + t)].Get();
            // The poison colour is set on this renderer, so a tile without one is given one; an
            // existing renderer is kept.
            if (!ground->surfaceMeshRenderer) ground->surfaceMeshRenderer = ground->gameObject()->AddComponent<engine::MeshRenderer>();
            kraken->poisonTiles.emplace_back(ground);
        }
        return kraken;
    }

    // The level's shark with three fin points (two beside it, one ahead); not yet initialised.
    Shark* MakeShark() {
        // The fin's animator is set on the template, so that fins made from it come with one.
        engine::GameObject* finTemplate = MakeTemplate("FinTemplate");
        auto* fin = finTemplate->AddComponent<SharkFin>();
        fin->animator = AnimatorOn(finTemplate);
        engine::GameObject* object = Child("Shark", planet.root);
        auto* shark = object->AddComponent<Shark>();
        shark->animator = AnimatorOn(object);
        engine::GameObject* body = Child("Body", object);
        shark->sharkBodyAnimator = AnimatorOn(body);
        shark->sharkBodyAnimatorEventHandler = body->AddComponent<AnimatorEventHandler>();
        shark->sharkFinTemplate = finTemplate;
        // Offsets in the shark's own space: 1.5 to its right, 1.5 to its left and 1.5 ahead. As
        // children, the points follow the shark when it moves or turns.
        for (const engine::Vector3 local : {engine::Vector3{1.5f, 0, 0}, engine::Vector3{-1.5f, 0, 0}, engine::Vector3{0, 0, 1.5f}}) {
            engine::GameObject* point = Child("FinPoint", object);
            point->transform()->SetLocalPosition(local);
            shark->sharkFinPoints.emplace_back(point->transform());
        }
        // The level must know its shark before anything asks for it there, so the link is made
        // here and not left to the caller.
        planet.level->shark = shark;
        return shark;
    }

    BiomesData biomes;
    KrakenData krakenData;
    KrakenLegData legData;
    // Created in BuildSetPieces and null before that, so AnimatorOn is of use only after the
    // build.
    std::unique_ptr<engine::AnimatorController> controller;
    SoundLog sounds;
    PawnData* playerData = nullptr;
};

}  // namespace setpiece
