/*
 * Routes the economy's sounds, popups, ad breaks, camera rotation and item tracking to whatever
 * carries them out. Apart from SetHooks, each EconomyServices method first looks for its hook and,
 * if one is set, hands the call over completely; otherwise it uses the live manager, with a
 * fallback where that is absent. The hooks are one set shared by the whole process. The free
 * functions build on this: ShowPooledPopup takes an object from the pool, shows it through
 * ShowPopup and gives it back in the finish callback.
 */
#include "features/economy/EconomyServices.h"

#include "core/GameManager.h"
#include "core/PoolManager.h"
#include "foundation/MathExt.h"
#include "core/remote/Remotes.h"
#include "foundation/CoroutineExt.h"
#include "presentation/audio/SoundManager.h"
#include "presentation/camera/CameraManager.h"
#include "presentation/ui/GameUI.h"
#include "presentation/ui/GameplayScreen.h"
#include "presentation/ui/InfoPopup.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "world/level/Level.h"
#include "world/level/WorldServices.h"
#include "world/pawns/Player.h"

#include <fmt/format.h>

namespace {

// A function-local static is built on first use, so hooks can be set during static initialisation
// without depending on the order of source files.
EconomyServices::Hooks& CurrentHooks() {
    static EconomyServices::Hooks hooks;
    return hooks;
}

// Gives a default popup back after a second of game time.
class EconomyPopupTimer : public engine::Behaviour {
public:
    std::function<void()> onFinished;

    // Stopping the earlier wait first means a popup shown again within the second gets a full new
    // second, and only the latest callback runs.
    void Restart(std::function<void()> callback) {
        StopAllCoroutines();
        onFinished = std::move(callback);
        StartCoroutine(Wait(engine::Ref<EconomyPopupTimer>(this)));
    }

private:
    // Static and holding a Ref, because the timer may be destroyed during the wait; in that case
    // the callback is dropped.
    static engine::Routine Wait(engine::Ref<EconomyPopupTimer> self) {
        co_await engine::WaitForSeconds{1.0f};
        if (EconomyPopupTimer* timer = self.Get()) {
            // The callback is moved out before it runs, since it may restart this timer and so
            // replace onFinished. A moved-from function has no specified content, hence the
            // explicit null.
            std::function<void()> callback = std::move(timer->onFinished);
            timer->onFinished = nullptr;
            if (callback) callback();
        }
    }
};

}  // namespace

// Replaces the whole set at once. A hook left empty falls through to the live manager, so passing
// a default Hooks restores normal behaviour.
void EconomyServices::SetHooks(Hooks hooks) { CurrentHooks() = std::move(hooks); }

void EconomyServices::Sound(const EconomySound& sound) {
    if (CurrentHooks().sound) return CurrentHooks().sound(sound);
    SoundManager* manager = SoundManager::I();
    if (!manager) return;
    using K = EconomySound::Kind;
    // The kind decides which fields of the sound are read; the same flag has a different meaning
    // from one kind to another.
    switch (sound.kind) {
        case K::BreakResource: manager->BreakResource(sound.resource, sound.flag); break;
        case K::GibDrop: manager->GibDrop(sound.resource, sound.amount); break;
        case K::GibStack: manager->GibStack(); break;
        case K::GibStackSingle: manager->GibStackSingle(sound.coords); break;
        case K::PopUp: manager->PopUp(); break;
        case K::PopUpHide: manager->PopUpHide(); break;
        case K::RefineryPopUp: manager->RefineryPopUp(sound.refineryType, sound.flag, sound.flag2); break;
        case K::ThrowResource: manager->ThrowResource(sound.flag); break;
        case K::ThrowProduct: manager->ThrowProduct(sound.refineryType); break;
        case K::TraderAction: manager->TraderAction(); break;
        case K::ResourceStream: manager->ResourceStream(); break;
        case K::ConstructionTick: manager->ConstructionTick(); break;
        case K::QuickTech: manager->QuickTech(); break;
        case K::ConstructionSpecial: manager->ConstructionSpecial(sound.constructionType); break;
        case K::ConstructionSpecialAlt: manager->ConstructionSpecialAlt(sound.constructionType); break;
        case K::ConstructionBuild: manager->ConstructionBuild(sound.constructionType); break;
        case K::ConstructionCompleted: manager->ConstructionCompleted(sound.constructionType, sound.coords); break;
        case K::ConstructionAction: manager->ConstructionAction(sound.constructionType, sound.coords); break;
        case K::CageDoor: manager->CageDoor(); break;
    }
}

void EconomyServices::ShowPopup(EconomyPopup popup) {
    if (CurrentHooks().showPopup) return CurrentHooks().showPopup(std::move(popup));
    engine::GameObject* object = popup.popup;
    if (!object) {
        // With nothing to show, the callback still runs, so a caller waiting for the end of the
        // popup isn't left hanging.
        if (popup.onFinished) popup.onFinished();
        return;
    }
    object->transform()->SetPositionAndRotation(popup.position, popup.rotation);
    object->transform()->SetLocalScale(popup.scale);
    // An InfoPopup takes over the callback and its timing; other popups get the one-second timer
    // below.
    if (InfoPopup* info = object->GetComponent<InfoPopup>()) {
        info->Show(popup.text, popup.title, popup.position, popup.rotation, popup.scale, std::move(popup.onFinished));
        return;
    }
    if (engine::Text* text = object->GetComponentInChildren<engine::Text>()) text->SetText(popup.title + popup.text);
    auto* timer = object->GetComponent<EconomyPopupTimer>();
    if (!timer) timer = object->AddComponent<EconomyPopupTimer>();
    // The wait is started only on an active object; on an inactive one the popup counts as
    // finished immediately.
    if (object->ActiveInHierarchy())
        timer->Restart(std::move(popup.onFinished));
    else if (popup.onFinished)
        popup.onFinished();
}

engine::Quaternion EconomyServices::WorldCameraRotation() {
    if (CurrentHooks().worldCameraRotation) return CurrentHooks().worldCameraRotation();
    // The camera rig comes first, then the plain world camera. Identity is the last resort, so
    // callers get a usable rotation even without a camera.
    if (const CameraManager* rig = CameraManager::I()) return rig->WorldCameraRotation();
    if (engine::Camera* camera = WorldServices::WorldCamera()) return camera->transform()->Rotation();
    return engine::Quaternion::Identity();
}

namespace {

GameplayScreen* Gameplay() {
    GameUI* ui = GameUI::I();
    return ui ? ui->GameplayScreen() : nullptr;
}

}  // namespace

bool EconomyServices::AdBreakRunning() {
    if (CurrentHooks().adBreakRunning) return CurrentHooks().adBreakRunning();
    const GameplayScreen* screen = Gameplay();
    // Without a gameplay screen no ad break counts as running.
    return screen && screen->ADBreakStarted();
}

void EconomyServices::ShowAdBreak(const std::string& placement) {
    if (CurrentHooks().showAdBreak) return CurrentHooks().showAdBreak(placement);
    if (GameplayScreen* screen = Gameplay()) return screen->ShowAdBreak(placement);
    // Reached only when there is no gameplay screen to present the break.
    Remotes::ShowInterstitial(placement, {});
}

bool EconomyServices::GameStarted() {
    if (CurrentHooks().gameStarted) return CurrentHooks().gameStarted();
    if (GameManager* manager = GameManager::I()) return manager->GameStarted();
    // Without a game manager the game counts as started, so code that waits for the start isn't
    // blocked.
    return true;
}

void EconomyServices::TrackItem(const std::string& key) {
    if (CurrentHooks().trackItem) return CurrentHooks().trackItem(key);
    // Without a hook the item is only written to the log.
    engine::Debug::Log("[Analytics] Item tracked (" + key + ")");
}

void ShowPooledPopup(engine::GameObject* prefab, std::string text, std::string title, engine::Vector3 position) {
    if (!prefab) return;
    engine::GameObject* popup = PoolManager::Spawn(prefab, 3, 3);
    if (!popup) return;
    EconomyPopup shown;
    shown.popup = popup;
    shown.text = std::move(text);
    shown.title = std::move(title);
    shown.position = position;
    shown.rotation = EconomyServices::WorldCameraRotation();
    // The scale comes from the prefab, not the pooled instance, whose scale may have been changed
    // in earlier use.
    shown.scale = prefab->transform()->LocalScale();
    // The callback runs later, so it holds references instead of raw pointers; a popup destroyed
    // by then is not returned to the pool.
    engine::Ref<engine::GameObject> templateRef(prefab);
    engine::Ref<engine::GameObject> popupRef(popup);
    shown.onFinished = [templateRef, popupRef] {
        if (popupRef) PoolManager::Return(templateRef.Get(), popupRef.Get());
    };
    EconomyServices::ShowPopup(std::move(shown));
}

// Uses the overlay variant of the sprite asset: "Wood" is looked up as "WoodOverlay".
std::string SpriteTag(const std::string& spriteAsset) { return "<sprite=\"" + spriteAsset + "Overlay\" index=0>"; }

// Suits amounts already held or delivered, which must not be overstated; AmountUp is the
// counterpart for amounts still to be met.
std::string AmountDown(long long amount) {
    return MathExt::GetNumberWithSuffix(amount, 1, false, -1.0f, false, RoundingType::Down);
}

std::string AmountUp(long long amount) {
    return MathExt::GetNumberWithSuffix(amount, 1, false, -1.0f, false, RoundingType::Up);
}

// Gains are written in full, without a suffix: 12500 appears as +12500.
std::string GainText(long long amount, const std::string& spriteAsset) {
    return fmt::format("+{0}<sprite=\"{1}Overlay\" index=0>", amount, spriteAsset);
}

// The game UI is preferred as owner, so the delay doesn't depend on the fallback staying active.
// With neither, an empty coroutine is returned and the action never runs.
engine::Coroutine StartDelayedOnUI(engine::Behaviour* fallback, std::function<void()> action, float delay) {
    engine::Behaviour* owner = GameUI::I();
    if (!owner) owner = fallback;
    if (!owner) return {};
    return CoroutineExt::StartDelayed(owner, std::move(action), delay, false);
}

Player* LevelPlayer(const Level* level) {
    if (!level) return nullptr;
    if (Player* player = level->Player()) return player;
    // Used when the level names no player: the first active pawn that both reports itself as a
    // player and really is a Player is taken. The cheap IsPlayer test spares the other pawns the
    // cast.
    for (const auto& pawn : level->ActivePawns())
        if (Pawn* p = pawn.Get(); p && p->IsPlayer())
            if (auto* player = dynamic_cast<Player*>(p)) return player;
    return nullptr;
}
