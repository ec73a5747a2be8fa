#pragma once
// The HUD's resource counters: one counter per resource type, of which only those that matter
// now are shown. The types asked for (by refineries and constructions through the global
// active-resources event, and the owned ones when the gameplay screen opens) are kept oldest
// first, capped by the remote activeUIResourceCountOnCollapsed; a counter shows when its type is
// asked for, found on this planet (or the planet lists none), and owned, or the player stands at
// a refinery. The panel's canvas is on only when something is to be shown.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/io/RecordField.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "features/economy/ResourceType.h"
#include "presentation/ui/ResourceCounter.h"

#include <vector>

class ResourceCounterPanel : public engine::Behaviour {
public:
    // Authored.
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::GameObject> closeButtonObject;
    engine::Ref<engine::GameObject> openButtonObject;
    engine::Ref<engine::Button> panelButton;
    std::vector<engine::Ref<ResourceCounter>> resourceCounters;

    bool expanded = true;
    bool canShowZero = false;
    std::vector<ResourceType> resourceTypesToShow;  // the types asked for, oldest first
    std::vector<ResourceType> ResourcesAvailableOnPlanet;

    bool ShouldShowResource(ResourceType type) const;
    void SetAskedResource(const std::vector<ResourceType>& types, bool refresh);
    void RefreshResources(bool onOpen);
    void PanelButton();

    static constexpr auto Fields();  // listed in ResourceCounterPanel.cpp
    using FieldsInSource = void;

protected:
    void Awake() override;

private:
    std::vector<engine::Subscription> subscriptions;
};
