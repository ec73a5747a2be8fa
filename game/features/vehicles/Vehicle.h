#pragma once
// A ship that carries the player between two continents for a fare: it waits at a berth, offers
// its "SAIL" button while the player stands at it, and sails its way points as arcs around the
// planet's centre. Pawns on its deck ride along. The player's respawn puts it back at the berth
// of the player's spawn continent.

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/io/RecordField.h"
#include "engine/physics/Collider.h"
#include "world/level/IInteractable.h"
#include "world/level/LevelElementBehaviour.h"
#include "world/pawns/IActionTarget.h"
#include "world/pawns/IPawnMount.h"

#include <vector>

class VehicleTravelData;
class VehicleUI;

class Vehicle : public LevelElementBehaviour, public IInteractable, public IActionTarget, public IPawnVehicle {
public:
    float moveSpeed = 5;      // units per second along the arc
    float rotationSpeed = 5;  // largest turn of the heading per frame, degrees
    engine::Ref<VehicleTravelData> travelData;
    std::vector<int> secondContinentSpawnIndexes;
    std::vector<engine::Ref<engine::Transform>> wayPoints;
    std::vector<engine::Ref<engine::Transform>> backWayPoints;
    engine::Ref<engine::Transform> billboard;
    bool billboardLookAt = true;
    engine::Ref<VehicleUI> vehicleUi;
    engine::Ref<engine::GameObject> interaction;
    engine::Ref<engine::Collider> interactionInactiveCollider;
    engine::Ref<engine::Collider> interactionActiveCollider;

    engine::GameObject* SceneObject() const override { return gameObject(); }
    void Initialize(::Level* level) override;
    void OnLateUpdate(float deltaTime) override;

    void OnInteractionEnter(Pawn* pawn) override;
    void OnInteractionStay(Pawn*) override {}
    void OnInteractionExit(Pawn* pawn) override;
    ActionTargetKind TargetKind() const override { return ActionTargetKind::Vehicle; }
    engine::Transform* VehicleTransform() const override { return transform(); }
    bool Moving() const override { return sailing; }

    // Pays the fare and sails (out, or back from the far berth).
    void Move();

    VehicleTravelData* TravelData() const { return travelData.Get(); }
    ::Level* Level() const { return StoredLevel(); }
    bool ReachedEndDestination() const { return reachedEndDestination; }
    bool Sailing() const { return sailing; }

    static constexpr auto Fields();  // listed in Vehicle.cpp
    using FieldsInSource = void;

private:
    void ToggleColliders(bool interacting);
    bool SpawnsOnSecondContinent() const;
    void PlaceAtBerth();
    static engine::Routine Voyage(engine::Ref<Vehicle> self, std::vector<engine::Vector3> route);

    bool reachedEndDestination = false;
    bool sailing = false;
    engine::Coroutine voyage;
    engine::Ref<engine::Transform> secondContinentSpawnPoint;
    engine::Vector3 initialPosition = engine::Vector3::Zero();
    engine::Quaternion initialRotation = engine::Quaternion::Identity();
    engine::Subscription respawnListener;
};
