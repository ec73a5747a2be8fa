/*
 * Reads an authored sequence from JSON and works out how long it lasts. Unlike a controller it has
 * no compiled form: the fields that were read are used directly.
 */
#include "engine/animation/Sequence.h"
#include "engine/assets/TypeRegistry.h"

#include "engine/core/Debug.h"

#include <algorithm>

constexpr auto engine::SequenceClip::Fields() {
    using C = SequenceClip;
    return FieldList(Field("start", &C::start), Field("duration", &C::duration), Field("state", &C::state),
                     Field("layer", &C::layer));
}

constexpr auto engine::SequenceTrack::Fields() {
    using T = SequenceTrack;
    return FieldList(Field("name", &T::name), Field("clips", &T::clips));
}

constexpr auto engine::Sequence::Fields() {
    using S = Sequence;
    return FieldList(Field("duration", &S::duration), Field("tracks", &S::tracks));
}

namespace engine {

std::unique_ptr<Sequence> Sequence::FromJson(std::string_view text, JsonReadResult* result) {
    auto sequence = std::make_unique<Sequence>();
    JsonReadResult read = engine::FromJson(text, *sequence);
    if (result) *result = read;
    if (!read) {
        Debug::LogErrorFormat("Sequence could not be read: {0}", read.error);
        return nullptr;
    }
    return sequence;
}

// `end` starts at 0, so a sequence without clips lasts 0. A negative clip duration counts as 0:
// clips at 0.5 for 2 and at 3 for -1 end at 2.5 and 3, giving 3.
double Sequence::Duration() const {
    if (duration > 0) return duration;
    double end = 0;
    for (const auto& track : tracks)
        for (const auto& clip : track.clips) end = std::max(end, static_cast<double>(clip.start) + std::max(0.0f, clip.duration));
    return end;
}

}  // namespace engine

QV_TYPE_FIELDS(engine::Sequence)
