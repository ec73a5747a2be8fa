#pragma once
// An authored sequence (a "timeline"): named output tracks of clips that drive the animators the
// tracks are bound to. Loaded from a JSON document whose keys are the field names:
//
//   {"duration": 4,
//    "tracks": [{"name": "Player", "clips": [{"start": 0.5, "duration": 2, "state": "Wave"}]}]}
//
// The duration is `duration` when positive, else the end of the last clip. A sequence is a data
// asset: content keeps it as a data document of type "Sequence" with these keys as its "fields",
// loaded by address; a SequencePlayer's "playableAsset" field refers to it by
// {"address": "..."}. Players refer to it by a weak handle.

#include "engine/animation/SequenceTrack.h"
#include "engine/assets/DataAsset.h"
#include "engine/io/JsonRecord.h"
#include "engine/io/RecordField.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Sequence : public DataAsset {
public:
    float duration = 0;
    std::vector<SequenceTrack> tracks;

    static constexpr auto Fields();  // listed in Sequence.cpp
    using FieldsInSource = void;

    Sequence() = default;

    // Null (logged, with the reason in `result` when given) for text that is not a JSON object.
    static std::unique_ptr<Sequence> FromJson(std::string_view text, JsonReadResult* result = nullptr);

    double Duration() const;
    int OutputTrackCount() const { return static_cast<int>(tracks.size()); }
    // Null out of range.
    const SequenceTrack* GetOutputTrack(int index) const {
        return index >= 0 && index < OutputTrackCount() ? &tracks[static_cast<std::size_t>(index)] : nullptr;
    }
};

}  // namespace engine
