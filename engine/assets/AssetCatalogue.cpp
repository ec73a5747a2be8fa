/*
 * Loads assets by address and shares them between everyone who asks, until the last handle is
 * released. Load finds or creates the entry of an address and gives out a token; PrepareAsset does
 * the file work, on the load worker or in place, and FinishAsset makes the engine object on the
 * main thread. Build joins the two and completes the entry's state, while Free undoes it all and
 * releases the assets the entry referred to. The manifest is read on first need, and all shared
 * state sits behind C(). Shutdown raises `generation`, which turns steps queued earlier into
 * no-ops.
 */
#include "engine/assets/AssetCatalogue.h"

#include "engine/assets/AudioClipData.h"
#include "engine/assets/DocumentReader.h"
#include "engine/assets/FieldReader.h"
#include "engine/assets/FontData.h"
#include "engine/assets/LoadWorker.h"
#include "engine/assets/ModelAsset.h"
#include "engine/assets/PngDecoder.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/io/File.h"
#include "engine/ui/SpriteSheet.h"
#include "engine/ui/SpriteSheetRegistry.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>
#include <map>
#include <unordered_map>
#include <unordered_set>

namespace engine {

namespace detail {

// One loaded or loading address. The map and the handles share it, so the struct can outlive its
// asset; `freed` marks that stage.
struct AssetEntry {
    std::string address;
    ManifestEntry info;
    std::shared_ptr<AsyncState> state = std::make_shared<AsyncState>();
    std::unique_ptr<Object> owned;  // data assets and media
    Ref<GameObject> prefabRoot;     // prefabs: the template under the templates' holder
    // Handles on the assets this one refers to, taken while it is built and released in Free, so
    // they live at least as long as it does.
    std::vector<AssetHandle<Object>> dependencies;
    // One token for each handle given out. The set is the reference count: when a release empties
    // it, the entry is freed.
    std::unordered_set<std::uint64_t> tokens;
    // True while Build runs. A nested immediate load that meets it has found a circle of
    // references.
    bool building = false;
    bool freed = false;

    // A model has both members set, and its template root is the result; `owned` then only keeps
    // the model's data alive.
    Object* Result() const { return prefabRoot ? static_cast<Object*>(prefabRoot.Get()) : owned.get(); }
};

Object* EntryObject(const AssetEntry& entry) { return entry.Result(); }
const std::shared_ptr<AsyncState>& EntryState(const AssetEntry& entry) { return entry.state; }
const std::string& EntryAddress(const AssetEntry& entry) { return entry.address; }
// A handle to a freed entry holds nothing, even though it still shares the struct.
bool EntryHolds(const AssetEntry& entry, std::uint64_t token) { return !entry.freed && entry.tokens.count(token) > 0; }

}  // namespace detail

namespace {

namespace fs = std::filesystem;
using detail::AssetEntry;

struct CatalogueState {
    std::vector<fs::path> roots{"content"};
    // Empty until EnsureManifest runs, and again after the content roots change or a shutdown.
    std::optional<AssetManifest> manifest;
    std::shared_ptr<detail::AsyncState> init;
    // The transparent comparison lets a string_view be looked up without making a string.
    std::map<std::string, std::shared_ptr<AssetEntry>, std::less<>> entries;
    // From an entry's result object back to its address; filled by Build and emptied by Free.
    std::unordered_map<const Object*, std::string> addresses;
    Ref<GameObject> holder;
    // Starts at 1, so no handle is given the token 0.
    std::uint64_t nextToken = 1;
    std::uint64_t generation = 1;  // steps queued before a shutdown do nothing after it
    std::vector<AssetHandle<SpriteSheet>> sheetsForText;  // loaded for sprite tags, kept until shutdown
};

CatalogueState& C() {
    static auto* state = new CatalogueState();  // outlives every static object
    return *state;
}

// Creating objects with no scene loaded makes an empty "Untitled" scene; templates live in the
// kept scene, so such a scene is taken away again.
struct NoStrayScene {
    // Taken when the guard is made, so the guard must stand before the first object is created.
    bool none = SceneManager::SceneCount() == 0;
    ~NoStrayScene() {
        if (!none || SceneManager::SceneCount() != 1) return;
        Scene* stray = SceneManager::GetSceneAt(0);
        // A scene that has gained a root object is in use by now and stays.
        if (stray && stray->RootCount() == 0) SceneManager::UnloadScene(stray);
    }
};

// The inactive object under which prefab templates live, kept across scene loads.
GameObject* Holder() {
    CatalogueState& c = C();
    // The handle is also empty when the holder was destroyed from outside; a new one is then made.
    if (!c.holder) {
        NoStrayScene guard;
        GameObject* holder = GameObject::Create("Asset Templates");
        holder->SetActive(false);
        // Moves the holder out of the stray scene, which is then empty when `guard` goes at the
        // end of this block and can be unloaded.
        Object::DontDestroyOnLoad(holder);
        c.holder = holder;
    }
    return c.holder.Get();
}

// Merges the parts kept by each feature beside its content in the folder `root`, in name order.
void ReadParts(AssetManifest& manifest, const fs::path& root, int rootIndex) {
    std::vector<std::string> folders;
    std::error_code ec;
    for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_directory(ec) && !it->is_symlink(ec)) folders.push_back(it->path().filename().string());
    // Directory iteration has no fixed order; sorting makes the merge order the same on every
    // machine.
    std::sort(folders.begin(), folders.end());
    for (const std::string& folder : folders) {
        if (!AssetManifest::IsSafePath(folder)) continue;
        const fs::path partFile = root / folder / AssetManifest::FILE_NAME;
        // A folder without a manifest is normal and passed over silently; one whose manifest
        // cannot be read is logged, and the rest still merge.
        if (!fs::is_regular_file(partFile, ec)) continue;
        const TextResult part = File::ReadAllText(partFile);
        if (!part) {
            Debug::LogErrorFormat("The asset manifest {0} cannot be read: {1}", partFile.string(), part.error);
            continue;
        }
        manifest.MergePart(AssetManifest::Parse(part.text, partFile.string()), folder, partFile.string(), rootIndex);
    }
}

void EnsureManifest() {
    CatalogueState& c = C();
    if (c.manifest) return;
    const fs::path file = c.roots[0] / AssetManifest::FILE_NAME;
    const TextResult text = File::ReadAllText(file);
    if (!text) {
        Debug::LogErrorFormat("The asset manifest {0} cannot be read: {1}", file.string(), text.error);
        // An empty manifest takes its place, so callers can dereference it and the failed read is
        // not repeated and logged on every query.
        c.manifest.emplace();
        if (c.init) c.init->Complete(AsyncStatus::Failed, text.error);
        return;
    }
    c.manifest = AssetManifest::Parse(text.text, file.string());
    ReadParts(*c.manifest, c.roots[0], 0);
    // Further folders (generated content): their own manifest, then their parts.
    for (std::size_t i = 1; i < c.roots.size(); ++i) {
        // The index is stored with the merged entries so that RootOf can later find the folder
        // their files lie in.
        const int rootIndex = static_cast<int>(i);
        const fs::path extra = c.roots[i] / AssetManifest::FILE_NAME;
        const TextResult extraText = File::ReadAllText(extra);
        if (!extraText)
            Debug::LogErrorFormat("The asset manifest {0} cannot be read: {1}", extra.string(), extraText.error);
        else
            c.manifest->MergePart(AssetManifest::Parse(extraText.text, extra.string()), "", extra.string(), rootIndex);
        // Runs even when the folder's own manifest could not be read: the parts do not depend on
        // it.
        ReadParts(*c.manifest, c.roots[i], rootIndex);
    }
    // Trouble in further folders or parts is only logged; the main manifest alone decides whether
    // initialization succeeds.
    if (c.init) c.init->Complete(AsyncStatus::Succeeded);
}

// The content folder an entry's file lies in; false when it belongs to none.
bool RootOf(const ManifestEntry& info, fs::path& root, std::string& error) {
    const auto& roots = C().roots;
    if (info.root < 0 || static_cast<std::size_t>(info.root) >= roots.size()) {
        error = fmt::format("the file '{0}' belongs to no content folder", info.path);
        return false;
    }
    root = roots[static_cast<std::size_t>(info.root)];
    return true;
}

// The file of a path relative to the content folder `root`; false when it lies outside it.
bool ContentPath(const fs::path& root, const std::string& relative, fs::path& full, std::string& error) {
    // An absolute `relative` would replace `root` altogether in this join; the comparison below
    // turns that away too.
    full = root / relative;
    std::error_code ec;
    const fs::path canonicalRoot = fs::weakly_canonical(root, ec);
    const fs::path canonical = fs::weakly_canonical(full, ec);
    // Compares whole path components after `..` and links are resolved. With the root /a/content,
    // `../x.png` becomes /a/x.png and differs at `content`, so the root is not fully matched;
    // /a/content2 fails in the same way.
    const auto [rootEnd, _] = std::mismatch(canonicalRoot.begin(), canonicalRoot.end(), canonical.begin(), canonical.end());
    if (ec || rootEnd != canonicalRoot.end()) {
        error = fmt::format("the file '{0}' lies outside the content folder", relative);
        return false;
    }
    return true;
}

// Reads a file of the content folder `root`; touches nothing but the file system, so the load
// worker may call it.
bool ReadContentIn(const fs::path& root, const std::string& relative, std::string& bytes, std::string& error) {
    fs::path full;
    if (!ContentPath(root, relative, full, error)) return false;
    TextResult text = File::ReadAllText(full);
    if (!text) {
        error = fmt::format("the file '{0}' cannot be read: {1}", relative, text.error);
        return false;
    }
    bytes = std::move(text.text);
    return true;
}

bool ReadContent(const ManifestEntry& info, std::string& bytes, std::string& error) {
    fs::path root;
    return RootOf(info, root, error) && ReadContentIn(root, info.path, bytes, error);
}

std::vector<std::uint8_t> AsBytes(const std::string& text) { return std::vector<std::uint8_t>(text.begin(), text.end()); }

// A view, not a copy: the string must stay alive and unchanged while the span is in use.
std::span<const std::uint8_t> ByteSpan(const std::string& text) {
    return std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

// What can be done for a load without touching engine state: the file read, a document parsed,
// an image decoded. Made on the load worker for async loads, in place for loads made at once.
struct PreparedAsset {
    // Stays false until every step has passed. A document that does not parse still ends with true
    // here: `document` is then empty and `parseError` says why.
    bool ok = false;
    std::string error;
    // The raw file. Cleared once it has been parsed or decoded; audio and fonts keep it for
    // FinishAsset.
    std::string bytes;
    std::optional<JsonDocument> document;  // prefabs and data
    std::string parseError;                // why the document could not be parsed (logged later)
    DecodedImage image;                    // textures, sprites and sprite sheets
    ModelFile model;                       // models
};

// `root` is the entry's content folder (empty: it has none, and `rootError` says why).
PreparedAsset PrepareAsset(const fs::path& root, const std::string& rootError, const ManifestEntry& info,
                           const std::string& address) {
    PreparedAsset p;
    if (root.empty()) {
        p.error = rootError;
        return p;
    }
    if (!ReadContentIn(root, info.path, p.bytes, p.error)) return p;
    switch (info.kind) {
        case AssetKind::Prefab:
        case AssetKind::Data: {
            const DocumentKind kind = info.kind == AssetKind::Prefab ? DocumentKind::Prefab : DocumentKind::Data;
            // A parse failure is only recorded, because this may run on the load worker;
            // FinishAsset logs it on the main thread.
            p.document = DocumentReader::TryParse(p.bytes, kind, address, p.parseError);
            p.bytes.clear();
            break;
        }
        case AssetKind::Texture:
        case AssetKind::Sprite:
        case AssetKind::SpriteSheet:
            if (!DecodePngImage(ByteSpan(p.bytes), p.image, p.error)) return p;
            p.bytes.clear();
            break;
        case AssetKind::Model:
            if (!ModelFile::Read(ByteSpan(p.bytes), p.model, p.error)) return p;
            p.bytes.clear();
            break;
        default:
            break;
    }
    p.ok = true;
    return p;
}

// Makes the entry's asset from what was prepared (main thread); false with the reason.
bool FinishAsset(AssetEntry& entry, PreparedAsset& prepared, std::string& error) {
    // The context made below writes into `entry.dependencies` by reference. Assets that a document
    // refers to are loaded at once inside this call, even when the entry itself loads
    // asynchronously, so it can nest through Load and Build.
    if (!prepared.ok) {
        error = prepared.error;
        return false;
    }
    std::string& bytes = prepared.bytes;
    switch (entry.info.kind) {
        case AssetKind::Prefab: {
            if (!prepared.document) {
                Debug::LogError(prepared.parseError);
                error = "the prefab document is invalid";
                return false;
            }
            DocumentContext context(entry.address);
            AssetCatalogue::ResolveAddressesInto(context, entry.dependencies);
            NoStrayScene guard;
            const std::vector<BuiltRoot> roots =
                DocumentReader::BuildObjects(*prepared.document, DocumentKind::Prefab, context, Holder()->transform());
            // The first root becomes the template, so a document without one has nothing to hand
            // out.
            if (roots.empty()) {
                error = "the prefab document has no root object";
                return false;
            }
            if (roots[0].active) roots[0].object->SetActive(true);  // under the inactive holder: nothing runs
            entry.prefabRoot = roots[0].object;
            return true;
        }
        case AssetKind::Data: {
            if (!prepared.document) {
                Debug::LogError(prepared.parseError);
                error = "the data document is invalid";
                return false;
            }
            DocumentContext context(entry.address);
            AssetCatalogue::ResolveAddressesInto(context, entry.dependencies);
            std::unique_ptr<DataAsset> asset = DocumentReader::BuildDataAsset(*prepared.document, context);
            if (!asset) {
                error = "the data document names no registered data asset type";
                return false;
            }
            entry.owned = std::move(asset);
            return true;
        }
        case AssetKind::Texture:
            // The image is moved out, so a prepared asset can be finished only once.
            entry.owned = MakeTexture(std::move(prepared.image), entry.address);
            return true;
        case AssetKind::Sprite: {
            auto texture = MakeTexture(std::move(prepared.image), entry.address);
            // Defaults for a manifest entry without these settings: the pivot at the centre and
            // 100 pixels per unit.
            Vector2 pivot{0.5f, 0.5f};
            float pixelsPerUnit = 100;
            DocumentContext context(entry.address + " (manifest entry)");
            if (auto it = entry.info.settings.find("pivot"); it != entry.info.settings.end()) {
                // Names the setting being read, so that a complaint about its value can say which
                // one it was.
                context.where = "pivot";
                detail::ReadChecked(*it, pivot, context);
            }
            if (auto it = entry.info.settings.find("pixelsPerUnit"); it != entry.info.settings.end()) {
                context.where = "pixelsPerUnit";
                detail::ReadChecked(*it, pixelsPerUnit, context);
            }
            Vector4 border;
            if (auto it = entry.info.settings.find("border"); it != entry.info.settings.end()) {
                context.where = "border";
                detail::ReadChecked(*it, border, context);
            }
            auto sprite = std::make_unique<Sprite>(entry.address, std::move(texture), pivot, pixelsPerUnit);
            sprite->border = border;
            entry.owned = std::move(sprite);
            return true;
        }
        case AssetKind::Audio:
            entry.owned = AudioClipData::FromBytes(AsBytes(bytes), entry.address, error);
            // On failure FromBytes returns null and leaves its reason in `error`, which Build
            // logs.
            return entry.owned != nullptr;
        case AssetKind::SpriteSheet: {
            auto texture = MakeTexture(std::move(prepared.image), entry.address);
            auto sheet = std::make_unique<SpriteSheet>(entry.address);
            sheet->Add(std::make_unique<Sprite>(entry.address, std::move(texture)));
            // The registry gets a plain pointer while the entry owns the sheet, so Free has to
            // unregister it before the sheet goes.
            SpriteSheetRegistry::Register(sheet.get());
            entry.owned = std::move(sheet);
            return true;
        }
        case AssetKind::Font:
            entry.owned = std::make_unique<FontData>(entry.address, AsBytes(bytes));
            return true;
        case AssetKind::Model: {
            NoStrayScene guard;
            GameObject* root = nullptr;
            // Gives two results: the model data, owned by the entry, and through `root` the
            // template object under the holder.
            entry.owned = ModelAsset::Build(prepared.model, entry.address, Holder()->transform(), root, error);
            if (!entry.owned) return false;
            entry.prefabRoot = root;
            return true;
        }
        case AssetKind::Scene:
            break;
    }
    error = "a scene is not an asset: load it with SceneLoader";
    return false;
}

// Ends the entry's load from what was prepared (null: prepares it here and now).
void Build(AssetEntry& entry, PreparedAsset* prepared = nullptr) {
    // Makes repeated calls harmless. An immediate load may finish an entry whose worker job is
    // still pending; the queued step then finds it done.
    if (entry.state->done || entry.building || entry.freed) return;
    entry.building = true;
    std::string error;
    bool ok = false;
    try {
        // Lives only inside the try block, which is also as long as `prepared` may point to it.
        PreparedAsset here;
        if (!prepared) {
            fs::path root;
            std::string rootError;
            RootOf(entry.info, root, rootError);
            here = PrepareAsset(root, rootError, entry.info, entry.address);
            prepared = &here;
        }
        // If this throws, `ok` stays false and the exception's text becomes the reason for the
        // failure.
        ok = FinishAsset(entry, *prepared, error);
    } catch (const std::exception& e) {  // a component or data asset that cannot be made
        error = e.what();
    }
    entry.building = false;
    // Something run during the build released the entry. Free has completed the state by then, so
    // nothing may be registered for it.
    if (entry.freed) return;
    // A failed entry stays in the map with its tokens, so later loads of the address share the
    // failure until all its handles are released.
    if (!ok) {
        Debug::LogErrorFormat("The asset at the address '{0}' failed to load: {1}", entry.address, error);
        entry.state->Complete(AsyncStatus::Failed, error);
        return;
    }
    // Registered before the state completes, so whoever sees the load as finished can already ask
    // AddressOf.
    if (Object* result = entry.Result()) C().addresses[result] = entry.address;
    entry.state->Complete(AsyncStatus::Succeeded);
}

void Free(std::shared_ptr<AssetEntry> entry) {  // by value: erasing it from the map must not free it
    CatalogueState& c = C();
    if (entry->freed) return;
    // Set before anything is destroyed, so a nested call for the same entry returns at once.
    entry->freed = true;
    entry->tokens.clear();
    // The entry is compared as well as the address, so that another entry now stored under that
    // address is left alone.
    if (const auto it = c.entries.find(entry->address); it != c.entries.end() && it->second == entry) c.entries.erase(it);
    // Must come before the objects are destroyed, because Result reads them to find the key.
    if (Object* result = entry->Result()) c.addresses.erase(result);
    // Ends a load that is still under way, so nobody waits for an asset that will not come.
    entry->state->Complete(AsyncStatus::Failed, "released before it finished loading");
    if (entry->prefabRoot) Object::DestroyImmediate(entry->prefabRoot.Get());
    // Unregisters only if the name still leads to this very sheet; another one registered under
    // the same address stays.
    if (entry->info.kind == AssetKind::SpriteSheet && entry->owned &&
        SpriteSheetRegistry::Find(entry->address) == entry->owned.get())
        SpriteSheetRegistry::Unregister(entry->address);
    entry->prefabRoot = nullptr;
    entry->owned.reset();
    // Released last, once nothing of this asset uses them. A release can free further entries in
    // turn: if a prefab holds the only handle on a texture, freeing the prefab frees the texture.
    std::vector<AssetHandle<Object>> dependencies = std::move(entry->dependencies);
    entry->dependencies.clear();
    for (const auto& dependency : dependencies) AssetCatalogue::Release(dependency);
}

}  // namespace

void AssetCatalogue::SetContentRoot(std::filesystem::path root) {
    std::vector<std::filesystem::path> roots;
    roots.push_back(std::move(root));
    SetContentRoots(std::move(roots));
}

void AssetCatalogue::SetContentRoots(std::vector<std::filesystem::path> roots) {
    CatalogueState& c = C();
    // Keeps `roots` from being empty, which ContentRoot and EnsureManifest rely on when they take
    // element 0.
    if (roots.empty()) roots.emplace_back("content");
    c.roots = std::move(roots);
    // The next query reads the manifests of the new folders. Entries already loaded keep their own
    // copy of their manifest entry.
    c.manifest.reset();
    // A sprite tag naming a sheet of the manifest that nobody loaded loads it.
    SpriteSheetRegistry::SetResolver([](std::string_view name) -> SpriteSheet* {
        // Asked first because Load logs an error for an unknown address, while a tag may well name
        // something that is not in the manifest.
        if (AssetCatalogue::KindOf(name) != AssetKind::SpriteSheet) return nullptr;
        AssetHandle<SpriteSheet> handle = AssetCatalogue::LoadAssetNow<SpriteSheet>(name);
        SpriteSheet* sheet = handle.Result();
        if (sheet) C().sheetsForText.push_back(std::move(handle));
        return sheet;
    });
}

const std::filesystem::path& AssetCatalogue::ContentRoot() { return C().roots[0]; }

const std::vector<std::filesystem::path>& AssetCatalogue::ContentRoots() { return C().roots; }

AsyncOperation AssetCatalogue::InitializeAsync() {
    CatalogueState& c = C();
    // Later calls share the same state, so the manifest is queued only once.
    if (!c.init) {
        c.init = std::make_shared<detail::AsyncState>();
        if (c.manifest) {
            c.init->Complete(AsyncStatus::Succeeded);
        } else {
            const std::uint64_t generation = c.generation;
            detail::AsyncPump::Add([generation] {
                // A query made before this step runs reads the manifest itself and completes
                // `init`; EnsureManifest then returns early here.
                if (C().generation == generation) EnsureManifest();
                return true;
            });
        }
    }
    return AsyncOperation(c.init);
}

// Reports that initialization has ended, whether it succeeded or failed.
bool AssetCatalogue::Initialized() { return C().init && C().init->done; }

bool AssetCatalogue::Exists(std::string_view address) { return KindOf(address).has_value(); }

std::optional<AssetKind> AssetCatalogue::KindOf(std::string_view address) {
    // Reads the manifest in place on first use, so queries work without InitializeAsync.
    EnsureManifest();
    const ManifestEntry* entry = C().manifest->Find(address);
    if (!entry) return std::nullopt;
    return entry->kind;
}

AssetHandle<Object> AssetCatalogue::Load(std::string_view address, bool now) {
    CatalogueState& c = C();
    EnsureManifest();
    std::shared_ptr<AssetEntry> entry;
    if (const auto it = c.entries.find(address); it != c.entries.end() && it->second->info.kind == AssetKind::Prefab &&
                                                   it->second->state->status == AsyncStatus::Succeeded && !it->second->prefabRoot) {
        // The template was destroyed from outside (all scenes unloaded at shutdown): load afresh.
        Free(it->second);
    }
    if (const auto it = c.entries.find(address); it != c.entries.end()) {
        // Joins the entry in whatever state it is: loading, loaded or failed.
        entry = it->second;
        // If A refers to B and B back to A, building A loads B at once, and B asks for A while A
        // is still building. B gets an empty handle and its reference stays null.
        if (now && entry->building) {
            Debug::LogErrorFormat("The asset at the address '{0}' refers back to itself through its references; the reference "
                                  "that closes the circle stays null.",
                                  address);
            return {};
        }
    } else {
        const ManifestEntry* info = c.manifest->Find(address);
        if (!info) {
            Debug::LogErrorFormat("Unknown asset address '{0}': it is not in the asset manifest.", address);
            return {};
        }
        if (info->kind == AssetKind::Scene) {
            Debug::LogErrorFormat("The address '{0}' is a scene: load it with SceneLoader.", address);
            return {};
        }
        entry = std::make_shared<AssetEntry>();
        entry->address = std::string(address);
        // Copied, because the manifest can be reset while the entry lives on.
        entry->info = *info;
        // Stored before it is built, so that a reference back to this address finds the entry and
        // the circle is noticed.
        c.entries.emplace(entry->address, entry);
        if (!now) {
            // The file is read and parsed on the load worker; the asset is made in a later frame.
            auto prepared = std::make_shared<PreparedAsset>();
            fs::path root;
            std::string rootError;
            // Looked up here because the worker must not read the shared state. On failure `root`
            // stays empty and PrepareAsset passes `rootError` on.
            RootOf(entry->info, root, rootError);
            auto job = LoadWorker::Submit([prepared, root, rootError, info = entry->info, address = entry->address] {
                *prepared = PrepareAsset(root, rootError, info, address);
            });
            // Weak, so that the queued step does not keep a released entry alive.
            std::weak_ptr<AssetEntry> weak = entry;
            const std::uint64_t generation = c.generation;
            detail::AsyncPump::Add([weak, generation, job, prepared] {
                if (C().generation != generation) return true;
                auto e = weak.lock();
                if (!e || e->state->done || e->freed) return true;
                // The worker is not done yet: false keeps the step queued, while true ends it.
                if (!job->Collect()) return false;
                Build(*e, prepared.get());
                return true;
            }, entry->state);
        }
    }
    AssetHandle<Object> handle;
    handle.entry = entry;
    handle.token = c.nextToken++;
    // Added before Build, so that a nested load and release of the same address cannot empty the
    // set and free the entry in mid-build.
    entry->tokens.insert(handle.token);
    // Does not wait for a worker job already running for this entry; Build reads the file itself.
    if (now) Build(*entry);
    return handle;
}

bool AssetCatalogue::ReleaseToken(const std::shared_ptr<detail::AssetEntry>& entry, std::uint64_t token) {
    // Erasing the token is also the test: a second release of the same handle finds nothing to
    // erase and changes nothing.
    if (!entry || entry->freed || entry->tokens.erase(token) == 0) {
        Debug::LogWarning("An asset handle that is not valid (never loaded, or released already) cannot be released.");
        return false;
    }
    // Also applies to an entry that is still loading, whose state then ends as failed.
    if (entry->tokens.empty()) Free(entry);
    return true;
}

std::string AssetCatalogue::AddressOf(const Object* object) {
    if (!object) return {};
    const auto& addresses = C().addresses;
    if (const auto it = addresses.find(object); it != addresses.end()) return it->second;
    // A component stands for its game object. Only the result objects themselves are known: for a
    // child of a template the answer is empty.
    if (const auto* component = dynamic_cast<const Component*>(object)) {
        if (const auto it = addresses.find(component->gameObject()); it != addresses.end()) return it->second;
    }
    return {};
}

bool AssetCatalogue::ReadContentText(std::string_view address, std::string& text, std::string& error) {
    EnsureManifest();
    const ManifestEntry* info = C().manifest->Find(address);
    if (!info) {
        error = "the address is not in the asset manifest";
        return false;
    }
    // Reads the file anew on each call and creates no entry, so there is nothing to release;
    // scenes, which Load refuses, can be read this way.
    return ReadContent(*info, text, error);
}

bool AssetCatalogue::ContentFile(std::string_view address, std::filesystem::path& file, std::string& error) {
    EnsureManifest();
    const ManifestEntry* info = C().manifest->Find(address);
    if (!info) {
        error = "the address is not in the asset manifest";
        return false;
    }
    fs::path root;
    // Checks where the path leads, not whether a file is there, so the caller must still expect a
    // failed open.
    return RootOf(*info, root, error) && ContentPath(root, info->path, file, error);
}

// Counts entries that are still loading or have failed as well.
std::size_t AssetCatalogue::LoadedCount() { return C().entries.size(); }

void AssetCatalogue::ResolveAddressesInto(DocumentContext& context, std::vector<AssetHandle<Object>>& holds) {
    // Keeps a reference to `holds`, so the context must not be used after that vector is gone.
    context.resolveAddress = [&holds](std::string_view address) -> Object* {
        AssetHandle<Object> handle = LoadAssetNow<Object>(address);
        // Load has already logged the reason, an unknown address or a circle, so the reference
        // just becomes null.
        if (!handle.IsValid()) return nullptr;
        Object* result = handle.Result();
        if (!result) {
            // Gives the token back, so that a failed dependency does not linger in the map.
            Release(handle);
            return nullptr;
        }
        // One handle is kept for each reference, so an asset named twice is held twice and
        // released twice.
        holds.push_back(handle);
        return result;
    };
}

void AssetCatalogue::Shutdown() {
    CatalogueState& c = C();
    // Scene loading and queued steps end first, so that nothing starts a new load while the
    // entries are taken down.
    detail::ShutdownSceneLoading();
    detail::AsyncPump::Clear();
    ++c.generation;
    // Dropped without a release, since every entry is freed below anyway.
    c.sheetsForText.clear();
    SpriteSheetRegistry::SetResolver(nullptr);
    // Every entry goes, in address order: the handles an asset holds on the assets it refers to
    // are dropped first, so that no entry releases one that went before it.
    for (auto& [address, entry] : c.entries) entry->dependencies.clear();
    while (!c.entries.empty()) Free(c.entries.begin()->second);
    c.addresses.clear();
    // Goes after the entries, whose templates live under it and are destroyed one by one in Free.
    if (c.holder) Object::DestroyImmediate(c.holder.Get());
    c.holder = nullptr;
    c.manifest.reset();
    // Ends the wait of anyone still holding the operation; the next InitializeAsync starts with a
    // new state.
    if (c.init) c.init->Complete(AsyncStatus::Failed, "the asset system was shut down");
    c.init.reset();
    DataAsset::DestroyAllInstances();
}

}  // namespace engine
