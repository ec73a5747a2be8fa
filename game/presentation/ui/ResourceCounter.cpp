/*
 * Keeps a resource label in step with the save and drives its appearance through HudToggle. Awake
 * loads the icon sheet, writes the label, sets the first visibility and then subscribes to the
 * resource's refresh event, which updates the gameplay screen, the label and the pop animation.
 * Show and Hide share the visible flag with HudToggle, and Show also pushes back the auto-hide
 * time that the AutoHide coroutine polls.
 */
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
#include "presentation/ui/HudToggle.h"

constexpr auto ResourceCounter::Fields() {
    using engine::Field;
    using C = ResourceCounter;
    return engine::FieldList(Field("resourceData", &C::resourceData), Field("animator", &C::animator),
                             Field("text", &C::text), Field("visibleOnAwake", &C::visibleOnAwake),
                             Field("animateOnAwake", &C::animateOnAwake), Field("autoHideAfter", &C::autoHideAfter),
                             Field("particleEndPoint", &C::particleEndPoint));
}

ResourceType ResourceCounter::Type() const {
    const ::ResourceData* data = resourceData.Get();
    return data ? data->type : ResourceType::None;
}

// Rounds down, so a shortened number does not claim more than is owned.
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
    // The resource type doubles as the index into the refresh events; a type without an event gets
    // no subscriptions.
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
    // Only a handle that loaded is released; without a sprite asset none was requested.
    if (sheet.IsValid() && sheet.Result()) engine::AssetCatalogue::Release(sheet);
}

void ResourceCounter::OnEnable() {
    Refresh();
    if (visible) Show(false, false);
}

void ResourceCounter::Refresh() {
    const ResourceType type = Type();
    // None has no saved amount and takes CustomAmount instead, which is redrawn only when Refresh
    // runs.
    const int amount = type != ResourceType::None ? Save::ItemData().GetResource(type, true)->amount : CustomAmount;
    const ::ResourceData* data = resourceData.Get();
    if (engine::Text* label = text.Get()) label->SetText(Label(amount, data ? data->spriteAsset : std::string()));
}

void ResourceCounter::Show(bool animate, bool force) {
    if (!HudToggle::BeginShow(animator.Get(), visible, animate, force)) return;
    if (autoHideAfter > 0) {
        autoHideTime = engine::Time::Time() + autoHideAfter;
        // One coroutine serves repeated shows: with autoHideAfter at 3, shows accepted at 10 and
        // 12 move the time from 13 to 15, and the counter hides then.
        if (!autoHide) autoHide = StartCoroutine(AutoHide(engine::Ref<ResourceCounter>(this)));
    }
    HudToggle::EndShow(animator.Get(), visible, animate);
}

engine::Routine ResourceCounter::AutoHide(engine::Ref<ResourceCounter> counter) {
    engine::WaitUntil due{[counter] { return !counter || engine::Time::Time() >= counter->autoHideTime; }};
    co_await due;
    if (!counter) co_return;
    // Cleared before hiding, so the next Show sees no running coroutine and starts a new one.
    counter->autoHide = {};
    counter->Hide(true, false);
}

void ResourceCounter::Hide(bool animate, bool force) { HudToggle::Hide(animator.Get(), visible, animate, force); }

void ResourceCounter::Pop() { HudToggle::Trigger(animator.Get(), AnimHash::POP); }

QV_TYPE_FIELDS(ResourceCounter)
