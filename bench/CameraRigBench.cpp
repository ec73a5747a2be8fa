// One frame of the camera rig: the world camera blending (SmoothDamp) from one virtual camera
// toward another that follows and looks at a moving target, with two camera shakes running. The
// goal is under 20 us per frame. The frame is the headless engine frame of a scene that holds
// only the rig, so the figure includes the engine's frame overhead.

#include "engine/assets/DataAsset.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "presentation/camera/CameraManager.h"
#include "presentation/camera/CameraShakeImpactData.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

void BM_CameraRigFrame(benchmark::State& state) {
    engine::Application::Shutdown();
    engine::GameObject* root = engine::GameObject::Create("Rig");
    root->SetActive(false);
    auto* manager = root->AddComponent<CameraManager>();
    manager->shaker = engine::Ref<CameraShaker>(root->AddComponent<CameraShaker>());
    engine::GameObject* cameraObject = engine::GameObject::Create("WorldCamera");
    cameraObject->AddComponent<engine::Camera>();
    auto* world = cameraObject->AddComponent<GameCamera>();
    manager->worldCamera = engine::Ref<GameCamera>(world);
    auto* from = engine::GameObject::Create("From")->AddComponent<VirtualCamera>();
    auto* to = engine::GameObject::Create("To")->AddComponent<VirtualCamera>();
    engine::GameObject* target = engine::GameObject::Create("Target");
    to->SetFollow(target->transform());
    to->SetLookAt(target->transform());
    to->localOffset = {0, 6, -12};
    to->moveType = CameraMoveType::SmoothDamp;
    to->transitionSpeed = 20;
    world->CameraStates().mainMenu.camera = engine::Ref<VirtualCamera>(from);
    world->CameraStates().gameplay.camera = engine::Ref<VirtualCamera>(to);
    world->CameraStates().gameplay.transition = CameraTransitionType::Smooth;
    root->SetActive(true);
    manager->SetCameraState(GameState::MainMenu);
    manager->SetCameraState(GameState::Gameplay);
    auto* impact = engine::DataAsset::CreateInstance<CameraShakeImpactData>();
    impact->haptic = Quorvane::HapticTypes::None;
    impact->shakeData.sustainDuration = 1e9f;  // the two shakes last the whole run
    manager->Shaker()->Shake(impact, 1);
    manager->Shaker()->Shake(impact, 0.5f);
    float t = 0;
    for (auto _ : state) {
        t += 1.0f / 60.0f;
        target->transform()->SetPosition({std::sin(t) * 20, 0, std::cos(t) * 20});
        engine::Application::RunHeadless(1, 1.0f / 60.0f);
    }
    benchmark::DoNotOptimize(manager->WorldCameraPosition());
    engine::Application::Shutdown();
}
BENCHMARK(BM_CameraRigFrame);

}  // namespace
