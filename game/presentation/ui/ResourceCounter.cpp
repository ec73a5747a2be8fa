#include "presentation/ui/ResourceCounter.h"

#include "core/EventManager.h"
#include "core/save/Save.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Time.h"
#include "foundation/AnimHash.h"
#include "foundation/MathExt.h"
#include "presentation/ui/GameUI.h"
#include "presentation/ui/GameplayScreen.h"

ResourceType ResourceCounter::Type() const {
    const ::ResourceData* data = resourceData.Get();
    return data ? data->type : ResourceType::None;
}

std::string ResourceCounter::Label(int amount, const std::string& spriteAsset) {
    return MathExt::GetNumberWithSuffix(amount, 1, false, -1, false, RoundingType::Down) + "<sprite=\"" + spriteAsset +
           "\" index=0>";
}

void ResourceCounter::Awake() {
    if (const ::ResourceData* data = resourceData.Get(); data && !data->spriteAsset.empty() && engine::AssetCatalogue::Exists(data->spriteAsset))
        sheet = engine::AssetCatalogue::LoadAssetNow<engine::SpriteSheet>(data->spriteAsset);
    Refresh();
    if (visibleOnAwake)
        Show(animateOnAwake, true);
    else
        Hide(animateOnAwake, true);
    const int index = static_cast<int>(Type());
    engine::Event<>* refresh = EventManager::Events().RefreshResources()[index].get();
    if (!refresh) return;
    engine::Ref<ResourceCounter> self(this);
    subscriptions.push_back(refresh->Subscribe([] {
        if (GameUI* ui = GameUI::I())
            if (::GameplayScreen* screen = ui->GameplayScreen()) screen->RefreshResources();
    }));
    subscriptions.push_back(refresh->Subscribe([self] {
        if (self) self->Refresh();
    }));
    subscriptions.push_back(refresh->Subscribe([self] {
        if (self) self->Pop();
    }));
}

void ResourceCounter::OnDestroy() {
    if (sheet.IsValid() && sheet.Result()) engine::AssetCatalogue::Release(sheet);
}

void ResourceCounter::OnEnable() {
    Refresh();
    if (visible) Show(false, false);
}

void ResourceCounter::Refresh() {
    const ResourceType type = Type();
    const int amount = type != ResourceType::None ? Save::ItemData().GetResource(type, true)->amount : CustomAmount;
    const ::ResourceData* data = resourceData.Get();
    if (engine::Text* label = text.Get()) label->SetText(Label(amount, data ? data->spriteAsset : std::string()));
}

bool ResourceCounter::AnimatorVisible() const {
    const engine::Animator* a = animator.Get();
    return a && a->HasController() && a->GetBool(AnimHash::VISIBLE);
}

void ResourceCounter::SetAnimatorVisible(bool value) {
    if (engine::Animator* a = animator.Get(); a && a->HasController()) a->SetBool(AnimHash::VISIBLE, value);
}

void ResourceCounter::Trigger(int id) {
    if (engine::Animator* a = animator.Get(); a && a->HasController()) a->SetTrigger(id);
}

void ResourceCounter::Show(bool animate, bool force) {
    if (!animate) SetAnimatorVisible(true);
    if (visible && !force) return;
    if (autoHideAfter > 0) {
        autoHideTime = engine::Time::Time() + autoHideAfter;
        if (!autoHide) autoHide = StartCoroutine(AutoHide(engine::Ref<ResourceCounter>(this)));
    }
    if (animate && !AnimatorVisible()) {
        Trigger(AnimHash::SHOW);
        SetAnimatorVisible(true);
    }
    visible = true;
}

engine::Routine ResourceCounter::AutoHide(engine::Ref<ResourceCounter> counter) {
    engine::WaitUntil due{[counter] { return !counter || engine::Time::Time() >= counter->autoHideTime; }};
    co_await due;
    if (!counter) co_return;
    counter->autoHide = {};
    counter->Hide(true, false);
}

void ResourceCounter::Hide(bool animate, bool force) {
    const bool wasSet = AnimatorVisible();
    SetAnimatorVisible(false);
    if (visible || force) {
        if (animate && wasSet) Trigger(AnimHash::HIDE);
        visible = false;
    }
}

void ResourceCounter::Pop() { Trigger(AnimHash::POP); }

QV_TYPE_FIELDS(ResourceCounter)
