#include "engine/animation/Sequence.h"
#include "engine/assets/TypeRegistry.h"

#include "engine/core/Debug.h"

#include <algorithm>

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

double Sequence::Duration() const {
    if (duration > 0) return duration;
    double end = 0;
    for (const auto& track : tracks)
        for (const auto& clip : track.clips) end = std::max(end, static_cast<double>(clip.start) + std::max(0.0f, clip.duration));
    return end;
}

}  // namespace engine

QV_TYPE_FIELDS(engine::Sequence)
