// Animator controllers: read and compiled, then run by an animator for a few frames with every
// parameter set.
#include "FuzzSupport.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"

using namespace engine;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Setup();
    const auto controller = AnimatorController::FromJson(fuzz::Text(data, size));
    if (!controller) return 0;
    auto* animator = GameObject::Create("fuzz")->AddComponent<Animator>();
    animator->SetRuntimeAnimatorController(controller.get());
    Application::RunHeadless(1, 0.02f);
    for (const AnimatorControllerParameter& p : controller->parameters) {
        animator->SetFloat(p.name, 1.5f);
        animator->SetInteger(p.name, 2);
        animator->SetBool(p.name, true);
    }
    Application::RunHeadless(3, 0.5f);
    Application::Shutdown();
    return 0;
}
