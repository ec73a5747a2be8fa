#pragma once
// The services outside the world that pawns call: the game state, the debug god mode, the camera
// rig's rotation for world widgets, the info popups and the sound effects (the touch
// controls go through WorldServices). Each is a hook that the owning subsystem sets when it
// starts; an unset hook answers as a running game without that service would (gameplay on, god
// mode off, nothing shown or played).
//
// TO WIRE (start-up sets them once its services exist):
//   gameplayActive      -> GameManager::I()->State() == GameState::Gameplay
//   godMode             -> the debug profile's god mode
//   worldCameraRotation -> set by Install: CameraManager::I()->WorldCameraRotation()
//   showInfoPopup       -> an InfoPopup from the pool of the asset data's world-info template
//   sounds              -> SoundManager::I()

#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "presentation/audio/PawnSoundSet.h"
#include "world/pawns/PawnType.h"

#include <functional>
#include <string>

class Pawn;

// The sound effects pawns ask for; the sound manager decides audibility.
class IPawnSounds {
public:
    virtual ~IPawnSounds() = default;
    virtual void PlayerDamage(PawnSoundSet soundSet) = 0;
    virtual void EnemyTakeDamage(bool alive, PawnSoundSet soundSet, engine::GameObject* source) = 0;
    virtual void SwingTool(engine::GameObject* source, PawnType pawnType) = 0;
    virtual void BossSwingTool(engine::GameObject* source) = 0;
    virtual void Footstep(PawnSoundSet soundSet, engine::GameObject* source) = 0;
    virtual void Swim(PawnSoundSet soundSet, engine::GameObject* source) = 0;
    virtual void GibDrop(int resourceType, int count) = 0;
    virtual void PlayerAudioListener(Pawn* player) = 0;
};

struct PawnServices {
    std::function<bool()> gameplayActive;                 // the game state is Gameplay
    std::function<bool()> godMode;                        // the debug god mode is on
    std::function<engine::Quaternion()> worldCameraRotation;
    // Shows a world text popup (from the world-info popup pool) at a point.
    std::function<void(const std::string& text, engine::Vector3 position, engine::Quaternion rotation)> showInfoPopup;
    IPawnSounds* sounds = nullptr;

    static PawnServices& I();
    // Start-up: the game state, the debug god mode and the world camera's rotation from the
    // game's own services.
    static void Install();

    bool GameplayActive() const { return !gameplayActive || gameplayActive(); }
    bool GodMode() const { return godMode && godMode(); }
    engine::Quaternion WorldCameraRotation() const {
        return worldCameraRotation ? worldCameraRotation() : engine::Quaternion::Identity();
    }
    void ShowInfoPopup(const std::string& text, engine::Vector3 position) const {
        if (showInfoPopup) showInfoPopup(text, position, WorldCameraRotation());
    }
};
