#pragma once
// The set pieces' test world: the pawns' small hex planet with the player, an animator controller
// that declares every parameter the set pieces drive (so the tests read what the code set), a
// recorder of the sound events, and the types registered.

#include "../../world/pawns/PawnWorld.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "features/creatures/CreatureServices.h"
#include "features/creatures/CreatureTypes.h"
#include "features/vehicles/VehicleTypes.h"
#include "foundation/AnimHash.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace setpiece {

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
    void KrakenSlamAttack(engine::GameObject*, bool slam) override { ++counts[slam ? "Slam" : "Swipe"]; }
    void KrakenTakeDamage(engine::GameObject*) override { ++counts["KrakenTakeDamage"]; }
    void KrakenScream(engine::GameObject*) override { ++counts["KrakenScream"]; }
    void GroundImpact(engine::GameObject*) override { ++counts["GroundImpact"]; }
    void WaterSplash() override { ++counts["WaterSplash"]; }
    void SharksAppear(int clip) override { ++counts["SharksAppear" + std::to_string(clip)]; }
    void ShipDepart(engine::GameObject*, int clip) override { ++counts["ShipDepart" + std::to_string(clip)]; }
    void ShipTurn(engine::GameObject*) override { ++counts["ShipTurn"]; }
    void RaftGo() override { ++counts["RaftGo"]; }
    void RaftStop() override { ++counts["RaftStop"]; }
    int operator[](const std::string& name) const {
        const auto it = counts.find(name);
        return it == counts.end() ? 0 : it->second;
    }
};

class SetPieceTest : public ::testing::Test, public pawntest::PawnWorld {
protected:
    void SetUp() override {
        Build();
        RegisterVehicleTypes();
        RegisterCreatureTypes();
        controller = engine::AnimatorController::FromJson(CONTROLLER);
        CreatureServices::I() = CreatureServices{};
        CreatureServices::I().sounds = &sounds;
        playerData = &Record("Player", Gang::Player, PawnType::Player, 1000);
    }
    void TearDown() override {
        CreatureServices::I() = CreatureServices{};
        Clear();
    }

    // The level's own player, spawned by the level as a level spawns it, standing on `tile`.
    Player* SpawnLevelPlayer(int tile, float height = 0.1f) {
        engine::GameObject* point = Child("PlayerSpawn", planet.root);
        point->transform()->SetPositionAndRotation(Above(TileDirection(tile), height), Upright(TileDirection(tile)));
        planet.level->playerSpawnPoints = {point->transform()};
        WorldServices::SpawnPointIndex() = 0;
        catalogues.assets.playerPrefab =
            MakeBody<Player, PlayerActions, PlayerMovement, PlayerInventory>("PlayerTemplate", nullptr)->gameObject();
        catalogues.assets.playerData = playerData;
        planet.level->Initialize(0, nullptr, true);
        Player* player = planet.level->Player();
        if (player) player->gameObject()->SetActive(true);  // the template was kept inactive
        return player;
    }
    // An animator with every set-piece parameter, on `object`.
    engine::Animator* AnimatorOn(engine::GameObject* object) {
        auto* animator = object->AddComponent<engine::Animator>();
        animator->SetRuntimeAnimatorController(controller.get());
        return animator;
    }
    // Whether the trigger was set (and clears it, so the next test sees only new ones).
    static bool Trigger(engine::Animator* animator, int id) {
        const bool set = animator->GetBool(id);
        animator->ResetTrigger(id);
        return set;
    }
    static engine::GameObject* Child(const std::string& name, engine::GameObject* parent) {
        return engine::GameObject::Create(name, parent ? parent->transform() : nullptr);
    }
    // A point `height` above the surface along `direction`, with its up along the planet's up.
    engine::Vector3 Above(engine::Vector3 direction, float height) const {
        return direction.Normalized() * (planetRadius + height);
    }
    static engine::Quaternion Upright(engine::Vector3 direction) {
        return engine::Quaternion::FromToRotation({0, 1, 0}, direction.Normalized());
    }

    std::unique_ptr<engine::AnimatorController> controller;
    SoundLog sounds;
    PawnData* playerData = nullptr;
};

}  // namespace setpiece
