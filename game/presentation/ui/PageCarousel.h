#pragma once
// Pages a scroll view: its content holds the pages side by side (or stacked), one viewport apart.
// A page is shown by a jump (SetPage) or a glide (LerpToPage, in game time). A short quick swipe
// (under `fastSwipeThresholdTime` of real time, longer than `fastSwipeThresholdDistance` and
// shorter than a page) turns one page; any other drag settles on the nearest page.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/io/RecordField.h"
#include "engine/math/Vector2.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

#include <vector>

class ResourceInventoryScreen;

class PageCarousel : public engine::Behaviour,
                     public engine::IBeginDragHandler,
                     public engine::IEndDragHandler,
                     public engine::IDragHandler {
public:
    // Authored.
    int startingPage = 0;
    float fastSwipeThresholdTime = 0.3f;
    int fastSwipeThresholdDistance = 100;
    float decelerationRate = 10;
    engine::Ref<ResourceInventoryScreen> inventoryScreen;

    void Initialize();
    void SetPage(int index);
    void LerpToPage(int index);
    void NextScreen();
    void PreviousScreen();
    int GetCurrentPageIndex() const { return currentPage; }
    int GetPageCount() const { return pageCount; }
    int GetNearestPage() const;
    bool Horizontal() const { return horizontal; }
    bool Lerping() const { return lerp; }
    const std::vector<engine::Vector2>& PagePositions() const { return pagePositions; }

    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;

    static constexpr auto Fields();  // listed in PageCarousel.cpp
    using FieldsInSource = void;

protected:
    void Update() override;

private:
    void SetPagePositions();
    void SetCurrent(int index);
    engine::Vector2 ContainerPosition() const;

    int fastSwipeThresholdMaxLimit = 0;
    engine::Ref<engine::ScrollRect> scrollRect;
    engine::Ref<engine::RectTransform> scrollRectRect;
    engine::Ref<engine::RectTransform> container;
    bool horizontal = true;
    int pageCount = 0;
    int currentPage = 0;
    bool lerp = false;
    engine::Vector2 lerpTo;
    std::vector<engine::Vector2> pagePositions;
    bool dragging = false;
    float timeStamp = 0;
    engine::Vector2 startPosition;
};
