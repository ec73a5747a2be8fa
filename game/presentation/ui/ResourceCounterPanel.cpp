/*
 * Decides which resource counters of the HUD are visible. Events and the opening pass feed types
 * into SetAskedResource, which keeps a short list ordered by age; RefreshResources then tests each
 * counter against that list, the planet's resources and the owned amount, and shows or hides it. A
 * request refreshes the counters only if it brought a new type or met an empty list, and the
 * refinery event merely changes canShowZero for the next refresh.
 */
#include "presentation/ui/ResourceCounterPanel.h"

#include "core/EventManager.h"
#include "core/LevelManager.h"
#include "core/remote/Remotes.h"
#include "core/save/Save.h"
#include "engine/assets/TypeRegistry.h"
#include "foundation/Vibration.h"
#include "world/level/Level.h"

#include <algorithm>

constexpr auto ResourceCounterPanel::Fields() {
    using engine::Field;
    using P = ResourceCounterPanel;
    return engine::FieldList(Field("canvas", &P::canvas), Field("closeButtonObject", &P::closeButtonObject),
                             Field("openButtonObject", &P::openButtonObject), Field("panelButton", &P::panelButton),
                             Field("resourceCounters", &P::resourceCounters));
}

namespace {
bool Contains(const std::vector<ResourceType>& list, ResourceType type) {
    return std::find(list.begin(), list.end(), type) != list.end();
}
int Owned(ResourceType type) { return Save::ItemData().GetResource(type, true)->amount; }
}  // namespace

void ResourceCounterPanel::Awake() {
    expanded = false;
    engine::Ref<ResourceCounterPanel> self(this);
    subscriptions.push_back(EventManager::Events().OnActiveResourcesChanged().Subscribe([self](const std::vector<ResourceType>& types) {
        if (self) self->SetAskedResource(types, true);
    }));
    subscriptions.push_back(EventManager::Events().OnRefineryInteractionChanged().Subscribe([self](bool value) {
        if (self) self->canShowZero = value;
    }));
    if (engine::Button* button = panelButton.Get())
        subscriptions.push_back(button->onClick.Subscribe([self] {
            if (self) self->PanelButton();
        }));
}

bool ResourceCounterPanel::ShouldShowResource(ResourceType type) const {
    // An empty planet list means no restriction, not that nothing is available.
    return (ResourcesAvailableOnPlanet.empty() || Contains(ResourcesAvailableOnPlanet, type)) &&
           Contains(resourceTypesToShow, type) && (canShowZero || Owned(type) > 0);
}

void ResourceCounterPanel::SetAskedResource(const std::vector<ResourceType>& types, bool refresh) {
    // A list holding only None counts as empty. The first request is taken over whole, without the
    // cap or a check for duplicates.
    if (resourceTypesToShow.empty() || (resourceTypesToShow.size() == 1 && resourceTypesToShow[0] == ResourceType::None)) {
        resourceTypesToShow = types;
    } else {
        std::vector<ResourceType> fresh;
        for (ResourceType type : types)
            if (!Contains(resourceTypesToShow, type) && !Contains(fresh, type)) fresh.push_back(type);
        // Types already listed keep their place, and nothing is refreshed.
        if (fresh.empty()) return;
        // Room is made for the new types first. With a cap of 3, A, B, C shown and C, D asked, D
        // is new, keep is 2 and A goes, leaving B, C, D. Types asked for again are not dropped, so
        // the list can exceed the cap.
        const int keep = std::max(Remotes::Config().activeUIResourceCountOnCollapsed - static_cast<int>(fresh.size()), 0);
        const int shown = static_cast<int>(resourceTypesToShow.size());
        if (shown > keep) {
            // Drop the oldest shown types that are not asked for again, until `keep` remain.
            int toRemove = shown - keep;
            for (std::size_t i = 0; toRemove > 0 && i < resourceTypesToShow.size();) {
                if (!Contains(types, resourceTypesToShow[i])) {
                    // The index stays put after an erase, as the next type has moved into this
                    // place.
                    resourceTypesToShow.erase(resourceTypesToShow.begin() + static_cast<std::ptrdiff_t>(i));
                    --toRemove;
                } else {
                    ++i;
                }
            }
        }
        for (ResourceType type : fresh) resourceTypesToShow.push_back(type);
    }
    if (refresh) RefreshResources(false);
}

void ResourceCounterPanel::RefreshResources(bool onOpen) {
    int count = 0;
    if (onOpen) {
        ResourcesAvailableOnPlanet.clear();
        if (LevelManager* levels = LevelManager::I())
            if (Level* level = levels->CurrentLevel()) ResourcesAvailableOnPlanet = level->ResourceTypesOnPlanet();
        for (const auto& ref : resourceCounters)
            if (ResourceCounter* counter = ref.Get(); counter && Owned(counter->Type()) > 0) {
                // No refresh from here, since the loop below goes through the counters anyway.
                SetAskedResource({counter->Type()}, false);
                ++count;
            }
    }
    for (const auto& ref : resourceCounters) {
        ResourceCounter* counter = ref.Get();
        if (!counter) continue;
        if (ShouldShowResource(counter->Type())) {
            counter->gameObject()->SetActive(true);
            counter->Show(true, false);
            ++count;
        } else {
            // Hide comes before deactivation, and activation before Show, so both act while the
            // counter's object is switched on.
            counter->Hide(true, false);
            counter->gameObject()->SetActive(false);
        }
    }
    if (engine::Canvas* c = canvas.Get()) c->SetEnabled(count > 0);
}

void ResourceCounterPanel::PanelButton() { Quorvane::Vibration::Vibrate(Quorvane::HapticTypes::LightImpact); }

QV_TYPE_FIELDS(ResourceCounterPanel)
