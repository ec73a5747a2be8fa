/*
 * Sails a ship between two berths and handles the player's visits to it. Stepping up shows the
 * buttons; Move takes the fare, picks a route and starts the Voyage coroutine, which moves the
 * ship frame by frame. reachedEndDestination tells which berth the ship is at and so which way it
 * sails next; it changes at the end of a voyage or together with the pose in PlaceAtBerth. The
 * interaction object is off while sailing and comes back on arrival or respawn.
 */
#include "features/vehicles/Vehicle.h"

#include "core/EventManager.h"
#include "core/save/Save.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "features/creatures/CreatureServices.h"
#include "features/vehicles/VehicleTravelData.h"
#include "features/vehicles/VehicleUI.h"
#include "foundation/Curves.h"
#include "world/level/Level.h"
#include "world/level/WorldServices.h"
#include "world/pawns/PawnServices.h"

#include <algorithm>

using engine::Quaternion;
using engine::Vector3;

void Vehicle::Initialize(::Level* level) {
    LevelElementBehaviour::Initialize(level);
    SetInitialized(false);
    // The home pose has to be read before PlaceAtBerth below can move the ship.
    initialPosition = transform()->Position();
    initialRotation = transform()->Rotation();
    // The last way point doubles as the far berth. With no way points it is null, and PlaceAtBerth
    // falls back to the home pose.
    secondContinentSpawnPoint = wayPoints.empty() ? nullptr : wayPoints.back();
    ToggleColliders(false);
    if (billboard && !billboard->gameObject()->ActiveSelf()) billboard->gameObject()->SetActive(true);
    if (vehicleUi) vehicleUi->Initialize(this);
    reachedEndDestination = false;
    if (SpawnsOnSecondContinent()) PlaceAtBerth();
    // The voyage is stopped first, or it would go on moving the ship away from the berth. A
    // stopped coroutine never reaches its closing lines, so the sailing flag and the interaction
    // object are reset here.
    respawnListener = EventManager::Events().OnPlayerRespawn().Subscribe([this] {
        if (voyage) StopCoroutine(voyage);
        sailing = false;
        if (interaction) interaction->SetActive(true);
        PlaceAtBerth();
    });
    SetInitialized(true);
}

bool Vehicle::SpawnsOnSecondContinent() const {
    const ::Level* level = StoredLevel();
    // Without a level, spawn index 0 is looked up, which may itself be in the list.
    const int spawn = level ? level->SpawnPointIndex() : 0;
    return std::find(secondContinentSpawnIndexes.begin(), secondContinentSpawnIndexes.end(), spawn) !=
           secondContinentSpawnIndexes.end();
}

void Vehicle::PlaceAtBerth() {
    const engine::Transform* far = secondContinentSpawnPoint.Get();
    // Pose and flag are set together, so the next Move starts from the berth where the ship really
    // lies.
    if (SpawnsOnSecondContinent() && far) {
        transform()->SetPositionAndRotation(far->Position(), far->Rotation());
        reachedEndDestination = true;
    } else {
        transform()->SetPositionAndRotation(initialPosition, initialRotation);
        reachedEndDestination = false;
    }
}

void Vehicle::ToggleColliders(bool interacting) {
    // The two colliders are switched in opposite directions, so with both present exactly one is
    // enabled.
    if (interactionInactiveCollider) interactionInactiveCollider->SetEnabled(!interacting);
    if (interactionActiveCollider) interactionActiveCollider->SetEnabled(interacting);
}

void Vehicle::OnLateUpdate(float) {
    engine::Transform* board = billboard.Get();
    if (!board) return;
    // In this mode the board copies the camera's rotation; otherwise it only swings around the
    // ship's up axis.
    if (billboardLookAt) {
        board->SetRotation(PawnServices::I().WorldCameraRotation());
        return;
    }
    const engine::Camera* camera = WorldServices::WorldCamera();
    if (!camera) return;
    const Vector3 up = transform()->Up();
    // Projecting onto the plane across up removes the height difference. A camera straight above
    // leaves no direction at all, and the board then keeps its last rotation.
    const Vector3 look = Vector3::ProjectOnPlane(camera->transform()->Position() - transform()->Position(), up);
    if (look.SqrMagnitude() == 0) return;
    // The tilt of -90 degrees is applied in the board's own frame, after it has been turned to the
    // camera.
    board->SetRotation(Quaternion::LookRotation(look, up) * Quaternion::Euler(-90, 0, 0));
}

void Vehicle::OnInteractionEnter(Pawn*) {
    ToggleColliders(true);
    VehicleUI* ui = vehicleUi.Get();
    if (!ui) return;
    // The contents are refreshed before the buttons show, and also when they are already visible.
    ui->UpdateProducts();
    if (!ui->ButtonsEnabled()) ui->ToggleButtons(true, false);
}

void Vehicle::OnInteractionExit(Pawn*) {
    ToggleColliders(false);
    VehicleUI* ui = vehicleUi.Get();
    if (ui && ui->ButtonsEnabled()) ui->ToggleButtons(false, false);
}

void Vehicle::Move() {
    // The fare is booked as a negative addition: an amount of 20 adds -20. Without travel data or
    // a resource the trip costs nothing.
    if (const VehicleTravelData* fare = travelData.Get(); fare && fare->TravelCost().resourceData)
        Save::ItemData().AddResource(fare->TravelCost().resourceData->Type(), -fare->TravelCost().amount, true);
    if (interaction) interaction->SetActive(false);
    std::vector<Vector3> route;
    // Positions are copied in the chosen order and empty references skipped; three points reversed
    // are read as 2, 1, 0. Moving a way point later does not change a voyage under way.
    auto take = [&route](const std::vector<engine::Ref<engine::Transform>>& points, bool reversed) {
        for (std::size_t k = 0; k < points.size(); ++k)
            if (const engine::Transform* point = points[reversed ? points.size() - 1 - k : k].Get())
                route.push_back(point->Position());
    };
    // Outbound uses the way points as listed. The return uses its own points if there are some,
    // otherwise the outbound ones backwards.
    if (!reachedEndDestination) take(wayPoints, false);
    else if (!backWayPoints.empty()) take(backWayPoints, false);
    else take(wayPoints, true);
    // An earlier voyage is stopped so that two coroutines never move the ship at once.
    if (voyage) StopCoroutine(voyage);
    sailing = true;
    voyage = StartCoroutine(Voyage(this, std::move(route)));
}

// Both parameters are taken by value, so the coroutine keeps its own copies after Move has
// returned. A route of fewer than two points has no legs and goes straight to the arrival steps.
engine::Routine Vehicle::Voyage(engine::Ref<Vehicle> self, std::vector<Vector3> route) {
    const ::Level* level = self->StoredLevel();
    const Vector3 centre = level && level->Planet() ? level->Planet()->transform()->Position() : Vector3::Zero();
    const std::size_t n = route.size();
    for (std::size_t i = 1; i < n; ++i) {
        // Measured from the planet's centre, the points can be joined by Slerp along an arc
        // instead of a straight line through the ground.
        const Vector3 a = route[i - 1] - centre;
        const Vector3 b = route[i] - centre;
        float length = 0;
        // The arc's length is the sum of ten chords. For a quarter circle of radius 100 that gives
        // about 156.9 against a true 157.1, or some 31 seconds at a speed of 5.
        for (int k = 0; k < 10; ++k)
            length += (Vector3::Slerp(a, b, (k + 1) * 0.1f) - Vector3::Slerp(a, b, k * 0.1f)).Magnitude();
        const float duration = length / self->moveSpeed;
        // The first test wins on a route with a single leg, so that leg eases in and does not ease
        // out.
        const engine::AnimationCurve& curve = i == 1 ? Curves::easeIn : i == n - 1 ? Curves::easeOut : Curves::linear;
        float t = 0;
        while (t < 1) {
            // A leg without length would divide by zero; it is finished in one frame instead.
            t += duration > 0 ? engine::Time::DeltaTime() / duration : 1;
            engine::Transform* ship = self->transform();
            const Vector3 p = centre + Vector3::Slerp(a, b, curve.Evaluate(t));
            // The heading runs from the ship's present position to the next one, so it must be
            // worked out before SetPosition. If the two coincide it is zero and the rotation is
            // left alone.
            const Vector3 forward = (p - ship->Position()).Normalized();
            const Vector3 up = (p - centre).Normalized();
            if (forward.SqrMagnitude() > 0)
                ship->SetRotation(Quaternion::RotateTowards(ship->Rotation(), Quaternion::LookRotation(forward, up),
                                                            self->rotationSpeed));
            ship->SetPosition(p);
            co_await engine::NextFrame{};
        }
        // The turn sound plays after each leg, the last one included, just before the arrival
        // steps.
        CreatureServices::Sounds().ShipTurn(self->gameObject());
    }
    CreatureServices::Sounds().ShipDepart(self->gameObject(), 1);
    // The flag flips only when a voyage runs to its end, so the next Move takes the opposite
    // direction.
    self->reachedEndDestination = !self->reachedEndDestination;
    self->sailing = false;
    if (self->interaction) self->interaction->SetActive(true);
}

#include "engine/assets/TypeRegistry.h"

constexpr auto Vehicle::Fields() {
    using engine::Field;
    using V = Vehicle;
    // The home pose and the far berth are not listed, as Initialize works them out from the scene.
    return engine::FieldList(Field("moveSpeed", &V::moveSpeed), Field("rotationSpeed", &V::rotationSpeed),
                             Field("travelData", &V::travelData),
                             Field("secondContinentSpawnIndexes", &V::secondContinentSpawnIndexes),
                             Field("wayPoints", &V::wayPoints), Field("backWayPoints", &V::backWayPoints),
                             Field("billboard", &V::billboard), Field("billboardLookAt", &V::billboardLookAt),
                             Field("vehicleUi", &V::vehicleUi), Field("interaction", &V::interaction),
                             Field("interactionInactiveCollider", &V::interactionInactiveCollider),
                             Field("interactionActiveCollider", &V::interactionActiveCollider));
}
QV_TYPE_FIELDS(Vehicle)
