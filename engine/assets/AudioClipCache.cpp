#include "engine/assets/AudioClipCache.h"

#include "engine/assets/OggVorbisDecoder.h"
#include "engine/core/Ref.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {

struct Entry {
    Ref<AudioClipData> data;  // reads null once the sound is freed; the clip may live on
    std::string address;
    std::weak_ptr<const AudioClip> clip;
    const AudioClip* raw;  // compared only while `clip` lives
};

std::vector<Entry>& Entries() {
    static auto* entries = new std::vector<Entry>();  // outlives every static object
    return *entries;
}

void Prune(std::vector<Entry>& entries) {
    entries.erase(std::remove_if(entries.begin(), entries.end(), [](const Entry& e) { return e.clip.expired(); }),
                  entries.end());
}

}  // namespace

std::shared_ptr<const AudioClip> AudioClipCache::ClipOf(const AudioClipData& data, std::string_view address) {
    auto& entries = Entries();
    Prune(entries);
    for (const Entry& e : entries)
        if (e.data.Get() == &data)
            if (auto clip = e.clip.lock()) return clip;
    // Named by the address, so that a damaged file is logged with it.
    std::string name = address.empty() ? data.name : std::string(address);
    std::shared_ptr<const AudioClip> clip = data.IsOggVorbis() ? OpenOggVorbis(data.Bytes(), std::move(name))
                                                               : AudioClip::FromWavMemory(data.Bytes(), std::move(name));
    if (clip) entries.push_back({Ref<AudioClipData>(const_cast<AudioClipData*>(&data)), std::string(address), clip, clip.get()});
    return clip;
}

std::string AudioClipCache::AddressOf(const AudioClip* clip) {
    if (!clip) return {};
    for (const Entry& e : Entries())
        if (e.raw == clip && !e.clip.expired()) return e.address;
    return {};
}

}  // namespace engine
