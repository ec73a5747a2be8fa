/*
 * Runs asset loading from one process-wide state that the static methods share, while the manager
 * object supplies the catalogues and the pool's parent transform. Awake claims the single instance
 * and prepares AssetData; Initialize then starts the asset system, and its completion raises the
 * event that boot waits for. Load requests resolve an address to a location, then find or create
 * its cached handle and attach their callback to it. Spawning is a load whose callback
 * instantiates the template. Shutdown returns the state to its starting values.
 */
#include "core/assets/AssetManager.h"

#include "engine/assets/TypeRegistry.h"

#include "core/EventManager.h"
#include "core/PoolManager.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/Transform.h"

#include <vector>

constexpr auto AssetManager::Fields() {
    using engine::Field;
    return engine::FieldList(Field("assetData", &AssetManager::assetData),
                             Field("levelAssetsData", &AssetManager::levelAssetsData));
}

namespace {

// Lives outside the manager object, so the static methods work without an instance and the cache
// does not depend on a scene object.
struct ManagerState {
    engine::Ref<AssetManager> instance;
    bool initialized = false;
    // Set when the asset system is asked to start, whereas initialized waits for its answer;
    // between the two, start-up is in progress.
    bool initializationStarted = false;
    // Locations compare by address alone, so the kind plays no part in finding a handle.
    std::map<AssetManager::ResourceLocation, AssetManager::LoadHandle> loadedAssets;
    // The catalogues' own loads, so that they outlive the scene document that named them.
    std::vector<AssetManager::LoadHandle> catalogueHolds;
    RemoteGameConfig remoteConfig;
    RemoteDocumentOverrides documentOverrides;
};

ManagerState& State() {
    static auto* state = new ManagerState();  // outlives every static object
    return *state;
}

}  // namespace

AssetManager* AssetManager::I() { return State().instance.Get(); }

bool AssetManager::Initialized() { return State().initialized; }

RemoteGameConfig& AssetManager::RemoteConfig() { return State().remoteConfig; }

RemoteDocumentOverrides& AssetManager::DocumentOverrides() { return State().documentOverrides; }

void AssetManager::Awake() {
    ManagerState& state = State();
    // A second manager leaves before it touches anything shared; going on would replace the
    // instance, add further catalogue holds and initialise the asset data again.
    if (AssetManager* current = state.instance.Get(); current && current != this) {
        engine::Object::Destroy(gameObject());
        return;
    }
    state.instance = this;
    engine::Object::DontDestroyOnLoad(gameObject());
    // Taken before the catalogues are used, so that they are held from the start of this manager's
    // life.
    Hold(assetData.Get());
    Hold(levelAssetsData.Get());
    if (AssetData* assets = assetData.Get())
        assets->Initialize(state.remoteConfig, state.documentOverrides);
    else
        engine::Debug::LogError("The asset manager has no asset data.", this);
    PoolManager::Initialize(transform());
}

// Loads the catalogue a second time by its address and keeps that handle apart from loadedAssets,
// so UnloadAllAssets does not release it. A catalogue without an address gets no hold.
void AssetManager::Hold(const engine::Object* catalogue) {
    const std::string address = engine::AssetCatalogue::AddressOf(catalogue);
    if (!address.empty()) State().catalogueHolds.push_back(engine::AssetCatalogue::LoadAssetNow<engine::Object>(address));
}

void AssetManager::Initialize() {
    ManagerState& state = State();
    // Later boots raise the event before this call returns, so listeners must already be
    // registered.
    if (state.initialized) {
        EventManager::Events().CargolineInitialized().Invoke();
        return;
    }
    // Until the asset system has reported back, a repeated call starts nothing again.
    if (state.initializationStarted) return;
    // Set before the asynchronous start, so that a call arriving in the meantime stops at the
    // check above.
    state.initializationStarted = true;
    if (::LevelAssetsData* level = levelAssetsData.Get())
        level->Initialize(state.remoteConfig, state.documentOverrides);
    else
        engine::Debug::LogError("The asset manager has no level assets data.", this);
    // The callback captures nothing and goes through State(), so it does not depend on this
    // manager still being alive.
    engine::AssetCatalogue::InitializeAsync().OnCompleted([] {
        State().initialized = true;
        EventManager::Events().CargolineInitialized().Invoke();
    });
}

void AssetManager::Setup() {
    if (AssetData* assets = assetData.Get()) assets->Setup();
}

std::optional<AssetManager::ResourceLocation> AssetManager::AssetAddressToLocation(std::string_view assetAddress,
                                                                                   bool logError) {
    if (!assetAddress.empty())
        if (const auto kind = engine::AssetCatalogue::KindOf(assetAddress))
            return ResourceLocation(std::string(assetAddress), *kind);
    // An empty address and one absent from the manifest both end here, with the same message and
    // result.
    if (logError) engine::Debug::LogError("Invalid asset key specified (" + std::string(assetAddress) + ")");
    return std::nullopt;
}

std::optional<AssetManager::ResourceLocation> AssetManager::AssetReferenceToLocation(const AssetReference& reference,
                                                                                     bool logError) {
    // logError does not silence this message; it only governs the address lookup below.
    if (!reference.RuntimeKeyIsValid()) {
        engine::Debug::LogError("Invalid asset reference specified (" + reference.ToString() + ")");
        return std::nullopt;
    }
    return AssetAddressToLocation(reference.address, logError);
}

const std::map<AssetManager::ResourceLocation, AssetManager::LoadHandle>& AssetManager::LoadedAssets() {
    return State().loadedAssets;
}

bool AssetManager::LoadByLocation(const std::optional<ResourceLocation>& location, ObjectCallback callback) {
    if (!location) return false;
    auto& loaded = State().loadedAssets;
    // Looked up before emplace because the arguments of emplace are evaluated even when the key
    // exists, which would start another load for a cached location.
    auto it = loaded.find(*location);
    if (it == loaded.end())
        it = loaded.emplace(*location, engine::AssetCatalogue::LoadAssetAsync<engine::Object>(location->address)).first;
    // Done: at once; loading: when the asset system completes it (each caller its own callback).
    if (callback) it->second.OnCompleted(std::move(callback));
    return true;
}

bool AssetManager::SpawnByLocation(const std::optional<ResourceLocation>& location, engine::Vector3 position,
                                   engine::Quaternion rotation, engine::Transform* parent, bool spawnDisabled,
                                   SpawnCallback onSpawned) {
    if (!location) return false;
    // The load may finish after this call has returned, so the lambda keeps its own copies of the
    // address and a reference that can tell whether the parent still lives, not the raw pointer.
    engine::Ref<engine::Transform> parentRef(parent);
    const bool hasParent = parent != nullptr;
    const std::string address = location->address;
    return LoadByLocation(location, [=](engine::Object* asset) {
        engine::GameObject* original = ConvertType<engine::GameObject>(asset);
        if (!original) {
            engine::Debug::LogErrorFormat("The asset {0} is not a scene object template; nothing is spawned", address);
            return;
        }
        // A parent destroyed while the template loaded leaves the new object at the scene root.
        engine::Transform* under = hasParent ? parentRef.Get() : nullptr;
        engine::GameObject* spawned = engine::Instantiate(original, position, rotation, under);
        if (!spawned) return;
        // Comes before the callback, so the receiver finds the object inactive and decides when to
        // activate it.
        if (spawnDisabled) spawned->SetActive(false);
        onSpawned(spawned);
    });
}

// Requests for a location share one handle and no count of them is kept here, so a single unload
// takes it from all its users.
bool AssetManager::UnloadAsset(const std::optional<ResourceLocation>& location, bool remove) {
    if (!location) return false;
    auto& loaded = State().loadedAssets;
    const auto it = loaded.find(*location);
    if (it == loaded.end()) return false;
    // Released before the erase, which destroys the cache's copy of the handle.
    if (it->second.IsValid()) engine::AssetCatalogue::Release(it->second);
    if (remove) loaded.erase(it);
    return true;
}

// The address and reference forms always forget the entry, so the next load starts afresh, and
// they drop the result that tells whether anything was loaded.
void AssetManager::UnloadAsset(std::string_view assetAddress, bool logError) {
    UnloadAsset(AssetAddressToLocation(assetAddress, logError), true);
}

void AssetManager::UnloadAsset(const AssetReference& reference, bool logError) {
    UnloadAsset(AssetReferenceToLocation(reference, logError), true);
}

void AssetManager::UnloadAllAssets() {
    // Moved out first, so that code reached during a release sees an empty cache and cannot
    // disturb this loop. The clear is needed because a moved-from map is valid but has unspecified
    // contents.
    auto loaded = std::move(State().loadedAssets);
    State().loadedAssets.clear();
    for (const auto& [location, handle] : loaded)
        if (handle.IsValid()) engine::AssetCatalogue::Release(handle);
}

void AssetManager::Shutdown() {
    ManagerState& state = State();
    // Empties only the asset cache; the catalogue holds are a separate list and are released below
    // in the same move-then-release manner.
    UnloadAllAssets();
    auto holds = std::move(state.catalogueHolds);
    state.catalogueHolds.clear();
    for (const auto& handle : holds)
        if (handle.IsValid()) engine::AssetCatalogue::Release(handle);
    state.instance = nullptr;
    // With both flags down, the next Initialize starts the asset system again instead of only
    // raising the event.
    state.initialized = false;
    state.initializationStarted = false;
    // Settings and overrides return to their defaults, so they have to be filled again before
    // another manager wakes and reads them.
    state.remoteConfig = RemoteGameConfig();
    state.documentOverrides = RemoteDocumentOverrides();
    PoolManager::Shutdown();
}

QV_TYPE_FIELDS(AssetManager)
