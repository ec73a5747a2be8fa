/*
 * Turns a scroll view into pages by moving its content to precomputed positions. Initialize must
 * come first: it finds the content, picks the axis, lays out the pages and fills `pagePositions`,
 * without which SetPage and LerpToPage do nothing. A drag cancels a running glide, and its end
 * picks a target page for LerpToPage; Update then moves the content there. SetCurrent keeps
 * `currentPage` and the inventory screen in agreement.
 */
#include "presentation/ui/PageCarousel.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "presentation/ui/ResourceInventoryScreen.h"

#include <algorithm>
#include <cmath>

constexpr auto PageCarousel::Fields() {
    using engine::Field;
    using P = PageCarousel;
    return engine::FieldList(Field("startingPage", &P::startingPage), Field("fastSwipeThresholdTime", &P::fastSwipeThresholdTime),
                             Field("fastSwipeThresholdDistance", &P::fastSwipeThresholdDistance),
                             Field("decelerationRate", &P::decelerationRate), Field("inventoryScreen", &P::inventoryScreen));
}

void PageCarousel::Initialize() {
    scrollRect = gameObject()->GetComponent<engine::ScrollRect>();
    scrollRectRect = dynamic_cast<engine::RectTransform*>(transform());
    engine::ScrollRect* scroll = scrollRect.Get();
    container = scroll ? scroll->content : engine::Ref<engine::RectTransform>();
    // Without a scroll view or content the count is 0, and the carousel stays without pages.
    pageCount = container ? container->ChildCount() : 0;
    if (scroll && scroll->horizontal && !scroll->vertical) {
        horizontal = true;
    } else if (scroll && !scroll->horizontal && scroll->vertical) {
        horizontal = false;
    } else {
        engine::Debug::LogWarning("Confusing setting of horizontal/vertical direction. Default set to horizontal.");
        horizontal = true;
    }
    lerp = false;
    SetPagePositions();
    SetPage(startingPage);
}

void PageCarousel::SetPagePositions() {
    pagePositions.clear();
    engine::RectTransform* view = scrollRect ? scrollRect->ViewRect() : scrollRectRect.Get();
    engine::RectTransform* content = container.Get();
    if (!view || !content) return;
    const engine::Rect viewRect = view->rect();
    // The page size is cut to whole units; it also serves as the upper limit for a quick swipe.
    const int s = static_cast<int>(horizontal ? viewRect.width : viewRect.height);
    fastSwipeThresholdMaxLimit = s;
    const int width = horizontal ? pageCount * s : 0;
    const int height = horizontal ? 0 : pageCount * s;
    content->SetSizeDelta({static_cast<float>(width), static_cast<float>(height)});
    content->SetAnchoredPosition({static_cast<float>(width / 2), static_cast<float>(height / 2)});
    for (int k = 0; k < pageCount; ++k) {
        // Three pages 1000 wide make the content 3000 wide, with pages at x -1000, 0 and 1000.
        // Stacked pages 600 high sit at y 600, 0 and -600, the first on top.
        const engine::Vector2 position = horizontal ? engine::Vector2{static_cast<float>(s / 2 - width / 2 + k * s), 0}
                                                    : engine::Vector2{0, static_cast<float>(height / 2 - s / 2 - k * s)};
        if (auto* page = dynamic_cast<engine::RectTransform*>(content->GetChild(k))) page->SetAnchoredPosition(position);
        // Negated because the content moves against the page: showing the page at x 1000 needs the
        // content at -1000. Added even if the child has no RectTransform, so indexes keep matching
        // the children.
        pagePositions.push_back(-position);
    }
}

void PageCarousel::SetCurrent(int index) {
    currentPage = index;
    if (ResourceInventoryScreen* screen = inventoryScreen.Get()) screen->SetCurrentPage(index);
}

void PageCarousel::SetPage(int index) {
    lerp = false;
    if (pagePositions.empty()) return;  // no pages: nothing to show
    // The empty check above must come first, since clamping needs an upper bound that is not below
    // 0.
    index = std::clamp(index, 0, static_cast<int>(pagePositions.size()) - 1);
    if (engine::RectTransform* content = container.Get()) content->SetAnchoredPosition(pagePositions[index]);
    SetCurrent(index);
}

void PageCarousel::LerpToPage(int index) {
    if (pagePositions.empty()) return;
    index = std::clamp(index, 0, static_cast<int>(pagePositions.size()) - 1);
    lerpTo = pagePositions[index];
    lerp = true;
    // The page becomes current as the glide starts, so `currentPage` names the target and not what
    // is in view yet. A second NextScreen during a glide therefore goes one page further.
    SetCurrent(index);
}

void PageCarousel::NextScreen() { LerpToPage(currentPage + 1); }
void PageCarousel::PreviousScreen() { LerpToPage(currentPage - 1); }

engine::Vector2 PageCarousel::ContainerPosition() const {
    const engine::RectTransform* content = container.Get();
    return content ? content->AnchoredPosition() : engine::Vector2();
}

int PageCarousel::GetNearestPage() const {
    const engine::Vector2 position = ContainerPosition();
    int nearest = currentPage;
    float best = 0;
    for (int k = 0; k < static_cast<int>(pagePositions.size()); ++k) {
        const float d = (pagePositions[k] - position).SqrMagnitude();
        // The first page always sets the distance to beat. On a tie the lower index wins, and with
        // no pages the current index is returned.
        if (k == 0 || d < best) {
            best = d;
            nearest = k;
        }
    }
    return nearest;
}

void PageCarousel::Update() {
    if (!lerp) return;
    engine::RectTransform* content = container.Get();
    if (!content) {
        lerp = false;
        return;
    }
    // Covers a share of the remaining distance each frame: rate 10 at 0.02 s gives 0.2. The cap at
    // 1 keeps a long frame from overshooting the target.
    const float f = std::min(decelerationRate * engine::Time::DeltaTime(), 1.0f);
    content->SetAnchoredPosition(engine::Vector2::Lerp(content->AnchoredPosition(), lerpTo, f));
    // A squared distance, so the content snaps into place within half a unit. Clearing the
    // velocity keeps the scroll view's inertia from carrying it off the page.
    if ((content->AnchoredPosition() - lerpTo).SqrMagnitude() < 0.25f) {
        content->SetAnchoredPosition(lerpTo);
        lerp = false;
        if (engine::ScrollRect* scroll = scrollRect.Get()) scroll->SetVelocity(engine::Vector2());
    }
}

void PageCarousel::OnBeginDrag(engine::PointerEventData&) {
    // Cleared so that the first OnDrag of this gesture records its start time and position.
    dragging = false;
    lerp = false;
}

void PageCarousel::OnDrag(engine::PointerEventData&) {
    if (dragging) return;
    dragging = true;
    timeStamp = engine::Time::UnscaledTime();
    startPosition = ContainerPosition();
}

void PageCarousel::OnEndDrag(engine::PointerEventData&) {
    const engine::Vector2 position = ContainerPosition();
    // Positive means toward the next page on both axes: the content moves left for side-by-side
    // pages and up for stacked ones.
    const float d = horizontal ? startPosition.x - position.x : position.y - startPosition.y;
    int target;
    // With the default thresholds and pages 1000 wide, 150 units in 0.2 s turns one page. The same
    // 150 in 0.5 s goes to the nearest page, which from a resting page is the one it started on.
    if (engine::Time::UnscaledTime() - timeStamp < fastSwipeThresholdTime && fastSwipeThresholdDistance < std::fabs(d) &&
        std::fabs(d) < static_cast<float>(fastSwipeThresholdMaxLimit))
        target = d > 0 ? currentPage + 1 : currentPage - 1;
    else
        target = GetNearestPage();
    // The target may be -1 or one past the end; LerpToPage clamps it, so a swipe beyond the first
    // or last page glides back.
    LerpToPage(target);
    dragging = false;
}

QV_TYPE_FIELDS(PageCarousel)
