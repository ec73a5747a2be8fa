#pragma once
// Rafts and the ship on the test planet: a raft kind with its body and visual templates made in
// code as their prefabs author them, spawners on the planet's surface, and a ship with its button
// and way points. Used by the raft and ship tests and the benchmark.

#include "../creatures/SetPieceWorld.h"

#include "core/save/Save.h"
#include "engine/physics/SphereCollider.h"
#include "features/vehicles/Mountable.h"
#include "features/vehicles/MountableData.h"
#include "features/vehicles/MountableMovement.h"
#include "features/vehicles/MountableSkin.h"
#include "features/vehicles/MountableSpawner.h"
#include "features/vehicles/MountableUI.h"
#include "features/vehicles/Vehicle.h"
#include "features/vehicles/VehicleTravelData.h"
#include "features/vehicles/VehicleUI.h"
#include "engine/physics/BoxCollider.h"

namespace setpiece {

constexpr int RAFTS = 15;  // the rafts' own layer, outside the ground mask

class RaftWorld : public SetPieceWorld {
public:
    void BuildRafts() {
        for (MovementData* tuning : {&raftGround, &raftWater, &raftLava, &raftSwamp, &raftHills}) {
            tuning->acceleration = 1000;
            tuning->maxVelocity = 10;
            tuning->followSpeed = 100;
            tuning->turnSpeed = 100;
        }
        raftWater.maxVelocity = 6;
        data.mountableName = "Raft";
        data.movementDatas.ground = &raftGround;
        data.movementDatas.water = &raftWater;
        data.movementDatas.lava = &raftLava;
        data.movementDatas.swamp = &raftSwamp;
        data.movementDatas.hills = &raftHills;
        using pawntest::GROUND;
        data.visibleLayers = 1 << GROUND | 1 << pawntest::WATER | 1 << pawntest::LAVA | 1 << pawntest::POISON |
                             1 << pawntest::DEATH | 1 << pawntest::HILL;

        // The rider's body sits on the raft: the two never push each other.
        engine::Physics::IgnoreLayerCollision(pawntest::PAWNS, RAFTS);
        engine::GameObject* body = MakeTemplate("RaftTemplate");
        body->SetLayer(RAFTS);
        auto* rigidbody = body->AddComponent<engine::Rigidbody>();
        rigidbody->SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
        auto* capsule = body->AddComponent<engine::CapsuleCollider>();
        capsule->SetRadius(0.5f);
        auto* raft = body->AddComponent<Mountable>();
        Child("Movement", body)->AddComponent<MountableMovement>();
        engine::GameObject* uiObject = Child("UI", body);
        auto* ui = uiObject->AddComponent<MountableUI>();
        ui->mountButton = Child("Button", uiObject);
        ui->mountButtonAnimator = AnimatorOn(ui->mountButton.Get());
        ui->mountButtonText = ui->mountButton->AddComponent<engine::Text>();
        for (const bool activeOne : {false, true}) {
            auto* trigger = Child(activeOne ? "Active" : "Inactive", body)->AddComponent<engine::SphereCollider>();
            trigger->SetIsTrigger(true);
            trigger->SetRadius(activeOne ? 1.5f : 1.0f);
            (activeOne ? raft->interactionActiveCollider : raft->interactionInactiveCollider) = trigger;
        }
        data.mountablePrefab = body;

        engine::GameObject* skinObject = MakeTemplate("RaftSkinTemplate");
        auto* skin = skinObject->AddComponent<MountableSkin>();
        skin->animator = AnimatorOn(skinObject);
        skin->pawnPoint = Child("Seat", skinObject)->transform();
        skin->pawnPoint->SetLocalPosition({0, 0.5f, 0});
        skin->billboardPoint = Child("Board", skinObject)->transform();
        data.skinPrefab = skinObject;
    }

    void ClearRafts() { engine::Physics::IgnoreLayerCollision(pawntest::PAWNS, RAFTS, false); }

    // A spawner (not yet initialised) at the surface along `direction`, with one spawn point there.
    MountableSpawner* MakeSpawner(engine::Vector3 direction, int elementIndex = 3) {
        engine::GameObject* object = Child("RaftSpawner", planet.root);
        object->transform()->SetPositionAndRotation(Above(direction, 0.3f), Upright(direction));
        auto* spawner = object->AddComponent<MountableSpawner>();
        spawner->elementIndex = elementIndex;
        spawner->mountableData = &data;
        engine::GameObject* point = Child("SpawnPoint", object);
        point->transform()->SetPositionAndRotation(Above(direction, 0.3f), Upright(direction));
        spawner->spawnPoints.emplace_back(point->transform());
        planet.level->AddLevelElement(spawner);
        return spawner;
    }

    // A ship at the surface over the first of `tiles` with way points over them (the way back
    // when `back`), its button and interaction; the fare is five wood. Not yet initialised.
    Vehicle* MakeShip(const std::vector<int>& tiles, bool back = false) {
        if (!wood) {
            wood = &catalogues.Resource("Wood", ResourceType::Wood);
            wood->spriteAsset = "Wood";
            fare.travelCost = ResourceInfo(wood, 5);
        }
        engine::GameObject* object = Child("Ship", planet.root);
        object->transform()->SetPositionAndRotation(Above(TileDirection(tiles.front()), 0.2f), Upright(TileDirection(tiles.front())));
        auto* ship = object->AddComponent<Vehicle>();
        ship->travelData = &fare;
        for (const int tile : tiles) {
            engine::GameObject* point = Child("WayPoint", planet.root);
            point->transform()->SetPositionAndRotation(Above(TileDirection(tile), 0.2f), Upright(TileDirection(tile)));
            (back ? ship->backWayPoints : ship->wayPoints).emplace_back(point->transform());
        }
        ship->interaction = Child("Interaction", object);
        ship->interactionInactiveCollider = ship->interaction->AddComponent<engine::SphereCollider>();
        ship->interactionActiveCollider = ship->interaction->AddComponent<engine::BoxCollider>();
        engine::GameObject* uiObject = Child("ShipUI", object);
        auto* ui = uiObject->AddComponent<VehicleUI>();
        ui->travelButtonObject = Child("SailButton", uiObject);
        ui->travelButtonAnimator = AnimatorOn(ui->travelButtonObject.Get());
        ui->travelTitleText = Child("Title", ui->travelButtonObject.Get())->AddComponent<engine::Text>();
        ui->travelCostText = Child("Cost", ui->travelButtonObject.Get())->AddComponent<engine::Text>();
        ui->infoPopup = Child("NotEnough", uiObject);
        ship->vehicleUi = ui;
        return ship;
    }

    static std::shared_ptr<Save::GameSaveData::LevelSaveData> LevelRecord() { return Save::GameData().CurrentLevelData(); }

    ResourceData* wood = nullptr;
    VehicleTravelData fare;
    MountableData data;
    MovementData raftGround, raftWater, raftLava, raftSwamp, raftHills;
};

}  // namespace setpiece
