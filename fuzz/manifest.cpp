// The asset manifest: parsed, then every entry looked up.
#include "FuzzSupport.h"

#include "engine/assets/AssetManifest.h"

// The parsed manifest is moved into an empty one, so the lookups run on merged entries and each
// address is one that the manifest itself lists.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Setup();
    engine::AssetManifest manifest = engine::AssetManifest::Parse(fuzz::Text(data, size), "fuzz");
    engine::AssetManifest merged;
    merged.MergePart(std::move(manifest), "part", "fuzz");
    for (const auto& [address, entry] : merged.Entries()) (void)merged.Find(address);
    return 0;
}
