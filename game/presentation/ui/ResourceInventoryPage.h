#pragma once
// The small pieces of the resource inventory's grid: a page, a grid slot on a page, and a page
// dot that marks the page shown.

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/io/RecordField.h"
#include "engine/ui/RectTransform.h"

#include <vector>

class ResourceInventoryPoint;

class ResourceInventoryPage : public engine::Behaviour {
public:
    engine::Ref<engine::RectTransform> rectTransform;  // authored

    engine::RectTransform* RectTransform() const { return rectTransform.Get(); }
    const std::vector<engine::Ref<ResourceInventoryPoint>>& PagePoints() const { return pagePoints; }
    void SetPoints(std::vector<engine::Ref<ResourceInventoryPoint>> points) { pagePoints = std::move(points); }

    static constexpr auto Fields();  // listed in ResourceInventoryPage.cpp
    using FieldsInSource = void;

private:
    std::vector<engine::Ref<ResourceInventoryPoint>> pagePoints;
};

class ResourceInventoryPoint : public engine::Behaviour {
public:
    engine::Ref<engine::RectTransform> rectTransform;  // authored

    engine::RectTransform* RectTransform() const { return rectTransform.Get(); }
    ResourceInventoryPage* Page() const { return page.Get(); }
    void Setup(ResourceInventoryPage* owner) { page = owner; }

    static constexpr auto Fields();  // listed in ResourceInventoryPage.cpp
    using FieldsInSource = void;

private:
    engine::Ref<ResourceInventoryPage> page;
};

class ResourceInventoryPagePointer : public engine::Behaviour {
public:
    // Authored.
    engine::Ref<engine::RectTransform> rectTransform;
    engine::Ref<engine::GameObject> activeContent;  // shown for the current page

    engine::RectTransform* RectTransform() const { return rectTransform.Get(); }
    void Refresh(bool active) {
        if (engine::GameObject* content = activeContent.Get()) content->SetActive(active);
    }

    static constexpr auto Fields();  // listed in ResourceInventoryPage.cpp
    using FieldsInSource = void;
};
