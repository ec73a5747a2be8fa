#include "presentation/audio/SoundData.h"

#include "engine/core/Random.h"

void SoundData::ResetClipList() { clipList.insert(clipList.end(), clips.begin(), clips.end()); }

SoundData::Clip SoundData::GetClip() {
    if (clipList.empty()) return nullptr;
    if (clipList.size() == 1) {
        lastClip = clipList.front();
        return lastClip;
    }
    const int index = engine::Random::Range(0, static_cast<int>(clipList.size()) - 1);
    clipToPlay = clipList[static_cast<std::size_t>(index)];
    clipList.erase(clipList.begin() + index);
    // The first pick after a reset has no earlier pick to put back.
    if (lastClip) clipList.push_back(lastClip);
    lastClip = clipToPlay;
    return clipToPlay;
}

#include "engine/assets/TypeRegistry.h"
QV_TYPE_FIELDS(SoundData)
QV_TYPE_FIELDS(SoundDataSet)
QV_TYPE_FIELDS(ResourceSound)
