#pragma once
// Assets by address. The addresses are those of the content folder's manifest (AssetManifest.h);
// nothing else is ever loaded, so an address from remote data can name only what is listed.
//
//     engine::AssetCatalogue::SetContentRoot(contentFolder);
//     auto init = engine::AssetCatalogue::InitializeAsync();         // reads the manifest next frame
//     auto handle = engine::AssetCatalogue::LoadAssetAsync<engine::GameObject>("CrateLevel");
//     handle.OnCompleted([](engine::GameObject* level) { ... });     // or `co_await handle;`
//     ...
//     engine::AssetCatalogue::Release(handle);
//
// Loads complete in a later frame (at its start, see AsyncOperation.h): the file is read, and
// documents parsed, pictures decoded (textures, sprites, sprite sheets) and models read, on the
// load worker (LoadWorker.h); the asset is made on the main thread. Loads of one address
// share one asset: the first load reads it, later ones get their own handle on the same asset
// (completing with it). The asset is freed when the last handle is released: a prefab's template
// objects are destroyed, a data asset or media asset deleted; references to it read null.
//
// What a load gives, by the manifest's type:
//   prefab   the template: a root GameObject kept inactive in the hierarchy (it never runs);
//            Instantiate it. A handle of a component type gives the root's component.
//   data     the DataAsset of the document's type.
//   texture  Texture2D;  sprite  Sprite (owning its texture; both engine/render/);  audio  AudioClipData (the WAV
//            or OGG Vorbis bytes);  font  FontData (the file's bytes).
//   model    a .glb (ModelAsset.h): like a prefab, the template root of its node hierarchy, with
//            meshes, materials, textures and clips that live as long as the asset.
//   spritesheet  SpriteSheet (engine/ui/) named by the address, holding the image as its sprite 0;
//            while it is loaded, rich text finds it by that name (<sprite="WoodOverlay" index=0>);
//            a sprite tag naming a sheet of the manifest that nobody loaded loads it (kept until
//            Shutdown).
//   scene    not loadable as an asset: scenes load through SceneLoader.
// Documents that refer to other addresses load those first, at once, as part of their own load,
// and hold them until they are freed themselves; a circular chain of documents is logged and the
// reference that closes it stays null.
//
// Before initialisation has finished, any look-up or load reads the manifest at once. Failures
// (an unknown address, a missing or unreadable file, a malformed document) are logged; the
// handle completes as failed with the reason in Error().

#include "engine/assets/AssetHandle.h"
#include "engine/assets/AssetManifest.h"
#include "engine/assets/AsyncOperation.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class DocumentContext;

class AssetCatalogue {
public:
    // The content folder (default: "content" in the working directory). Setting it forgets the
    // manifest read so far, so that the next use reads the new one.
    static void SetContentRoot(std::filesystem::path root);
    // Several content folders: the hand-written one first, then those the content tools write
    // (the build's generated content). Each has its own manifest; an address listed in an earlier
    // folder keeps that entry (logged). A file is read only from inside its entry's own folder.
    static void SetContentRoots(std::vector<std::filesystem::path> roots);
    // The first content folder.
    static const std::filesystem::path& ContentRoot();
    static const std::vector<std::filesystem::path>& ContentRoots();

    // Starts reading the manifest; it completes next frame. Repeated calls give the same operation.
    static AsyncOperation InitializeAsync();
    static bool Initialized();

    // Whether the address is in the manifest (never touches any other file).
    static bool Exists(std::string_view address);
    static std::optional<AssetKind> KindOf(std::string_view address);

    template <class T = Object>
    static AssetHandle<T> LoadAssetAsync(std::string_view address) {
        return Load(address, false).template As<T>();
    }
    // Loads at once (the handle is done when this returns), sharing the load like the async form.
    template <class T = Object>
    static AssetHandle<T> LoadAssetNow(std::string_view address) {
        return Load(address, true).template As<T>();
    }

    // Releases one load; false (and a warning) for a handle that is not valid.
    template <class T>
    static bool Release(const AssetHandle<T>& handle) {
        return ReleaseToken(handle.entry, handle.token);
    }

    // The address of a loaded asset (or of a prefab template's root, or a component on that
    // root); empty for anything else.
    static std::string AddressOf(const Object* object);

    // Addresses with an asset loaded or loading.
    static std::size_t LoadedCount();

    // Frees every asset, forgets the manifest and drops the operations in flight; run-time data
    // assets are freed as well. For application shutdown and tests (after Application::Shutdown).
    static void Shutdown();

    // The file of a manifest entry as it is (scene documents are read through this); false with
    // the reason when the address is unknown or the file cannot be read.
    static bool ReadContentText(std::string_view address, std::string& text, std::string& error);
    // The path of a manifest entry's file (for reading it elsewhere, as the load worker does);
    // false with the reason when the address is unknown or the file lies outside the content folder.
    static bool ContentFile(std::string_view address, std::filesystem::path& file, std::string& error);

    // A context's address resolver that loads addresses at once and keeps their handles in
    // `holds` (documents loading their references).
    static void ResolveAddressesInto(DocumentContext& context, std::vector<AssetHandle<Object>>& holds);

private:
    static AssetHandle<Object> Load(std::string_view address, bool now);
    static bool ReleaseToken(const std::shared_ptr<detail::AssetEntry>& entry, std::uint64_t token);
};

}  // namespace engine
