#pragma once
// An authored sequence (a "timeline"): named output tracks of clips that drive the animators the
// tracks are bound to. Loaded from a JSON document whose keys are the field names:
//
//   {"name": "Intro", "duration": 4,
//    "tracks": [{"name": "Player", "clips": [{"start": 0.5, "duration": 2, "state": "Wave"}]}]}
//
// The duration is `duration` when positive, else the end of the last clip.

#include "engine/animation/SequenceTrack.h"
#include "engine/io/JsonRecord.h"
#include "engine/io/RecordField.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct Sequence {
    std::string name;
    float duration = 0;
    std::vector<SequenceTrack> tracks;

    static constexpr auto Fields() {
        using S = Sequence;
        return FieldList(Field("name", &S::name), Field("duration", &S::duration), Field("tracks", &S::tracks));
    }

    // Null (logged, with the reason in `result` when given) for text that is not a JSON object.
    static std::shared_ptr<Sequence> FromJson(std::string_view text, JsonReadResult* result = nullptr);

    double Duration() const;
    int OutputTrackCount() const { return static_cast<int>(tracks.size()); }
    // Null out of range.
    const SequenceTrack* GetOutputTrack(int index) const {
        return index >= 0 && index < OutputTrackCount() ? &tracks[static_cast<std::size_t>(index)] : nullptr;
    }
};

}  // namespace engine
