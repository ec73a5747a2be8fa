/*
 * Connects the creatures and set pieces to sound, camera and music through one process-wide table.
 * Install fills the table; callers then reach the sounds through Sounds() and test the other hooks
 * for emptiness before calling them. Each wired hook looks up its manager at the moment of the
 * call, so managers may start after Install, and a call made while one is absent is dropped.
 */
#include "features/creatures/CreatureServices.h"

#include "core/GameState.h"
#include "engine/core/Transform.h"
#include "presentation/audio/MusicSystem.h"
#include "presentation/audio/SoundManager.h"
#include "presentation/camera/CameraManager.h"
#include "presentation/camera/CameraShakeImpactData.h"
#include "presentation/camera/CameraShaker.h"
#include "presentation/camera/GameCamera.h"
#include "presentation/camera/VirtualCamera.h"

namespace {

// The set pieces' sound events, passed to the sound manager of the moment.
class ManagedSounds : public ICreatureSounds {
public:
    void KrakenEmerge(engine::GameObject* at) override {
        if (SoundManager* s = SoundManager::I()) s->KrakenEmerge(at);
    }
    void KrakenSlamAttack(engine::GameObject* at, bool slam) override {
        if (SoundManager* s = SoundManager::I()) s->KrakenSlamAttack(at, slam);
    }
    void KrakenTakeDamage(engine::GameObject* at) override {
        if (SoundManager* s = SoundManager::I()) s->KrakenTakeDamage(at);
    }
    void KrakenScream(engine::GameObject* at) override {
        if (SoundManager* s = SoundManager::I()) s->KrakenScream(at);
    }
    void GroundImpact(engine::GameObject* at) override {
        if (SoundManager* s = SoundManager::I()) s->GroundImpact(at);
    }
    void WaterSplash() override {
        if (SoundManager* s = SoundManager::I()) s->WaterSplash();
    }
    void SharksAppear(int clip) override {
        if (SoundManager* s = SoundManager::I()) s->SharksAppear(clip);
    }
    void ShipDepart(engine::GameObject* at, int clip) override {
        if (SoundManager* s = SoundManager::I()) s->ShipDepart(at, clip);
    }
    void ShipTurn(engine::GameObject* at) override {
        if (SoundManager* s = SoundManager::I()) s->ShipTurn(at);
    }
    void RaftGo() override {
        if (SoundManager* s = SoundManager::I()) s->RaftGo();
    }
    void RaftStop() override {
        if (SoundManager* s = SoundManager::I()) s->RaftStop();
    }
};

// The level-complete camera takes the current camera's pose and frames the target.
void SetupRocketCamera(engine::Transform* target) {
    // Without a rig or a world camera nothing changes, not even the camera state.
    CameraManager* rig = CameraManager::I();
    GameCamera* world = rig ? rig->WorldCamera() : nullptr;
    if (!world) return;
    // Read before the switch at the end, while the current state is still the one whose pose is to
    // be taken over.
    const CameraState* current = world->CurrentCameraState();
    CameraState* complete = world->CameraStates().GetCameraState(GameState::LevelComplete);
    VirtualCamera* from = current ? current->camera.Get() : nullptr;
    VirtualCamera* to = complete ? complete->camera.Get() : nullptr;
    if (from && to) to->transform()->SetPositionAndRotation(from->transform()->Position(), from->transform()->Rotation());
    // Set even when there was no current camera to copy a pose from; the level-complete camera
    // then starts from its own position.
    if (to) to->SetLookAt(target);
    // Comes last, so that the camera already has its pose and target when its state is entered.
    world->SetCameraState(GameState::LevelComplete);
}

}  // namespace

CreatureServices& CreatureServices::I() {
    static CreatureServices services;
    return services;
}

ICreatureSounds& CreatureServices::Sounds() {
    static ICreatureSounds silent;
    ICreatureSounds* wired = I().sounds;
    return wired ? *wired : silent;
}

void CreatureServices::Install() {
    // Static because the table keeps a plain pointer to it, which must stay valid after Install
    // returns.
    static ManagedSounds managed;
    CreatureServices& services = I();
    services.sounds = &managed;
    services.shake = [](engine::DataAsset* data) {
        CameraManager* rig = CameraManager::I();
        CameraShaker* shaker = rig ? rig->Shaker() : nullptr;
        // The cast yields null for null data as well as for an asset of another type, and either
        // way no shake is played.
        if (const auto* impact = dynamic_cast<const CameraShakeImpactData*>(data); shaker && impact) shaker->Shake(impact, 1);
    };
    services.sharkAttackMusicFade = [](bool enable) {
        if (MusicSystem* music = MusicSystem::I()) music->SharkAttackMusicFade(enable);
    };
    services.setupRocketCamera = SetupRocketCamera;
}
