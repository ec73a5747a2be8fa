#include "features/vehicles/WorldButton.h"

#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/CameraView.h"
#include "presentation/camera/CameraManager.h"

namespace WorldButton {

void AimAtWorldCamera(engine::Canvas* canvas) {
    if (!canvas || canvas->renderMode != engine::RenderMode::WorldSpace || canvas->worldCamera) return;
    canvas->worldCamera = [] {
        engine::CameraView view;
        CameraManager* rig = CameraManager::I();
        if (const engine::Camera* camera = rig ? rig->WorldEngineCamera() : nullptr) {
            view.worldToCamera = camera->WorldToCameraMatrix();
            view.projection = camera->ProjectionMatrix();
        }
        return view;
    };
}

engine::Subscription Bind(engine::GameObject* object, std::function<void()> press) {
    engine::Button* button = object ? object->GetComponent<engine::Button>() : nullptr;
    if (!button) return {};
    return button->onClick.Subscribe(std::move(press));
}

}  // namespace WorldButton
