/*
 * Ties a scene component to an emitter in the current audio system. The source keeps the emitter's
 * id and the serial of the system that made it rather than a pointer, so a destroyed system shows
 * up as a failed lookup. The play calls make the emitter on first need, copy the settings in and
 * start the sound; after that the system fetches the settings through a callback. Stopping,
 * pausing and the queries don't make an emitter and simply find nothing without one.
 */
#include "engine/audio/AudioSource.h"
#include "engine/assets/TypeRegistry.h"

#include "engine/core/Debug.h"
#include "engine/core/Transform.h"

constexpr auto engine::AudioSource::Fields() {
    return FieldList(Field("clip", &AudioSource::clip), Field("volume", &AudioSource::volume),
                     Field("pitch", &AudioSource::pitch), Field("loop", &AudioSource::loop),
                     Field("spatialBlend", &AudioSource::spatialBlend), Field("rolloffMode", &AudioSource::rolloffMode),
                     Field("minDistance", &AudioSource::minDistance), Field("maxDistance", &AudioSource::maxDistance),
                     Field("customRolloffCurve", &AudioSource::customRolloffCurve), Field("spread", &AudioSource::spread),
                     Field("dopplerLevel", &AudioSource::dopplerLevel));
}

namespace engine {

AudioSource::~AudioSource() { Release(); }

AudioSystem* AudioSource::System() const { return AudioSystem::Find(systemSerial); }

AudioSystem::EmitterId AudioSource::Emitter() {
    AudioSystem* system = AudioSystem::I();
    if (system && System() == system) return emitter;
    Release();  // sounds of a system that is no longer the current one end
    if (!system) {
        static bool told = false;
        if (!told) Debug::LogWarning("Audio: no audio system; sounds are not played");
        told = true;
        return 0;
    }
    systemSerial = system->Serial();
    // The callback captures this object, so the emitter has to go before the source does;
    // OnDestroy and the destructor both release it.
    emitter = system->CreateEmitter([this](AudioEmitterState& state) { Write(state); });
    return emitter;
}

void AudioSource::Write(AudioEmitterState& s) const {
    s.volume = volume;
    s.pitch = pitch;
    s.loop = loop;
    s.output = outputAudioMixerGroup;
    s.spatialBlend = spatialBlend;
    s.rolloffMode = rolloffMode;
    s.minDistance = minDistance;
    s.maxDistance = maxDistance;
    // Other modes skip copying the curve on every refresh; the state then keeps whatever curve it
    // had.
    if (rolloffMode == AudioRolloffMode::Custom) s.customRolloffCurve = customRolloffCurve;
    s.spread = spread;
    s.dopplerLevel = dopplerLevel;
    s.position = transform()->Position();
}

void AudioSource::Release() {
    // Clearing the serial makes System() return null, so a second call, such as the destructor's
    // after OnDestroy, does nothing.
    if (AudioSystem* system = System()) system->DestroyEmitter(emitter);
    emitter = 0;
    systemSerial = 0;
}

void AudioSource::Play() {
    if (!IsActiveAndEnabled()) {
        Debug::LogWarning("Can not play a disabled audio source", this);
        return;
    }
    const auto id = Emitter();
    if (!id) return;
    // Held from the write to the start, so a device thread can't mix between the two. The write is
    // needed because a new emitter has no settings yet and an old one has those of the last
    // refresh.
    const auto lock = System()->Lock();
    Write(*System()->State(id));
    System()->Play(id, clip);
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale) {
    if (!oneShot) {
        Debug::LogError("PlayOneShot was called with a null AudioClip.", this);
        return;
    }
    if (!IsActiveAndEnabled()) {
        Debug::LogWarning("Can not play a disabled audio source", this);
        return;
    }
    const auto id = Emitter();
    if (!id) return;
    // Same order as in Play, but sounds already running on the emitter go on.
    const auto lock = System()->Lock();
    Write(*System()->State(id));
    System()->PlayOneShot(id, std::move(oneShot), volumeScale);
}

void AudioSource::Stop() {
    if (AudioSystem* system = System()) system->Stop(emitter);
}

void AudioSource::Pause() {
    if (AudioSystem* system = System()) system->Pause(emitter);
}

void AudioSource::UnPause() {
    if (AudioSystem* system = System()) system->UnPause(emitter);
}

bool AudioSource::IsPlaying() const {
    AudioSystem* system = System();
    return system && system->IsPlaying(emitter);
}

std::vector<std::shared_ptr<const AudioClip>> AudioSource::PlayingClips() const {
    AudioSystem* system = System();
    return system ? system->PlayingClips(emitter) : std::vector<std::shared_ptr<const AudioClip>>{};
}

bool AudioSource::IsPaused() const {
    AudioSystem* system = System();
    return system && system->IsPaused(emitter);
}

double AudioSource::Time() const {
    AudioSystem* system = System();
    return system ? system->MainTime(emitter) : 0.0;
}

// The emitter is kept, so a later play call can use it again.
void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Release(); }

}  // namespace engine

QV_TYPE_FIELDS(engine::AudioSource)
