/*
 * Keeps a tree of groups under one Master group and a table of named parameters, each steering the
 * volume or low-pass cutoff of one group. The live values sit in the groups; the table holds only
 * the target and the default. A group therefore has to be added before a parameter can be exposed
 * on it.
 */
#include "engine/audio/AudioMixer.h"

#include "engine/core/Debug.h"

#include <algorithm>
#include <cmath>

namespace engine {

AudioMixer::AudioMixer(std::string n) : name(std::move(n)) {
    groups.push_back(std::make_shared<AudioMixerGroup>("Master", nullptr));
}

// Membership goes by pointer, not by name, so a group of the same name in another mixer does not
// count.
bool AudioMixer::Owns(const std::shared_ptr<AudioMixerGroup>& group) const {
    return group && std::find(groups.begin(), groups.end(), group) != groups.end();
}

// A null parent means the Master group. Names are not checked for duplicates, and FindGroup
// returns the one added first.
std::shared_ptr<AudioMixerGroup> AudioMixer::AddGroup(std::string groupName, std::shared_ptr<AudioMixerGroup> parent) {
    if (!parent) parent = Master();
    if (!Owns(parent)) {
        Debug::LogErrorFormat("Audio mixer {0}: the parent of group {1} belongs to another mixer", name, groupName);
        return nullptr;
    }
    groups.push_back(std::make_shared<AudioMixerGroup>(std::move(groupName), std::move(parent)));
    return groups.back();
}

std::shared_ptr<AudioMixerGroup> AudioMixer::FindGroup(std::string_view groupName) const {
    for (const auto& g : groups)
        if (g->Name() == groupName) return g;
    return nullptr;
}

bool AudioMixer::ExposeParameter(std::string parameter, const std::shared_ptr<AudioMixerGroup>& group, Target target) {
    if (!Owns(group)) {
        Debug::LogErrorFormat("Audio mixer {0}: parameter {1} names a group of another mixer", name, parameter);
        return false;
    }
    if (parameters.count(parameter)) {
        Debug::LogErrorFormat("Audio mixer {0}: parameter {1} is exposed already", name, parameter);
        return false;
    }
    // The group's value at this moment becomes the default. Exposed at volume 0.8 and later set to
    // 0.2, the parameter is handed 0.8 again by ClearFloat.
    const float value = target == Target::Volume ? group->Volume() : group->LowPassCutoff();
    parameters.emplace(std::move(parameter), Parameter{group, target, value});
    return true;
}

bool AudioMixer::SetFloat(std::string_view parameter, float value) {
    auto it = parameters.find(parameter);
    // An unknown name, NaN or infinity returns false without a log entry and leaves the group as
    // it was.
    if (it == parameters.end() || !std::isfinite(value)) return false;
    if (it->second.target == Target::Volume) it->second.group->SetVolume(value);
    else it->second.group->SetLowPassCutoff(value);
    return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& value) const {
    auto it = parameters.find(parameter);
    if (it == parameters.end()) return false;
    // Read from the group itself, so a change made there directly shows up too.
    value = it->second.target == Target::Volume ? it->second.group->Volume() : it->second.group->LowPassCutoff();
    return true;
}

bool AudioMixer::ClearFloat(std::string_view parameter) {
    auto it = parameters.find(parameter);
    return it != parameters.end() && SetFloat(parameter, it->second.defaultValue);
}

std::vector<std::string> AudioMixer::ExposedParameters() const {
    std::vector<std::string> names;
    for (const auto& [n, p] : parameters) names.push_back(n);
    return names;
}

}  // namespace engine
