#pragma once
// A sound held in memory as 32-bit float samples, interleaved when stereo. Clips are read from WAV
// data (PCM 8-bit unsigned, PCM 16-bit signed, or 32-bit float; mono or stereo) in a file or in
// memory, or made from samples. Clips are shared: sources and playing sounds hold them by
// shared pointer, so a clip lives as long as anything plays it.
//
// A deferred clip knows its channels, rate and length at once but decodes its samples when they
// are first asked for (Data, from any thread, once): a long piece of music costs nothing until it
// is heard. Its samples are always exactly as long as the clip (a decode that gives fewer ends in
// silence, more is cut).

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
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
    // A deferred clip of `frames` sample frames; `decode` gives the interleaved samples (it may log:
    // it runs on the thread that first asks for them). Checked as FromSamples, and `frames` above 0.
    static std::shared_ptr<AudioClip> Deferred(std::string name, int channels, int frequency, int frames,
                                               std::function<std::vector<float>()> decode);

    const std::string& Name() const { return name; }
    int Channels() const { return channels; }
    int Frequency() const { return frequency; }    // sample frames per second
    int Samples() const { return frames; }         // sample frames (one per channel set)
    float Length() const { return static_cast<float>(static_cast<double>(frames) / frequency); }  // seconds
    // The samples, decoded first when the clip is deferred and not decoded yet.
    std::span<const float> Data() const;
    // False while a deferred clip has not decoded its samples.
    bool Decoded() const;

private:
    AudioClip(std::string name, int channels, int frequency, std::vector<float> data);

    void DecodeNow() const;

    std::string name;
    int channels;
    int frequency;
    int frames;
    mutable std::vector<float> data;
    mutable std::function<std::vector<float>()> decode;  // empty once decoded (or never deferred)
    mutable std::once_flag decoding;
    mutable std::atomic<bool> decoded = true;
};

}  // namespace engine
