/*
 * Builds and runs the paged grid of owned resources and starts the guide to a chosen one. The
 * first Open creates pages, slots and tiles from templates; later ones only sort and refresh the
 * tiles. Refresh puts owned tiles first and pairs them with allPoints by index, and its
 * activeItemCount tells RefreshNavigationButtons how many pages are in use, so that must run
 * afterwards. A press selects one tile and hands its type to the guide. CloseInventory restores
 * the camera and asks GameUI for the previous screen, while Close only plays the animation and
 * switches the object off.
 */
#include "presentation/ui/ResourceInventoryScreen.h"

#include "core/EventManager.h"
#include "core/LevelManager.h"
#include "core/assets/AssetManager.h"
#include "core/assets/LevelAssetsData.h"
#include "engine/assets/Instantiate.h"
#include "engine/render/Camera.h"
#include "features/economy/ResourceGuide.h"
#include "foundation/AnimHash.h"
#include "foundation/CoroutineExt.h"
#include "presentation/audio/SoundManager.h"
#include "presentation/camera/CameraManager.h"
#include "presentation/camera/GameCamera.h"
#include "presentation/ui/GameUI.h"
#include "world/level/Level.h"
#include "world/pawns/PawnSkin.h"
#include "world/pawns/Player.h"

#include <fmt/format.h>

#include <algorithm>

namespace {
Level* CurrentLevel() {
    LevelManager* levels = LevelManager::I();
    return levels ? levels->CurrentLevel() : nullptr;
}
GameCamera* WorldCamera() {
    CameraManager* rig = CameraManager::I();
    return rig ? rig->WorldCamera() : nullptr;
}
engine::Vector2 SizeOf(const engine::RectTransform* rect) {
    if (!rect) return {};
    const engine::Rect r = rect->rect();
    return {r.width, r.height};
}
}  // namespace

void ResourceInventoryScreen::Initialize() {
    GameScreen::Initialize();
    Bind(closeButton, [this] { CloseInventory(); });
    if (engine::GameObject* next = nextPageButtonObject.Get())
        Bind(engine::Ref<engine::Button>(next->GetComponent<engine::Button>()), [this] { NextPageButton(); });
    if (engine::GameObject* previous = previousPageButtonObject.Get())
        Bind(engine::Ref<engine::Button>(previous->GetComponent<engine::Button>()), [this] { PreviousPageButton(); });
}

void ResourceInventoryScreen::Open() {
    // A second call could record the overridden field of view as the previous one.
    if (opened) return;
    // A close still fading out must not switch the reopened screen off.
    if (closing) StopCoroutine(closing);
    closing = {};
    GameScreen::Open();
    if (GameCamera* camera = WorldCamera()) {
        if (const engine::Camera* view = camera->Camera()) previousFov = view->fieldOfView;
        camera->OverrideFOV = Optional<float>(cameraFov, true);
    }
    if (Level* level = CurrentLevel()) level->CustomCameraOffset = cameraOffset;
    if (initialized)
        Refresh();
    else
        InitializeInventory();
    if (::PageCarousel* carousel = pageCarousel.Get()) carousel->SetPage(0);
    // Last, because it needs the item count that Refresh has just made.
    RefreshNavigationButtons();
}

void ResourceInventoryScreen::InitializeInventory() {
    engine::Ref<ResourceInventoryScreen> self(this);
    // Subscribed once, as this method runs only on the first opening.
    guidanceDeactivated = EventManager::Events().GuidanceDeactivated().Subscribe([self] {
        if (self) self->DeselectCurrentItem();
    });
    Level* level = CurrentLevel();
    player = level ? level->Player() : nullptr;
    resourceGuide = player ? player->GetResourceGuide() : nullptr;
    itemsPerPage = rowCount * columnCount;

    avaialbleResourceTypes.clear();
    const ::LevelAssetsData* catalogue = AssetManager::I() ? AssetManager::I()->LevelAssetsData() : nullptr;
    for (int value = 0; value < RESOURCE_TYPE_COUNT; ++value) {
        const auto type = static_cast<::ResourceType>(value);
        const ResourceData* data = catalogue ? catalogue->GetResourceData(type) : nullptr;
        // Types are collected in the order of their values, which is the order among equals in the
        // first sort.
        if (data && data->ShowInInventory()) avaialbleResourceTypes.push_back(type);
    }

    pages.clear();
    const ResourceInventoryPage* pageTemplate = inventoryPageTemplate.Get();
    // Pages are made for all listed types, not just the owned ones: 13 types at 6 per page give k
    // = 0, 1 and 2, as 12 is below 13 and 18 is not.
    if (pageTemplate && itemsPerPage > 0)
        for (int k = 0; k * itemsPerPage < static_cast<int>(avaialbleResourceTypes.size()); ++k) {
            ResourceInventoryPage* page = engine::Instantiate(pageTemplate, contentRectTransform.Get());
            if (!page) break;
            page->gameObject()->name = fmt::format("InventoryPage_{0}", k);
            if (engine::RectTransform* rect = page->RectTransform())
                rect->SetAnchoredPosition({rect->rect().width * static_cast<float>(k), 0});
            pages.emplace_back(page);
        }

    pagePointers.clear();
    if (ResourceInventoryPagePointer* pointerTemplate = inventoryPagePointerTemplate.Get()) {
        // A single page needs no dots.
        if (pages.size() >= 2)
            for (std::size_t k = 0; k < pages.size(); ++k)
                if (auto* pointer = engine::Instantiate(pointerTemplate, pagePointerContentRectTransform.Get()))
                    pagePointers.emplace_back(pointer);
        pointerTemplate->gameObject()->SetActive(false);
    }

    planetResourceTypes = level ? level->ResourceTypesOnPlanet() : std::vector<::ResourceType>();
    if (::PageCarousel* carousel = pageCarousel.Get()) carousel->Initialize();
    Setup();
    initialized = true;
}

void ResourceInventoryScreen::Setup() {
    for (int k = 0; k < static_cast<int>(pages.size()); ++k) SetupPage(k);
    // Switched off only now, since SetupPage copies this object for each page.
    if (ResourceInventoryPoint* slot = itemPointTemplate.Get()) slot->gameObject()->SetActive(false);
    SetupResources();
}

// Spreads the slots evenly, with the offsets as margins on both sides; rows and columns must be at
// least 2, as the gaps are divided by one less. With page 500, item 100, 4 columns and offset 20,
// the gap is (500 - 400 - 40) / 3 = 20 and the centres lie at 70, 190, 310 and 430, so the last
// item ends at 480, 20 short of the edge. Y is negative because rows run downwards.
engine::Vector2 ResourceInventoryScreen::SlotPosition(int row, int column, engine::Vector2 item, engine::Vector2 page,
                                                      int rows, int columns, float offsetX, float offsetY) {
    const float gapX = (page.x - item.x * static_cast<float>(columns) - offsetX * 2) / static_cast<float>(columns - 1);
    const float gapY = (page.y - item.y * static_cast<float>(rows) - offsetY * 2) / static_cast<float>(rows - 1);
    const float j = static_cast<float>(column), i = static_cast<float>(row);
    return {item.x * 0.5f + offsetX + gapX * j + item.x * j, -(item.y * 0.5f + offsetY + gapY * i + item.y * i)};
}

void ResourceInventoryScreen::SetupPage(int index) {
    ResourceInventoryPage* page = pages[static_cast<std::size_t>(index)].Get();
    const ResourceInventoryPoint* slotTemplate = itemPointTemplate.Get();
    if (!page || !slotTemplate) return;
    const ResourceInventoryItem* tile = inventoryItemTemplate.Get();
    const engine::Vector2 itemSize = SizeOf(tile ? tile->RectTransform() : nullptr);
    const engine::Vector2 pageSize = SizeOf(page->RectTransform());
    engine::Transform* parent = page->RectTransform() ? static_cast<engine::Transform*>(page->RectTransform()) : page->transform();
    std::vector<engine::Ref<ResourceInventoryPoint>> points;
    for (int i = 0; i < rowCount; ++i)
        for (int j = 0; j < columnCount; ++j) {
            ResourceInventoryPoint* slot = engine::Instantiate(slotTemplate, parent);
            if (!slot) continue;
            if (engine::RectTransform* rect = slot->RectTransform())
                rect->SetAnchoredPosition(SlotPosition(i, j, itemSize, pageSize, rowCount, columnCount, offsetX, offsetY));
            slot->Setup(page);
            points.emplace_back(slot);
            // Pages are set up in order, so this list runs through the whole inventory; at 2 rows
            // of 3, index 8 is row 0, column 2 of the second page.
            allPoints.emplace_back(slot);
        }
    page->SetPoints(std::move(points));
}

void ResourceInventoryScreen::SetupResources() {
    const ResourceInventoryItem* tileTemplate = inventoryItemTemplate.Get();
    if (tileTemplate) {
        for (::ResourceType type : avaialbleResourceTypes) {
            // Created beside the template; Refresh moves it to its page through SetToPoint.
            ResourceInventoryItem* tile = engine::Instantiate(tileTemplate, tileTemplate->transform()->Parent());
            if (!tile) continue;
            const bool onPlanet = std::find(planetResourceTypes.begin(), planetResourceTypes.end(), type) != planetResourceTypes.end();
            tile->Setup(type, this, onPlanet);
            allResourceItems.emplace_back(tile);
        }
        inventoryItemTemplate->gameObject()->SetActive(false);
    }
    Refresh();
}

void ResourceInventoryScreen::Refresh() {
    const auto onPlanet = [this](const ResourceInventoryItem* item) {
        return std::find(planetResourceTypes.begin(), planetResourceTypes.end(), item->ResourceType()) != planetResourceTypes.end();
    };
    // Dead references go first, as the comparison below reads each item without a test.
    std::erase_if(allResourceItems, [](const engine::Ref<ResourceInventoryItem>& item) { return !item; });
    // Gives four groups: owned from this planet, owned from elsewhere, then the unowned in the
    // same two. Within a group the earlier order stays, so tiles do not jump without need.
    std::stable_sort(allResourceItems.begin(), allResourceItems.end(),
                     [&onPlanet](const engine::Ref<ResourceInventoryItem>& a, const engine::Ref<ResourceInventoryItem>& b) {
                         const bool ownedA = a->Amount() > 0, ownedB = b->Amount() > 0;
                         if (ownedA != ownedB) return ownedA;
                         return onPlanet(a.Get()) && !onPlanet(b.Get());
                     });
    activeItemCount = 0;
    for (std::size_t n = 0; n < allResourceItems.size(); ++n) {
        ResourceInventoryItem* item = allResourceItems[n].Get();
        if (n < allPoints.size()) item->SetToPoint(allPoints[n].Get());
        item->Refresh();
        const bool owned = item->Amount() > 0;
        // Since owned tiles were sorted to the front, hiding the rest leaves no holes in the grid.
        item->gameObject()->SetActive(owned);
        if (owned) ++activeItemCount;
    }
}

void ResourceInventoryScreen::RefreshNavigationButtons() {
    // Rounds up: 7 items at 6 per page give 12 / 6 = 2 pages, 6 give 11 / 6 = 1, none give 5 / 6 =
    // 0. With none, the next button stays hidden.
    const int activePages = itemsPerPage > 0 ? (activeItemCount + itemsPerPage - 1) / itemsPerPage : 0;
    if (engine::GameObject* previous = previousPageButtonObject.Get()) previous->SetActive(currentPageIndex > 0);
    if (engine::GameObject* next = nextPageButtonObject.Get()) next->SetActive(currentPageIndex < activePages - 1);
    const ResourceInventoryPagePointer* pointerTemplate = inventoryPagePointerTemplate.Get();
    const float pointerWidth = pointerTemplate ? SizeOf(pointerTemplate->RectTransform()).x : 0;
    if (engine::RectTransform* content = pagePointerContentRectTransform.Get()) {
        // The dots are 25 apart: 3 pages with dots 20 wide need 60 + 50 = 110.
        const float width = pointerWidth * static_cast<float>(activePages) + static_cast<float>(activePages - 1) * 25;
        content->SetSizeDelta({width, content->SizeDelta().y});
    }
    float x = 0;
    for (std::size_t k = 0; k < pagePointers.size(); ++k) {
        ResourceInventoryPagePointer* pointer = pagePointers[k].Get();
        if (!pointer) continue;
        const bool active = activePages > 1 && static_cast<int>(k) < activePages;
        // There can be more dots than pages in use, because dots were made for all listed types.
        pointer->gameObject()->SetActive(active);
        if (engine::RectTransform* rect = pointer->RectTransform()) {
            rect->SetAnchoredPosition({x, 0});
            x += rect->rect().width + 25;
        }
        if (active) pointer->Refresh(static_cast<int>(k) == currentPageIndex);
    }
}

void ResourceInventoryScreen::NextPageButton() {
    if (SoundManager* sound = SoundManager::I()) sound->BackpackPage(0);
    // The target is not bounded here; the button is hidden on the last page in use.
    if (::PageCarousel* carousel = pageCarousel.Get()) carousel->LerpToPage(carousel->GetCurrentPageIndex() + 1);
    RefreshNavigationButtons();
}

void ResourceInventoryScreen::PreviousPageButton() {
    if (SoundManager* sound = SoundManager::I()) sound->BackpackPage(1);
    if (::PageCarousel* carousel = pageCarousel.Get()) carousel->LerpToPage(carousel->GetCurrentPageIndex() - 1);
    RefreshNavigationButtons();
}

void ResourceInventoryScreen::ResourceItemPressed(ResourceInventoryItem* item) {
    if (!item) return;
    ::ResourceGuide* guide = resourceGuide.Get();
    if (item->Selected()) {
        item->Select(false);
        if (guide) guide->Deactivate();
        return;
    }
    // Only one tile may be selected, so the former one is cleared before selectedItem changes.
    DeselectCurrentItem();
    item->Select(true);
    selectedItem = item;
    const ::Player* owner = player.Get();
    // Without a guide or a skin the tile is still selected, but no guide starts.
    if (PawnSkin* skin = owner ? owner->Skin() : nullptr; guide && skin)
        guide->Activate(skin->transform(), skin->BillboardPoint(), item->ResourceType());
}

// Also runs when guidance ends elsewhere, through the subscription made in InitializeInventory.
// With nothing selected it does nothing.
void ResourceInventoryScreen::DeselectCurrentItem() {
    if (ResourceInventoryItem* item = selectedItem.Get()) item->Select(false);
    selectedItem = nullptr;
}

void ResourceInventoryScreen::CloseInventory() {
    if (!opened) return;
    if (SoundManager* sound = SoundManager::I()) sound->BackpackOpen(false);
    // The virtual camera's field of view applies again.
    if (GameCamera* camera = WorldCamera()) camera->OverrideFOV = Optional<float>(previousFov, false);
    if (Level* level = CurrentLevel()) level->CustomCameraOffset = engine::Vector3::Zero();
    // The opened flag is left set here, because Close returns early without it.
    if (GameUI* ui = GameUI::I()) ui->OpenPreviousScreen();
}

void ResourceInventoryScreen::Close() {
    if (!opened) return;
    // Cleared at once rather than after the animation, so the screen can be opened again during
    // the fade.
    opened = false;
    if (engine::Animator* a = animator.Get(); a && a->HasController()) a->SetTrigger(AnimHash::CLOSE);
    engine::Ref<ResourceInventoryScreen> self(this);
    // The object stays active for 0.3 seconds so the animation can play. The handle is kept for
    // Open, which stops it.
    closing = CoroutineExt::StartDelayed(
        this,
        [self] {
            if (self) self->gameObject()->SetActive(false);
        },
        0.3f, false);
}
