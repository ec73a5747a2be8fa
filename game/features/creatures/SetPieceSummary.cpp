/*
 * Walks the level's elements once and turns the set pieces it recognises by dynamic_cast into a
 * JSON object, reading state and changing none. Kraken, ship and rafts come from the element list,
 * the rocket is looked up as a component under the element objects, and the shark comes from the
 * level's own accessor. Kraken, ship and rocket go straight into the result, so a later one of the
 * same kind replaces an earlier one, while rafts are gathered over the whole loop and written
 * after it.
 */
#include "features/creatures/SetPieceSummary.h"

#include "features/creatures/Kraken.h"
#include "features/creatures/KrakenLeg.h"
#include "features/creatures/KrakenLegUI.h"
#include "features/creatures/RocketLauncher.h"
#include "features/creatures/Shark.h"
#include "features/vehicles/Mountable.h"
#include "features/vehicles/Vehicle.h"
#include "features/vehicles/VehicleUI.h"
#include "world/level/Level.h"
#include "world/pawns/Player.h"

#include <cmath>

namespace {

// Rounds in double to three decimals, so 1.23456 becomes 1.235. Adding 0.0 turns a negative zero
// into a plain one: -0.0001 is written as 0.0, not -0.0.
double Rounded(float value) { return std::round(static_cast<double>(value) * 1000.0) / 1000.0 + 0.0; }

nlohmann::ordered_json At(engine::Vector3 at) { return {Rounded(at.x), Rounded(at.y), Rounded(at.z)}; }

}  // namespace

// A null level gives an empty object, not a JSON null. Keys keep the order in which they are set
// here.
nlohmann::ordered_json SetPieceSummary(Level* level) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    if (!level) return out;
    int rafts = 0;
    bool offered = false;
    bool riding = false;
    // Stays JSON null until a ridden raft is found, so "riddenAt" is null when the player rides
    // none.
    nlohmann::ordered_json ridden;
    nlohmann::ordered_json raftsAt = nlohmann::ordered_json::array();
    const Player* player = level->Player<Player>();
    for (const engine::Ref<ILevelElement>& element : level->LevelElements()) {
        ILevelElement* e = element.Get();
        if (const auto* kraken = dynamic_cast<const Kraken*>(e)) {
            int legs = 0;
            nlohmann::ordered_json each = nlohmann::ordered_json::array();
            for (const engine::Ref<KrakenLeg>& leg : kraken->krakenLegs) {
                // Empty references are left out, so a position in the "legs" array need not match
                // the index in krakenLegs.
                if (!leg) continue;
                if (leg->Alive()) ++legs;
                nlohmann::ordered_json entry = {{"health", Rounded(leg->HealthCurrent())},
                                                {"position", At(leg->transform()->Position())},
                                                {"attacking", leg->Attacking()},
                                                {"open", leg->AttackableCollidersEnabled()}};
                // Where its health bar is, above the leg's foot along the leg's up.
                if (const engine::Transform* bar = leg->billboard.Get()) {
                    const engine::Transform* foot = leg->transform();
                    entry["barShown"] = leg->ui && leg->ui->HealthBarEnabled();
                    // The dot product keeps only the part of the offset along the leg's up: an
                    // offset of (2, 3, 0) with up (0, 1, 0) gives 3, and the sideways 2 is
                    // dropped.
                    entry["barHeight"] = Rounded(engine::Vector3::Dot(bar->Position() - foot->Position(), foot->Up()));
                }
                each.push_back(entry);
            }
            // The first tile stands for the whole sea; with no tiles "poisoned" is false.
            const ::GroundTile* sea = kraken->poisonTiles.empty() ? nullptr : kraken->poisonTiles.front().Get();
            const engine::ParticleSystem* mist = kraken->poisonEffect.Get();
            out["kraken"] = {{"alive", kraken->Alive()},
                             {"activated", kraken->Activated()},
                             {"legsAlive", legs},
                             {"legs", each},
                             {"poisoned", sea && sea->BiomeType() == BiomeType::PoisonWater},
                             {"poisonEmitting", mist && mist->IsEmitting()},
                             {"seaColor", {Rounded(kraken->PoisonWaterColor().r), Rounded(kraken->PoisonWaterColor().g),
                                           Rounded(kraken->PoisonWaterColor().b)}}};
        } else if (const auto* ship = dynamic_cast<const Vehicle*>(e)) {
            out["ship"] = {{"position", At(ship->transform()->Position())},
                           {"atFarBerth", ship->ReachedEndDestination()},
                           {"sailing", ship->Sailing()},
                           {"offered", ship->vehicleUi && ship->vehicleUi->ButtonsEnabled()}};
        } else if (const auto* raft = dynamic_cast<const Mountable*>(e)) {
            // Rafts inactive in the hierarchy are neither counted nor listed.
            if (!raft->gameObject()->ActiveInHierarchy()) continue;
            ++rafts;
            raftsAt.push_back(At(raft->transform()->Position()));
            if (raft->InteractionStateEnabled()) offered = true;
            // The pawn must be this level's player; a raft mounted by another pawn does not count
            // as ridden.
            if (raft->Active() && player && raft->Pawn() == player) {
                riding = true;
                ridden = At(raft->transform()->Position());
            }
        }
    }
    for (const engine::Ref<engine::GameObject>& object : level->LevelElementObjects())
        if (const RocketLauncher* rocket = object ? object->GetComponentInChildren<RocketLauncher>(true) : nullptr)
            out["rocket"] = {{"started", rocket->Started()}};
    // A dynamic_cast of null gives null, so a level without a shark simply gets no "shark" key.
    if (const auto* shark = dynamic_cast<const Shark*>(level->Shark()))
        out["shark"] = {{"enabled", shark->Enabled()}, {"attacking", shark->Attacking()}};
    if (rafts > 0 || riding) out["rafts"] = {{"count", rafts}, {"offered", offered}, {"ridden", riding}, {"riddenAt", ridden},
                                  {"positions", raftsAt}};
    return out;
}
