#pragma once
// The paged resource inventory: every resource the catalogue marks for the inventory as a grid of
// tiles (rowCount x columnCount to a page), owned ones first and this planet's before the others,
// unowned ones hidden. Pages turn with buttons or by swiping (PageCarousel). Pressing a tile
// starts the guide to that resource; pressing it again stops it. While the screen is open the
// world camera zooms in (cameraFov) and the gameplay camera takes `cameraOffset`.
//
// The grid, pages, dots and tiles are built on the first open in a scene and reused afterwards.

#include "engine/animation/Animator.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/ui/RectTransform.h"
#include "features/economy/ResourceType.h"
#include "presentation/ui/GameScreen.h"
#include "presentation/ui/PageCarousel.h"
#include "presentation/ui/ResourceInventoryItem.h"
#include "presentation/ui/ResourceInventoryPage.h"

#include <vector>

class Player;
class ResourceGuide;

class ResourceInventoryScreen : public GameScreen {
public:
    // Authored.
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::RectTransform> contentRectTransform;
    engine::Ref<engine::RectTransform> pagePointerContentRectTransform;
    engine::Ref<::PageCarousel> pageCarousel;
    engine::Ref<engine::GameObject> previousPageButtonObject;
    engine::Ref<engine::GameObject> nextPageButtonObject;
    engine::Ref<engine::Button> closeButton;
    int rowCount = 4;
    int columnCount = 5;
    float offsetX = 4;
    float offsetY = 10;
    engine::Vector3 cameraOffset = engine::Vector3::Zero();
    float cameraFov = 20;
    engine::Ref<ResourceInventoryPoint> itemPointTemplate;
    engine::Ref<ResourceInventoryItem> inventoryItemTemplate;
    engine::Ref<ResourceInventoryPage> inventoryPageTemplate;
    engine::Ref<ResourceInventoryPagePointer> inventoryPagePointerTemplate;

    int currentPageIndex = 0;

    ::PageCarousel* PageCarousel() const { return pageCarousel.Get(); }
    bool InventoryInitialized() const { return initialized; }
    int ItemsPerPage() const { return itemsPerPage; }
    int ActiveItemCount() const { return activeItemCount; }
    float PreviousFov() const { return previousFov; }
    ResourceInventoryItem* SelectedItem() const { return selectedItem.Get(); }
    const std::vector<engine::Ref<ResourceInventoryPage>>& Pages() const { return pages; }
    const std::vector<::ResourceType>& AvailableResourceTypes() const { return avaialbleResourceTypes; }
    const std::vector<engine::Ref<ResourceInventoryItem>>& AllResourceItems() const { return allResourceItems; }
    const std::vector<engine::Ref<ResourceInventoryPoint>>& AllPoints() const { return allPoints; }
    const std::vector<engine::Ref<ResourceInventoryPagePointer>>& PagePointers() const { return pagePointers; }

    void Initialize() override;
    void Open() override;
    void Close() override;
    void CloseInventory();
    void NextPageButton();
    void PreviousPageButton();
    void ResourceItemPressed(ResourceInventoryItem* item);
    void RefreshNavigationButtons();
    void SetCurrentPage(int index) { currentPageIndex = index; }
    void DeselectCurrentItem();
    // Re-sorts the tiles (owned first, this planet's first within each group) and re-places them.
    void Refresh();

    // The anchored position of grid slot (row, column) on a page of the given size.
    static engine::Vector2 SlotPosition(int row, int column, engine::Vector2 itemSize, engine::Vector2 pageSize, int rowCount,
                                        int columnCount, float offsetX, float offsetY);

    static constexpr auto Fields();  // listed in GameUI.cpp
    using FieldsInSource = void;

private:
    void InitializeInventory();
    void Setup();
    void SetupPage(int index);
    void SetupResources();

    bool initialized = false;
    int itemsPerPage = 20;
    int activeItemCount = 0;
    float previousFov = 30;
    engine::Ref<ResourceInventoryItem> selectedItem;
    engine::Ref<::Player> player;
    engine::Ref<::ResourceGuide> resourceGuide;
    std::vector<engine::Ref<ResourceInventoryPage>> pages;
    std::vector<::ResourceType> avaialbleResourceTypes;
    std::vector<::ResourceType> planetResourceTypes;
    std::vector<engine::Ref<ResourceInventoryItem>> allResourceItems;
    std::vector<engine::Ref<ResourceInventoryPoint>> allPoints;
    std::vector<engine::Ref<ResourceInventoryPagePointer>> pagePointers;
    engine::Subscription guidanceDeactivated;
    engine::Coroutine closing;
};
