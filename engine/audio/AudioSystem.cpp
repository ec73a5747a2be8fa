/*
 * Keeps emitters, each with a main sound and one-shots, and mixes them into interleaved stereo. A
 * sound has two positions: `played` follows real time and decides when it ends, while `cursor`
 * follows mixed frames and decides which samples are read. Update refreshes the settings, copies
 * the listener's state, mixes for a pushed device and then drops finished sounds; a pulling device
 * mixes from its own thread with the last copied listener. RenderFor routes sounds to the output
 * or to group buses and folds the buses towards their root. One lock covers this state, and nested
 * calls take it again, so it must be re-entrant.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Bounds the buffer of one update: 1048576 frames are about 22 seconds at 48000 Hz.
constexpr int MAX_FRAMES_PER_UPDATE = 1 << 20;
constexpr float MAX_PITCH = 3.0f;
constexpr double PI = 3.14159265358979323846;

AudioSystem*& Current() {
    static AudioSystem* current = nullptr;
    return current;
}

std::vector<AudioSystem*>& Live() {
    static std::vector<AudioSystem*> live;
    return live;
}

// Starts at 1 because 0 means no system. Serials are not reused, so an old one can't match a new
// system that happens to sit at the same address.
std::uint64_t NextSerial() {
    static std::uint64_t next = 1;
    return next++;
}

// One bus per mixer group that anything is routed through, with its place in the tree.
struct Bus {
    // Not owned: during a mix the emitter's output and the groups' parent pointers keep it alive.
    AudioMixerGroup* group;
    int parent;  // index of the parent bus, -1 for a group without parent
    int depth;
    std::vector<float> samples;
};

}  // namespace

AudioSystem::AudioSystem(std::unique_ptr<AudioOutputDevice> d)
    : device(std::move(d)), serial(NextSerial()) {
    if (!device) device = std::make_unique<NullAudioDevice>();
    Current() = this;
    Live().push_back(this);
    // Each live system has its own hook, but only the current one updates. One that becomes
    // current again resumes without further setup.
    frameHook = Application::Join(FrameStage::Audio, StagePlace::AudioOutput, [this] {
        if (Current() == this) Update();
    });
    // Comes last, because the device's thread may begin mixing as soon as the renderer is
    // installed.
    if (device->Pulls()) device->SetRenderer([this](std::span<float> out) { RenderFromDevice(out); });
}

AudioSystem::~AudioSystem() {
    // Called without the lock: it returns only once the previous renderer has finished, and that
    // renderer needs the lock to finish.
    if (device->Pulls()) device->SetRenderer({});  // the device's thread no longer mixes from here
    std::erase(Live(), this);
    // The newest of the systems still alive takes over.
    if (Current() == this) Current() = Live().empty() ? nullptr : Live().back();
}

AudioSystem* AudioSystem::Find(std::uint64_t wanted) {
    if (wanted == 0) return nullptr;
    for (AudioSystem* s : Live())
        if (s->serial == wanted) return s;
    return nullptr;
}

AudioSystem* AudioSystem::I() { return Current(); }

double AudioSystem::Now() { return static_cast<double>(Time::RealtimeSinceStartup()); }

// Clip seconds per real second: pitch -2 gives 2, pitch 5 gives 3, NaN or infinity gives 0. At 0 a
// sound stands still, so it neither ends nor is mixed.
float AudioSystem::Rate(const AudioEmitterState& state) {
    return std::isfinite(state.pitch) ? std::min(std::fabs(state.pitch), MAX_PITCH) : 0.0f;
}

AudioSystem::EmitterId AudioSystem::CreateEmitter(Refresh refresh) {
    const auto lock = Lock();
    EmitterId id = nextId++;
    emitters[id].refresh = std::move(refresh);
    return id;
}



void AudioSystem::DestroyEmitter(EmitterId id) {
    const auto lock = Lock();
    emitters.erase(id);
}

// The lock taken here ends on return, so a caller using the pointer holds Lock() itself; the
// pointer lasts only as long as the emitter.
AudioEmitterState* AudioSystem::State(EmitterId id) {
    const auto lock = Lock();
    auto it = emitters.find(id);
    return it == emitters.end() ? nullptr : &it->second.state;
}

void AudioSystem::Play(EmitterId id, std::shared_ptr<const AudioClip> clip) {
    // Done before locking, so a slow decode doesn't keep the device's thread waiting for the lock.
    ReadyToMix(clip.get());
    const auto lock = Lock();
    auto it = emitters.find(id);
    if (it == emitters.end()) return;
    Emitter& e = it->second;
    const double now = Now();
    // Brings the one-shots up to now while the old paused flag still holds. Clearing the flag
    // first would count the paused time as played.
    Advance(e, now);
    e.paused = false;
    e.main.reset();
    // A null or empty clip just leaves the main sound stopped. Refusing empty clips also keeps the
    // length above 0 for the fmod calls elsewhere.
    if (!clip || clip->Samples() == 0) return;
    Sound sound;
    sound.clip = std::move(clip);
    sound.advancedAt = now;
    e.main = std::move(sound);
}

void AudioSystem::PlayOneShot(EmitterId id, std::shared_ptr<const AudioClip> clip, float volumeScale) {
    ReadyToMix(clip.get());
    const auto lock = Lock();
    auto it = emitters.find(id);
    if (it == emitters.end() || !clip || clip->Samples() == 0) return;
    Sound sound;
    sound.clip = std::move(clip);
    // A scale above 1 is allowed; a negative or non-finite one makes the sound silent.
    sound.volumeScale = std::isfinite(volumeScale) ? std::max(volumeScale, 0.0f) : 0.0f;
    sound.advancedAt = Now();
    it->second.oneShots.push_back(std::move(sound));
}

void AudioSystem::ReadyToMix(const AudioClip* clip) const {
    // A device that mixes on its own thread must never wait there for a decode: a deferred clip
    // is decoded here, on the caller's thread, before it starts. Otherwise it decodes when first
    // mixed (never when nothing is mixed).
    if (clip && device->Pulls()) (void)clip->Data();
}

void AudioSystem::Stop(EmitterId id) {
    const auto lock = Lock();
    auto it = emitters.find(id);
    if (it == emitters.end()) return;
    it->second.main.reset();
    it->second.oneShots.clear();
    it->second.paused = false;
}

void AudioSystem::Pause(EmitterId id) {
    const auto lock = Lock();
    auto it = emitters.find(id);
    if (it == emitters.end() || it->second.paused) return;
    // Must precede the flag, since Advance adds no time to a paused emitter.
    Advance(it->second, Now());
    it->second.paused = true;
}

void AudioSystem::UnPause(EmitterId id) {
    const auto lock = Lock();
    auto it = emitters.find(id);
    if (it == emitters.end() || !it->second.paused) return;
    it->second.paused = false;
    const double now = Now();
    // Restarts the clocks, so the time spent paused isn't counted as played.
    if (it->second.main) it->second.main->advancedAt = now;
    for (auto& s : it->second.oneShots) s.advancedAt = now;
}

// Compares clip seconds with the clip's length: 96000 samples at 48000 Hz last 2 seconds, so at
// pitch 2 the sound ends after 1 real second. Time since the last Advance is added without storing
// it. One-shots ignore the loop setting.
bool AudioSystem::Sounding(const Sound& sound, const Emitter& e, bool isMain, double now) {
    if (isMain && e.state.loop) return true;
    const double elapsed = e.paused ? 0.0 : std::max(now - sound.advancedAt, 0.0) * Rate(e.state);
    return sound.played + elapsed < static_cast<double>(sound.clip->Samples()) / sound.clip->Frequency();
}

bool AudioSystem::IsPlaying(EmitterId id) const {
    const auto lock = Lock();
    auto it = emitters.find(id);
    if (it == emitters.end() || it->second.paused) return false;
    const double now = Now();
    const Emitter& e = it->second;
    if (e.main && Sounding(*e.main, e, true, now)) return true;
    return std::any_of(e.oneShots.begin(), e.oneShots.end(),
                       [&](const Sound& s) { return Sounding(s, e, false, now); });
}

bool AudioSystem::IsPaused(EmitterId id) const {
    const auto lock = Lock();
    auto it = emitters.find(id);
    return it != emitters.end() && it->second.paused;
}

double AudioSystem::MainTime(EmitterId id) const {
    const auto lock = Lock();
    auto it = emitters.find(id);
    if (it == emitters.end() || !it->second.main) return 0;
    const Emitter& e = it->second;
    const Sound& s = *e.main;
    const double length = static_cast<double>(s.clip->Samples()) / s.clip->Frequency();
    double played = s.played + (e.paused ? 0.0 : std::max(Now() - s.advancedAt, 0.0) * Rate(e.state));
    // With a 2 second looping clip, 5 seconds played reads as 1. Without looping the time stops at
    // the clip's length.
    if (e.state.loop) played = std::fmod(played, length);
    return std::min(played, length);
}

int AudioSystem::SoundCount() const {
    const auto lock = Lock();
    int count = 0;
    for (const auto& [id, e] : emitters) count += (e.main ? 1 : 0) + static_cast<int>(e.oneShots.size());
    return count;
}

std::vector<std::shared_ptr<const AudioClip>> AudioSystem::PlayingClips(EmitterId id) const {
    const auto lock = Lock();
    std::vector<std::shared_ptr<const AudioClip>> clips;
    auto it = emitters.find(id);
    if (it == emitters.end()) return clips;
    const Emitter& e = it->second;
    const double now = Now();
    // Paused is not checked here, so a paused emitter still lists its clips although IsPlaying is
    // false for it.
    if (e.main && Sounding(*e.main, e, true, now)) clips.push_back(e.main->clip);
    for (const Sound& s : e.oneShots)
        if (Sounding(s, e, false, now)) clips.push_back(s.clip);
    return clips;
}

// Moves the stored time up to `now`, counting the whole interval at the present rate: 0.5 seconds
// at pitch 2 adds 1. A second call with the same `now` adds nothing.
void AudioSystem::Advance(Emitter& e, double now) {
    const float rate = Rate(e.state);
    auto step = [&](Sound& s) {
        if (!e.paused) s.played += std::max(now - s.advancedAt, 0.0) * rate;
        s.advancedAt = now;
    };
    if (e.main) {
        step(*e.main);
        const double length = static_cast<double>(e.main->clip->Samples()) / e.main->clip->Frequency();
        // Wrapping keeps the time within one pass, so when looping is switched off the sound plays
        // to the end of its pass instead of ending at once.
        if (e.state.loop) e.main->played = std::fmod(e.main->played, length);
    }
    for (auto& s : e.oneShots) step(s);
}

void AudioSystem::AddListener(const IAudioListener* listener) {
    const auto lock = Lock();
    // Adding order matters, as the first enabled listener is the one used. A repeated add is
    // ignored.
    if (listener && std::find(listeners.begin(), listeners.end(), listener) == listeners.end())
        listeners.push_back(listener);
}

void AudioSystem::RemoveListener(const IAudioListener* listener) {
    const auto lock = Lock();
    std::erase(listeners, listener);
}

const IAudioListener* AudioSystem::ActiveListener() const {
    const auto lock = Lock();
    for (const IAudioListener* l : listeners)
        if (l->ListenerEnabled()) return l;
    return nullptr;
}

void AudioSystem::Update() {
    const auto lock = Lock();
    const double now = Now();
    // Settings are copied here under the lock, so the device's thread reads the copies and not the
    // scene objects. A callback must not destroy emitters while this loop runs.
    for (auto& [id, e] : emitters)
        if (e.refresh) e.refresh(e.state);

    int enabled = 0;
    for (const IAudioListener* l : listeners) enabled += l->ListenerEnabled() ? 1 : 0;
    // Warns when the count changes, not on every frame.
    if (enabled > 1 && enabled != lastEnabledListeners)
        Debug::LogWarningFormat("There are {0} audio listeners enabled; the first one added is used", enabled);
    lastEnabledListeners = enabled;

    // A copy, so the device's thread needn't call into a listener object.
    frameListener.reset();
    if (const IAudioListener* l = ActiveListener()) frameListener = l->ListenerState();
    if (!device->Pulls()) {
        const int frames = std::clamp(device->FramesWanted(now), 0, MAX_FRAMES_PER_UPDATE);
        if (frames > 0) {
            scratch.assign(static_cast<std::size_t>(frames) * AudioOutputDevice::CHANNELS, 0.0f);
            RenderFor(scratch, frameListener ? &*frameListener : nullptr);
            device->Submit(scratch);
        }
    }

    // Runs after the mix, so a clip shorter than a frame can still be heard from a pushed device.
    // Ending goes by time, not by the cursor, so sounds finish even when no frames are mixed.
    for (auto& entry : emitters) {
        Emitter& e = entry.second;
        Advance(e, now);
        if (e.main && !Sounding(*e.main, e, true, now)) e.main.reset();
        std::erase_if(e.oneShots, [&](const Sound& s) { return !Sounding(s, e, false, now); });
    }
}

// Adds one sound to `out`, resampling by linear interpolation and sliding the channel gains from
// the previous block's values to the new ones.
void AudioSystem::MixSound(Sound& sound, const Emitter& e, bool loop, const AudioListenerState* listener,
                           std::span<float> out) {
    const AudioClip& clip = *sound.clip;
    const int frames = static_cast<int>(out.size() / AudioOutputDevice::CHANNELS);
    // Clip samples per output frame: a 44100 Hz clip at pitch 1 on a 48000 Hz device steps by
    // 0.91875.
    const double step = static_cast<double>(Rate(e.state)) * clip.Frequency() / device->SampleRate();
    const int length = clip.Samples();
    if (step <= 0 || frames == 0) return;
    if (!loop && sound.cursor >= length) return;

    // Gains of the two output channels.
    float target[2] = {0, 0};
    // Without a listener the targets stay 0, so a running sound fades out over this block and is
    // then only tracked.
    if (listener) {
        const AudioEmitterState& s = e.state;
        float gain = std::clamp(std::isfinite(s.volume) ? s.volume : 0.0f, 0.0f, 1.0f) * sound.volumeScale;
        const float blend = std::clamp(std::isfinite(s.spatialBlend) ? s.spatialBlend : 0.0f, 0.0f, 1.0f);
        float pan = 0;
        if (blend > 0) {
            const Vector3 toSound = s.position - listener->position;
            const float distance = toSound.Magnitude();
            // Blends between flat and full rolloff: a rolloff of 0.25 at blend 0.5 gives a factor
            // of 0.625.
            gain *= 1 + (s.Rolloff(distance) - 1) * blend;
            const Vector3 right = listener->right.Normalized();
            // Spread narrows the panning: 0 keeps it whole, 90 halves it and 180, also used for
            // non-finite values, removes it.
            const float spread = std::isfinite(s.spread) ? std::clamp(s.spread, 0.0f, 180.0f) : 180.0f;
            if (distance > 1e-5f && right.SqrMagnitude() > 0)
                pan = blend * (1 - spread / 180) * std::clamp(Vector3::Dot(toSound / distance, right), -1.0f, 1.0f);
        }
        if (!std::isfinite(gain)) gain = 0;
        // Panning only lowers the far side: pan 0.5 gives the left channel half the gain and
        // leaves the right one whole.
        target[0] = gain * std::min(1.0f, 1 - pan);
        target[1] = gain * std::min(1.0f, 1 + pan);
    }
    // A new sound starts at its target gains, so its attack isn't faded. Later blocks start where
    // the last one ended, which avoids clicks when the volume or position jumps.
    const float start[2] = {sound.gainsSet ? sound.gains[0] : target[0], sound.gainsSet ? sound.gains[1] : target[1]};
    sound.gains[0] = target[0];
    sound.gains[1] = target[1];
    sound.gainsSet = true;
    // The start gains count too; otherwise a sound that has just gone silent would be cut off
    // instead of faded.
    const bool audible = start[0] > 0 || start[1] > 0 || target[0] > 0 || target[1] > 0;

    // Returning before Data() also spares a silent clip the decode that call may need.
    if (!audible) {  // only the position moves
        sound.cursor += step * frames;
        if (loop) sound.cursor = std::fmod(sound.cursor, static_cast<double>(length));
        return;
    }
    const std::span<const float> data = clip.Data();
    const int channels = clip.Channels();
    for (int i = 0; i < frames; ++i) {
        if (sound.cursor >= length) {
            if (!loop) break;
            sound.cursor = std::fmod(sound.cursor, static_cast<double>(length));
        }
        const int index = static_cast<int>(sound.cursor);
        const float frac = static_cast<float>(sound.cursor - index);
        // The last sample blends into the first when looping and into silence when not.
        const int next = index + 1 < length ? index + 1 : (loop ? 0 : -1);
        const float t = static_cast<float>(i + 1) / static_cast<float>(frames);  // the new gains by the last frame
        for (int c = 0; c < AudioOutputDevice::CHANNELS; ++c) {
            // Stereo clips keep their sides; any other channel count plays its first channel on
            // both.
            const int src = channels == 2 ? c : 0;
            const float a = data[static_cast<std::size_t>(index) * channels + src];
            const float b = next >= 0 ? data[static_cast<std::size_t>(next) * channels + src] : 0.0f;
            const float g = start[c] + (target[c] - start[c]) * t;
            out[static_cast<std::size_t>(i) * 2 + c] += (a + (b - a) * frac) * g;
        }
        sound.cursor += step;
    }
}

// Asks the listener directly, whereas RenderFromDevice uses the copy made by Update.
void AudioSystem::Render(std::span<float> out) {
    const auto lock = Lock();
    std::optional<AudioListenerState> listenerState;
    if (const IAudioListener* l = ActiveListener()) listenerState = l->ListenerState();
    RenderFor(out, listenerState ? &*listenerState : nullptr);
}

void AudioSystem::RenderFromDevice(std::span<float> out) {
    const auto lock = Lock();
    RenderFor(out, frameListener ? &*frameListener : nullptr);
}

void AudioSystem::RenderFor(std::span<float> out, const AudioListenerState* listener) {
    std::fill(out.begin(), out.end(), 0.0f);
    // Rounds down to whole frames: of 7 samples 6 are mixed and the last stays 0.
    const std::size_t size = out.size() / AudioOutputDevice::CHANNELS * AudioOutputDevice::CHANNELS;
    out = out.first(size);
    if (size == 0) return;

    std::vector<Bus> buses;
    // The chain is walked from the root down, so a parent has its index before its child needs it.
    // Links are indices because push_back may move the buses.
    auto busOf = [&](AudioMixerGroup* group) {
        // Makes buses for the group and every ancestor; returns the group's index.
        std::vector<AudioMixerGroup*> chain;
        for (AudioMixerGroup* g = group; g; g = g->Parent().get()) chain.push_back(g);
        int parent = -1;
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            auto found = std::find_if(buses.begin(), buses.end(), [&](const Bus& b) { return b.group == *it; });
            if (found == buses.end()) {
                const int depth = parent < 0 ? 0 : buses[parent].depth + 1;
                buses.push_back(Bus{*it, parent, depth, std::vector<float>(size, 0.0f)});
                parent = static_cast<int>(buses.size()) - 1;
            } else {
                parent = static_cast<int>(found - buses.begin());
            }
        }
        return parent;
    };

    for (auto& [id, e] : emitters) {
        // Skipping a paused emitter also holds its cursors, so it resumes at the same sample.
        if (e.paused) continue;
        std::span<float> target = out;
        if (e.state.output) {
            const int bus = busOf(e.state.output.get());
            // Used up before the next busOf call can add buses.
            target = buses[bus].samples;
        }
        if (e.main) MixSound(*e.main, e, e.state.loop, listener, target);
        for (auto& s : e.oneShots) MixSound(s, e, false, listener, target);
    }

    // Deepest groups first: filter, volume, then on to the parent (or the output).
    std::vector<int> order(buses.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    // A bus must have received all its children before it is filtered and passed on. With depths
    // 0, 1 and 2 the order is 2, 1, 0.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return buses[a].depth > buses[b].depth; });
    const float rate = static_cast<float>(device->SampleRate());
    for (int index : order) {
        Bus& bus = buses[index];
        AudioMixerGroup& g = *bus.group;
        if (g.LowPassCutoff() < AudioMixerGroup::LOW_PASS_OFF_HZ) {
            // One-pole filter: the share of the way to the new sample that the output moves. 1000
            // Hz at 48000 Hz gives about 0.123; a lower cut-off gives less and so a duller sound.
            const float a = 1.0f - static_cast<float>(std::exp(-2.0 * PI * g.LowPassCutoff() / rate));
            for (std::size_t i = 0; i < size; ++i) {
                // Left and right samples alternate, so each channel has its own memory. It lives
                // in the group, which lets the filter run on from block to block without a jump.
                float& memory = g.lowPassMemory[i % 2];
                memory += a * (bus.samples[i] - memory);
                bus.samples[i] = memory;
            }
            for (float& memory : g.lowPassMemory)
                if (std::fabs(memory) < 1e-20f) memory = 0;  // no denormals in the filter's tail
        }
        const float gain = g.Gain();
        std::span<float> into = bus.parent >= 0 ? std::span<float>(buses[bus.parent].samples) : out;
        for (std::size_t i = 0; i < size; ++i) into[i] += bus.samples[i] * gain;
    }
    // Summed sounds can pass full scale, so 0.8 + 0.7 is cut to 1; a non-finite sample becomes
    // silence.
    for (float& v : out) v = std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
}

}  // namespace engine
