#pragma once
// The one asset manager: it owns the two data catalogues, starts the asset system, loads assets by
// address into a cache of load handles (one per location, shared by every later load of it) and
// releases them. The first manager lives for the whole process: it survives reloads of the game
// scene (a copy in a reloaded scene destroys itself), holds its catalogues so that they outlive
// the scene that named them, and its transform is the parent of every pooled object.
//
// A resource location is one entry of the asset system's closed manifest; addresses that the
// manifest does not list resolve to none. Loads complete in a later frame, their callbacks on the
// main thread in the order the asset system reports them.

#include "core/assets/AssetData.h"
#include "core/assets/AssetReference.h"
#include "core/assets/LevelAssetsData.h"
#include "core/remote/RemoteDocumentOverrides.h"
#include "core/remote/RemoteGameConfig.h"
#include "engine/assets/AssetHandle.h"
#include "engine/assets/AssetManifest.h"
#include "engine/assets/TypeName.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/io/RecordField.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

class AssetManager : public engine::Behaviour {
public:
    // The asset system's description of one loadable asset.
    struct ResourceLocation {
        ResourceLocation(std::string assetAddress, engine::AssetKind assetKind)
            : address(std::move(assetAddress)), kind(assetKind) {}

        std::string address;
        engine::AssetKind kind;

        friend bool operator==(const ResourceLocation& a, const ResourceLocation& b) { return a.address == b.address; }
        friend bool operator<(const ResourceLocation& a, const ResourceLocation& b) { return a.address < b.address; }
    };
    using LoadHandle = engine::AssetHandle<engine::Object>;
    // A callback taking the asset as a T (not deduced: T is named, or Object by default).
    template <class T>
    using Callback = std::type_identity_t<std::function<void(T*)>>;

    // Authored.
    engine::Ref<AssetData> assetData;
    engine::Ref<::LevelAssetsData> levelAssetsData;

    AssetData* Assets() const { return assetData.Get(); }
    ::LevelAssetsData* LevelAssetsData() const { return levelAssetsData.Get(); }

    // The live manager; null when there is none.
    static AssetManager* I();
    // True once the asset system has finished initialising.
    static bool Initialized();

    // At every boot, once the publisher SDK is ready. The first call reads the level catalogue's
    // remote documents and starts the asset system, whose completion sets Initialized and raises
    // CargolineInitialized; once initialised, a call only raises CargolineInitialized again.
    void Initialize();
    // At every boot, once Initialized: puts the tool and armor stats in force.
    void Setup();

    // The remote settings and the debug profile's document overrides that the catalogues read when
    // the manager is created and first initialised: Remotes::SetConfig and the debug manager's
    // creation (before the asset manager's in the game scene) fill them.
    static RemoteGameConfig& RemoteConfig();
    static RemoteDocumentOverrides& DocumentOverrides();

    // Resolving addresses. Unknown or empty: none, with the error "Invalid asset key specified
    // ({address})" when `logError`. An invalid reference always logs "Invalid asset reference
    // specified ({reference})".
    static std::optional<ResourceLocation> AssetAddressToLocation(std::string_view assetAddress, bool logError);
    static std::optional<ResourceLocation> AssetReferenceToLocation(const AssetReference& reference, bool logError);

    // The handles of every location loaded and not released.
    static const std::map<ResourceLocation, LoadHandle>& LoadedAssets();

    // The loaded object seen as a T: itself, a scene object's component, a component's object.
    template <class T>
    static T* ConvertType(engine::Object* object) {
        return engine::detail::ConvertObject<T>(object);
    }
    template <class T>
    static void TryCallback(const std::function<void(T*)>& callback, engine::Object* object) {
        if (callback) callback(ConvertType<T>(object));
    }

    // Loads the location (once: later loads share the cached handle) and calls back with the
    // asset as a T when it is loaded, at once when it is loaded already, with null when the load
    // failed. False only for none.
    template <class T = engine::Object>
    static bool LoadAssetByLocation(const std::optional<ResourceLocation>& location, Callback<T> callback) {
        return LoadByLocation(location, Wrap<T>(std::move(callback)));
    }
    template <class T = engine::Object>
    static bool LoadAsset(std::string_view assetAddress, Callback<T> callback) {
        return LoadAssetByLocation<T>(AssetAddressToLocation(assetAddress, true), std::move(callback));
    }
    template <class T = engine::Object>
    static bool LoadAsset(const AssetReference& reference, Callback<T> callback) {
        return LoadAssetByLocation<T>(AssetReferenceToLocation(reference, true), std::move(callback));
    }

    // A routine that loads and ends once the callback has run; it ends at once, without calling
    // back, when the address or reference resolves to none.
    template <class T = engine::Object>
    static engine::Routine LoadAssetAsync(std::optional<ResourceLocation> location, Callback<T> callback) {
        auto loaded = std::make_shared<bool>(false);
        const bool started = LoadByLocation(location, [loaded, callback](engine::Object* object) {
            *loaded = true;
            TryCallback<T>(callback, object);
        });
        if (!started) co_return;
        // A named wait: GCC 12 may destroy a temporary awaited inside an if statement twice.
        engine::WaitUntil untilLoaded{[loaded] { return *loaded; }};
        if (!*loaded) {
            co_await std::move(untilLoaded);
        }
    }
    template <class T = engine::Object>
    static engine::Routine LoadAssetAsync(std::string assetAddress, Callback<T> callback) {
        return LoadAssetAsync<T>(AssetAddressToLocation(assetAddress, true), std::move(callback));
    }
    template <class T = engine::Object>
    static engine::Routine LoadAssetAsync(AssetReference reference, Callback<T> callback) {
        return LoadAssetAsync<T>(AssetReferenceToLocation(reference, true), std::move(callback));
    }

    // Releases the location's handle (and with `remove` forgets it); false when it is none or not
    // loaded.
    static bool UnloadAsset(const std::optional<ResourceLocation>& location, bool remove);
    static void UnloadAsset(std::string_view assetAddress, bool logError);
    static void UnloadAsset(const AssetReference& reference, bool logError);
    static void UnloadAllAssets();

    // Loads a scene-object template like LoadAssetByLocation, then makes a new object of it at
    // the pose under the parent (no pose: the origin, identity; no parent: a scene root). The
    // callback gets the new object for T = GameObject, its component T for a component type, and
    // null for T = Object (the untyped forms). With `spawnDisabled` the new object is deactivated
    // before the callback. An asset that is no scene-object template, or a new object without a
    // T, is logged and not called back. True once the location resolved and the load is under way.
    template <class T = engine::Object>
    static bool SpawnAssetByLocation(const std::optional<ResourceLocation>& location, engine::Vector3 position,
                                     engine::Quaternion rotation, engine::Transform* parent,
                                     Callback<T> callback, bool spawnDisabled) {
        return SpawnByLocation(location, position, rotation, parent, spawnDisabled, SpawnedAs<T>(std::move(callback)));
    }

    template <class T = engine::Object>
    static bool SpawnAsset(std::string_view assetAddress, Callback<T> callback = {}, bool spawnDisabled = false) {
        return SpawnAssetByLocation<T>(AssetAddressToLocation(assetAddress, true), engine::Vector3::Zero(),
                                       engine::Quaternion::Identity(), nullptr, std::move(callback), spawnDisabled);
    }
    template <class T = engine::Object>
    static bool SpawnAsset(std::string_view assetAddress, engine::Vector3 position, engine::Quaternion rotation,
                           Callback<T> callback = {}, bool spawnDisabled = false) {
        return SpawnAssetByLocation<T>(AssetAddressToLocation(assetAddress, true), position, rotation, nullptr,
                                       std::move(callback), spawnDisabled);
    }
    template <class T = engine::Object>
    static bool SpawnAsset(std::string_view assetAddress, engine::Transform* parent, Callback<T> callback = {},
                           bool spawnDisabled = false) {
        return SpawnAssetByLocation<T>(AssetAddressToLocation(assetAddress, true), engine::Vector3::Zero(),
                                       engine::Quaternion::Identity(), parent, std::move(callback), spawnDisabled);
    }
    template <class T = engine::Object>
    static bool SpawnAsset(std::string_view assetAddress, engine::Vector3 position, engine::Quaternion rotation,
                           engine::Transform* parent, Callback<T> callback = {}, bool spawnDisabled = false) {
        return SpawnAssetByLocation<T>(AssetAddressToLocation(assetAddress, true), position, rotation, parent,
                                       std::move(callback), spawnDisabled);
    }
    template <class T = engine::Object>
    static bool SpawnAsset(const AssetReference& reference, Callback<T> callback = {}, bool spawnDisabled = false) {
        return SpawnAssetByLocation<T>(AssetReferenceToLocation(reference, true), engine::Vector3::Zero(),
                                       engine::Quaternion::Identity(), nullptr, std::move(callback), spawnDisabled);
    }
    template <class T = engine::Object>
    static bool SpawnAsset(const AssetReference& reference, engine::Vector3 position, engine::Quaternion rotation,
                           Callback<T> callback = {}, bool spawnDisabled = false) {
        return SpawnAssetByLocation<T>(AssetReferenceToLocation(reference, true), position, rotation, nullptr,
                                       std::move(callback), spawnDisabled);
    }
    template <class T = engine::Object>
    static bool SpawnAsset(const AssetReference& reference, engine::Transform* parent, Callback<T> callback = {},
                           bool spawnDisabled = false) {
        return SpawnAssetByLocation<T>(AssetReferenceToLocation(reference, true), engine::Vector3::Zero(),
                                       engine::Quaternion::Identity(), parent, std::move(callback), spawnDisabled);
    }
    template <class T = engine::Object>
    static bool SpawnAsset(const AssetReference& reference, engine::Vector3 position, engine::Quaternion rotation,
                           engine::Transform* parent, Callback<T> callback = {}, bool spawnDisabled = false) {
        return SpawnAssetByLocation<T>(AssetReferenceToLocation(reference, true), position, rotation, parent,
                                       std::move(callback), spawnDisabled);
    }

    // Forgets the manager, the cache (releasing its handles and the catalogue holds) and the
    // initialisation state (application shutdown, tests).
    static void Shutdown();

    static constexpr auto Fields();  // listed in AssetManager.cpp
    using FieldsInSource = void;

protected:
    void Awake() override;

private:
    using ObjectCallback = std::function<void(engine::Object*)>;
    using SpawnCallback = std::function<void(engine::GameObject*)>;

    template <class T>
    static ObjectCallback Wrap(std::function<void(T*)> callback) {
        if (!callback) return {};
        return [callback = std::move(callback)](engine::Object* object) { TryCallback<T>(callback, object); };
    }

    template <class T>
    static SpawnCallback SpawnedAs(std::function<void(T*)> callback) {
        return [callback = std::move(callback)](engine::GameObject* spawned) {
            if constexpr (std::is_same_v<T, engine::GameObject>) {
                if (callback) callback(spawned);
            } else if constexpr (std::is_same_v<T, engine::Object>) {
                if (callback) callback(nullptr);
            } else {
                T* component = spawned->GetComponent<T>();
                if (!component) {
                    engine::Debug::LogErrorFormat("The spawned object {1} has no component {0}", engine::TypeName<T>(),
                                                  spawned->name);
                    return;
                }
                if (callback) callback(component);
            }
        };
    }

    static bool LoadByLocation(const std::optional<ResourceLocation>& location, ObjectCallback callback);
    static bool SpawnByLocation(const std::optional<ResourceLocation>& location, engine::Vector3 position,
                                engine::Quaternion rotation, engine::Transform* parent, bool spawnDisabled,
                                SpawnCallback onSpawned);
    static void Hold(const engine::Object* catalogue);
};
