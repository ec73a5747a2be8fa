#pragma once
// Rafts on the test planet: a raft kind with its body and visual templates made in code as their
// prefabs author them, and a spawner on the planet's surface.

#include "../creatures/SetPieceWorld.h"

#include "core/save/Save.h"
#include "engine/physics/SphereCollider.h"
#include "features/vehicles/Mountable.h"
#include "features/vehicles/MountableData.h"
#include "features/vehicles/MountableMovement.h"
#include "features/vehicles/MountableSkin.h"
#include "features/vehicles/MountableSpawner.h"
#include "features/vehicles/MountableUI.h"

namespace setpiece {

constexpr int RAFTS = 15;  // the rafts' own layer, outside the ground mask

class RaftTest : public SetPieceTest {
protected:
    void SetUp() override {
        SetPieceTest::SetUp();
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

    void TearDown() override {
        engine::Physics::IgnoreLayerCollision(pawntest::PAWNS, RAFTS, false);
        SetPieceTest::TearDown();
    }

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

    static std::shared_ptr<Save::GameSaveData::LevelSaveData> LevelRecord() { return Save::GameData().CurrentLevelData(); }

    MountableData data;
    MovementData raftGround, raftWater, raftLava, raftSwamp, raftHills;
};

}  // namespace setpiece
