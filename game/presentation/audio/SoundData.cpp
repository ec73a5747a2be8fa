/*
 * Draws the next clip of a sound without repeating the one just played, and binds the members of
 * the sound records to their names in documents. The draw works on clipList, a running copy of the
 * authored clips, so ResetClipList has to fill it before GetClip can answer anything but none.
 */
#include "presentation/audio/SoundData.h"

#include "engine/core/Random.h"

void SoundData::ResetClipList() { clipList.insert(clipList.end(), clips.begin(), clips.end()); }

SoundData::Clip SoundData::GetClip() {
    if (clipList.empty()) return nullptr;
    if (clipList.size() == 1) {
        lastClip = clipList.front();
        return lastClip;
    }
    // The upper bound is exclusive, so the last entry, where the previous pick was put back, stays
    // out of the draw: with four entries the index is 0, 1 or 2.
    const int index = engine::Random::Range(0, static_cast<int>(clipList.size()) - 1);
    clipToPlay = clipList[static_cast<std::size_t>(index)];
    clipList.erase(clipList.begin() + index);
    // The first pick after a reset has no earlier pick to put back.
    if (lastClip) clipList.push_back(lastClip);
    lastClip = clipToPlay;
    return clipToPlay;
}

#include "engine/assets/TypeRegistry.h"

constexpr auto AudioSourceData::Fields() {
    using engine::Field;
    using A = AudioSourceData;
    return engine::FieldList(Field("volume", &A::volume), Field("pitch", &A::pitch), Field("output", &A::output),
                             Field("isLocal", &A::isLocal), Field("minDistance", &A::minDistance),
                             Field("maxDistance", &A::maxDistance), Field("spread", &A::spread), Field("mode", &A::mode));
}

// Only the authored members are listed; the working state of the pick stays out of documents.
constexpr auto SoundData::Fields() {
    using engine::Field;
    return engine::FieldList(Field("clips", &SoundData::clips), Field("sourceData", &SoundData::sourceData));
}

constexpr auto SoundDataSet::Fields() {
    using engine::Field;
    using S = SoundDataSet;
    return engine::FieldList(Field("buildSound", &S::buildSound), Field("unlockSound", &S::unlockSound),
                             Field("actionSound", &S::actionSound), Field("deathSound", &S::deathSound),
                             Field("specialSound", &S::specialSound), Field("specialSoundAlt", &S::specialSoundAlt));
}

constexpr auto ResourceSound::Fields() {
    using engine::Field;
    using R = ResourceSound;
    return engine::FieldList(Field("breakSound", &R::breakSound), Field("lastBreakSound", &R::lastBreakSound),
                             Field("gibSound", &R::gibSound), Field("gibStackSound", &R::gibStackSound));
}
QV_TYPE_FIELDS(SoundData)
QV_TYPE_FIELDS(SoundDataSet)
QV_TYPE_FIELDS(ResourceSound)
