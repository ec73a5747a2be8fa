/*
 * Places a popup, fills in its texts and plays its appear animation, with an optional callback for
 * the end. The Show overloads form a chain: title, then text, then pose, trigger and callback, and
 * those without a pose pass the current one. ShowWorldInfo takes an instance from the pool and
 * shows it through ShowPooled, with a callback that returns it to the pool.
 */
#include "presentation/ui/InfoPopup.h"

#include "core/PoolManager.h"
#include "core/assets/AssetData.h"
#include "core/assets/AssetManager.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "foundation/AnimHash.h"

constexpr auto InfoPopup::Fields() {
    using engine::Field;
    using P = InfoPopup;
    return engine::FieldList(Field("rect", &P::rect), Field("infoText", &P::infoText), Field("infoTitleText", &P::infoTitleText),
                             Field("animator", &P::animator), Field("animatorEventHandler", &P::animatorEventHandler));
}

InfoPopup::Pose InfoPopup::Current() const {
    // Falls back to the component's own transform when no rect is set. The setters below choose
    // the same way, so a pose is read from and written to the same transform.
    const engine::Transform* t = rect.Get() ? static_cast<const engine::Transform*>(rect.Get()) : transform();
    return {t->LocalPosition(), t->LocalRotation(), t->LocalScale()};
}

void InfoPopup::Show(Action callback) {
    const Pose pose = Current();
    Show(pose.position, pose.rotation, pose.scale, std::move(callback));
}

// The other overloads end here. The pose is relative to the parent.
void InfoPopup::Show(engine::Vector3 position, engine::Quaternion rotation, engine::Vector3 scale, Action callback) {
    engine::Transform* t = rect.Get() ? static_cast<engine::Transform*>(rect.Get()) : transform();
    t->SetLocalPosition(position);
    t->SetLocalRotation(rotation);
    t->SetLocalScale(scale);
    // Without a controller the trigger is skipped, but the pose and texts still apply.
    if (engine::Animator* a = animator.Get(); a && a->HasController()) a->SetTrigger(AnimHash::APPEAR);
    // The callback is stored under "Finished" in the event handler and is not called here. Without
    // a handler it is dropped.
    if (callback)
        if (::AnimatorEventHandler* handler = animatorEventHandler.Get()) handler->AddCustomEvent("Finished", std::move(callback));
}

void InfoPopup::Show(const std::string& text, Action callback) {
    const Pose pose = Current();
    Show(text, pose.position, pose.rotation, pose.scale, std::move(callback));
}

void InfoPopup::Show(const std::string& text, engine::Vector3 position, engine::Quaternion rotation, engine::Vector3 scale,
                     Action callback) {
    if (engine::Text* label = infoText.Get()) label->SetText(text);
    Show(position, rotation, scale, std::move(callback));
}

void InfoPopup::Show(const std::string& text, const std::string& titleText, Action callback) {
    const Pose pose = Current();
    Show(text, titleText, pose.position, pose.rotation, pose.scale, std::move(callback));
}

void InfoPopup::Show(const std::string& text, const std::string& titleText, engine::Vector3 position,
                     engine::Quaternion rotation, engine::Vector3 scale, Action callback) {
    if (engine::Text* title = infoTitleText.Get()) title->SetText(titleText);
    Show(text, position, rotation, scale, std::move(callback));
}

void InfoPopup::ShowPooled(const std::string& text, const std::string& titleText, engine::Vector3 worldPosition,
                           engine::Quaternion worldRotation, engine::Vector3 scale, Action callback) {
    // A reused instance can still hold the callback of its earlier showing, so the events are
    // cleared before Show adds the new one.
    if (::AnimatorEventHandler* handler = animatorEventHandler.Get()) handler->ResetEvents();
    engine::Transform* t = rect.Get() ? static_cast<engine::Transform*>(rect.Get()) : transform();
    // Show expects local values, so the world pose is applied first and read back as local. Under
    // an unrotated, unscaled parent at (10, 0, 0), world position (12, 0, 0) reads back as (2, 0,
    // 0).
    t->SetPositionAndRotation(worldPosition, worldRotation);
    Show(text, titleText, t->LocalPosition(), t->LocalRotation(), scale, std::move(callback));
}

void InfoPopup::ShowWorldInfo(const std::string& text, engine::Vector3 position, engine::Quaternion rotation) {
    AssetManager* assets = AssetManager::I();
    const AssetData* data = assets ? assets->Assets() : nullptr;
    engine::GameObject* prefab = data ? data->WorldInfoPopupPrefab() : nullptr;
    InfoPopup* templatePopup = prefab ? prefab->GetComponent<InfoPopup>() : nullptr;
    if (!templatePopup) return;
    InfoPopup* popup = PoolManager::Spawn(templatePopup, 10, 5);
    if (!popup) return;
    // The callback runs later, when either object may be gone, so both are held as Refs and tested
    // before the return to the pool.
    engine::Ref<InfoPopup> self(popup);
    engine::Ref<InfoPopup> source(templatePopup);
    // Passing the popup's own title back keeps that text as it is. The scale comes from the
    // prefab, so a scale left on a reused instance does not carry over.
    popup->ShowPooled(text, popup->infoTitleText ? popup->infoTitleText->text() : std::string(), position, rotation,
                      prefab->transform()->LocalScale(), [self, source] {
                          if (self && source) PoolManager::Return(source.Get(), self.Get());
                      });
}

QV_TYPE_FIELDS(InfoPopup)
