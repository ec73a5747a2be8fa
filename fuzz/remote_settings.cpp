// Remote settings: the text as the local remote-settings file (the publisher SDK's store, then
// the game's configuration from the store) and as the game's own settings text.
#include "FuzzSupport.h"

#include "core/remote/RemoteGameConfig.h"
#include "core/remote/RemoteSettingsLoader.h"
#include "engine/platform/RemoteSettingsStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Setup();
    const std::string_view text = fuzz::Text(data, size);
    engine::RemoteSettingsStore store;
    store.ApplyText(text, "fuzz");
    RemoteGameConfig fromStore;
    RemoteSettingsLoader::ApplyStore(fromStore, store);
    RemoteGameConfig config;
    RemoteSettingsLoader::ApplyText(config, text, "fuzz");
    return 0;
}
