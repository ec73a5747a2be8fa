#pragma once
// A sound held in memory as 32-bit float samples, interleaved when stereo. Clips are read from WAV
// data (PCM 8-bit unsigned, PCM 16-bit signed, or 32-bit float; mono or stereo) in a file or in
// memory, or made from samples. Clips are shared: sources and playing sounds hold them by
// shared pointer, so a clip lives as long as anything plays it.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    // None, with a logged error naming the file, when the data is not a WAV of a supported kind.
    static std::shared_ptr<AudioClip> LoadWav(const std::string& path);
    static std::shared_ptr<AudioClip> FromWavMemory(std::span<const std::uint8_t> bytes, std::string name);
    // `channels` 1 or 2 and `frequency` above 0, else none (logged); a trailing partial frame is dropped.
    static std::shared_ptr<AudioClip> FromSamples(std::string name, int channels, int frequency,
                                                  std::vector<float> interleaved);

    const std::string& Name() const { return name; }
    int Channels() const { return channels; }
    int Frequency() const { return frequency; }    // sample frames per second
    int Samples() const { return frames; }         // sample frames (one per channel set)
    float Length() const { return static_cast<float>(static_cast<double>(frames) / frequency); }  // seconds
    std::span<const float> Data() const { return data; }

private:
    AudioClip(std::string name, int channels, int frequency, std::vector<float> data);

    std::string name;
    int channels;
    int frequency;
    int frames;
    std::vector<float> data;
};

}  // namespace engine
