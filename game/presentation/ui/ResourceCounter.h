#pragma once
// One HUD counter: the saved amount of one resource (or a custom number for the type None) with
// the resource's icon embedded in the label. It shows and hides through its animator's "Visible"
// flag and "Show"/"Hide" triggers, pops ("Pop") whenever its resource changes, and with
// `autoHideAfter` above 0 hides itself that long (game time) after its last show.

#include "engine/animation/Animator.h"
#include "engine/assets/AssetHandle.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/io/RecordField.h"
#include "engine/ui/SpriteSheet.h"
#include "engine/ui/Text.h"
#include "features/economy/ResourceData.h"
#include "features/economy/ResourceType.h"

#include <string>
#include <vector>

class ResourceCounter : public engine::Behaviour {
public:
    // Authored.
    engine::Ref<::ResourceData> resourceData;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Text> text;
    bool visibleOnAwake = true;
    bool animateOnAwake = false;
    float autoHideAfter = 0;
    engine::Ref<engine::Transform> particleEndPoint;

    // The number shown when the resource type is None.
    int CustomAmount = 0;

    ::ResourceData* ResourceData() const { return resourceData.Get(); }
    engine::Transform* ParticleEndPoint() const { return particleEndPoint.Get(); }
    // The resource shown (None without resource data).
    ResourceType Type() const;
    bool Visible() const { return visible; }
    float AutoHideTime() const { return autoHideTime; }

    void Refresh();
    void Show() { Show(true, false); }
    void Show(bool animate, bool force);
    void Hide() { Hide(true, false); }
    void Hide(bool animate, bool force);
    void Pop();

    // The label of an amount with the icon of a sprite sheet: "12<sprite="Wood" index=0>".
    static std::string Label(int amount, const std::string& spriteAsset);

    static constexpr auto Fields();  // listed in ResourceCounter.cpp
    using FieldsInSource = void;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    static engine::Routine AutoHide(engine::Ref<ResourceCounter> counter);

    bool visible = false;
    float autoHideTime = 0;
    engine::Coroutine autoHide;
    std::vector<engine::Subscription> subscriptions;
    // Keeps the icon's sprite sheet loaded, so the label's sprite tag finds it.
    engine::AssetHandle<engine::SpriteSheet> sheet;
};
