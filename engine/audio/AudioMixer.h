#pragma once
// An audio mixer: a tree of groups under its master group, and float parameters exposed by name
// that drive a group's volume (decibels, -80 is silent) or its low-pass cut-off (hertz). The game
// sets and reads levels only through the exposed names.

#include "engine/audio/AudioMixerGroup.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioMixer {
public:
    enum class Target { Volume = 0, LowPassCutoff = 1 };

    explicit AudioMixer(std::string name = "Mixer");

    const std::string& Name() const { return name; }
    const std::shared_ptr<AudioMixerGroup>& Master() const { return groups.front(); }

    // A new group under `parent` (the master when none). None when the parent is not one of this
    // mixer's groups (logged).
    std::shared_ptr<AudioMixerGroup> AddGroup(std::string groupName, std::shared_ptr<AudioMixerGroup> parent = {});
    // The first group of that name (the master is "Master"), or none.
    std::shared_ptr<AudioMixerGroup> FindGroup(std::string_view groupName) const;
    const std::vector<std::shared_ptr<AudioMixerGroup>>& Groups() const { return groups; }

    // Exposes one setting of one of this mixer's groups under a name; false (logged) when the
    // group is not this mixer's or the name is taken. The value at exposure is its default.
    bool ExposeParameter(std::string parameter, const std::shared_ptr<AudioMixerGroup>& group, Target target);

    // False when no parameter has that name or the value is not finite. Values are clamped as the
    // group clamps them (volume -80..20 dB, cut-off 10..22000 Hz).
    bool SetFloat(std::string_view parameter, float value);
    bool GetFloat(std::string_view parameter, float& value) const;
    // Puts the parameter back to its default.
    bool ClearFloat(std::string_view parameter);
    std::vector<std::string> ExposedParameters() const;

private:
    struct Parameter {
        std::shared_ptr<AudioMixerGroup> group;
        Target target;
        float defaultValue;
    };
    bool Owns(const std::shared_ptr<AudioMixerGroup>& group) const;

    std::string name;
    std::vector<std::shared_ptr<AudioMixerGroup>> groups;  // the master first
    std::map<std::string, Parameter, std::less<>> parameters;
};

}  // namespace engine
