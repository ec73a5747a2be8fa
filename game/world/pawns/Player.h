#pragma once
// The one player pawn: spawned by the level, respawned at its spawn pose 2 s after each death.

#include "engine/audio/AudioListener.h"
#include "engine/core/Ref.h"
#include "features/economy/ResourceGuide.h"
#include "world/level/ILevelPlayer.h"
#include "world/pawns/Pawn.h"

#include <functional>

class PlayerActions;
class PlayerMovement;
class PlayerInventory;

class Player : public Pawn, public ILevelPlayer {
public:
    static constexpr float RESPAWN_DELAY = 2;

    // Authored.
    engine::Ref<::ResourceGuide> resourceGuide;  // the guide arrow; the level holds it once initialised
    engine::Ref<engine::AudioListener> audioListener;
    bool showInteractionRange = false;

    void SetData(PawnData* data) override { Pawn::SetData(data); }
    const MovementData* CameraMovementData() const override;
    engine::Vector3 InputDirection() const override;
    engine::Vector3 MoveVelocity() const override;
    bool Carried() const override;
    void Initialize(Level* level) override;
    void OnUpdate(float deltaTime) override;
    void OnLateUpdate(float deltaTime) override;
    void OnFixedUpdate(float fixedDeltaTime) override;
    void Death(AttackType attackType, Pawn* killer) override;
    void ForceSetup() override;

    // After `delay` seconds of game time the player stands at its spawn pose, set up afresh;
    // ignored while a respawn is under way.
    void Respawn(float delay, std::function<void()> callback);

    bool Respawning() const { return respawning; }
    engine::AudioListener* GetAudioListener() const { return audioListener.Get(); }
    ::ResourceGuide* GetResourceGuide() const { return resourceGuide.Get(); }
    PlayerActions* GetActions() const { return actionsView.Get(); }
    PlayerMovement* GetMovement() const { return movementView.Get(); }
    PlayerInventory* GetInventory() const { return inventoryView.Get(); }

    static constexpr auto Fields();  // listed in Player.cpp
    using FieldsInSource = void;

protected:
    void OnDestroy() override;

private:
    static engine::Routine RespawnSequence(Player* self, float delay, std::function<void()> callback);
    void SetViews();
    // Offers the controls and the debug panel their way to this player (LevelLink).
    void LinkToLevel();

    engine::Ref<PlayerActions> actionsView;
    engine::Ref<PlayerMovement> movementView;
    engine::Ref<PlayerInventory> inventoryView;
    bool respawning = false;
};
