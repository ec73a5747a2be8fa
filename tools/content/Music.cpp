// Three music tracks (menu, gameplay, shark) written as notes and drums over a few instruments,
// rendered at MUSIC_RATE and encoded as OGG Vorbis. Each track loops: its length is a whole
// number of bars and every note ends inside it.
#include "MeshBuilder.h"
#include "Sounds.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace content {

namespace {

constexpr float PI = 3.14159265358979f;

// Equal temperament around note 69 at 440 Hz: 12 notes up doubles the frequency, so 81 gives 880
// and 60 about 261.6.
float Midi(int note) { return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f); }

// A mono mix buffer of fixed length. Note and Drum add into it at positions given in beats, so
// parts may overlap and their order matters only for the drum noise; Finish sets the level and
// takes the buffer away, so it comes last.
class Track {
public:
    // Four beats to a bar: 84 bpm and 12 bars make 48 beats of about 0.714 s, some 34.3 s. The
    // buffer size reads the member beat, which must stay declared before samples.
    Track(float bpm, int bars) : beat(60.0f / bpm), samples(static_cast<std::size_t>(beat * 4 * static_cast<float>(bars) * MUSIC_RATE), 0.0f) {}

    float Beat() const { return beat; }
    float Length() const { return static_cast<float>(samples.size()) / MUSIC_RATE; }

    // wave: 0 sine pad, 1 soft square lead, 2 triangle bass, 3 plucked string.
    void Note(float beatAt, float beats, int midi, float gain, int wave) {
        const float f = Midi(midi);
        // Start and length in beats become sample counts. The start must not be negative; whatever
        // runs past the track's end is cut by the loop condition, not wrapped to the beginning.
        const std::size_t start = static_cast<std::size_t>(beatAt * beat * MUSIC_RATE);
        const std::size_t n = static_cast<std::size_t>(beats * beat * MUSIC_RATE);
        const float length = static_cast<float>(n) / MUSIC_RATE;
        double phase = 0;
        for (std::size_t i = 0; i < n && start + i < samples.size(); ++i) {
            const float t = static_cast<float>(i) / MUSIC_RATE;
            // Phase counts cycles in double precision and only its fraction goes into the
            // waveforms, so long notes keep their pitch.
            phase += static_cast<double>(f) / MUSIC_RATE;
            const float p = static_cast<float>(phase - std::floor(phase));
            float v = 0, env = 1;
            // A straight fade over the note's last 50 ms, 0.5 at 25 ms before the end, so that
            // notes and the loop's seam do not click.
            const float release = std::clamp((length - t) / 0.05f, 0.0f, 1.0f);
            switch (wave) {
                case 0:
                    // The second term is the octave above, and the 0.3 s attack lets the chord
                    // swell in.
                    v = std::sin(2 * PI * p) + 0.3f * std::sin(4 * PI * p);
                    env = std::min(1.0f, t / 0.3f) * release;
                    break;
                case 1:
                    // tanh flattens the sine's tops into a rounded square; at the peak, tanh(3) *
                    // 0.6 is about 0.6.
                    v = std::tanh(3 * std::sin(2 * PI * p)) * 0.6f;
                    env = std::min(1.0f, t / 0.01f) * std::exp(-2.5f * t) * release;
                    break;
                case 2:
                    // The triangle starts at +1 for p = 0 and reaches -1 at p = 0.5, so the short
                    // attack is needed to begin from silence.
                    v = 2 * std::abs(2 * p - 1) - 1;
                    env = std::min(1.0f, t / 0.005f) * std::exp(-1.5f * t) * release;
                    break;
                default:
                    // The third harmonic fades twice as fast as the fundamental, so the string
                    // starts bright and turns mellow. The decay sits in v here, leaving env only
                    // attack and release.
                    v = std::sin(2 * PI * p) * std::exp(-6 * t) + 0.5f * std::sin(6 * PI * p) * std::exp(-12 * t);
                    env = std::min(1.0f, t / 0.002f) * release;
                    break;
            }
            samples[start + i] += v * env * gain;
        }
    }
    // kind: 0 kick, 1 snare, 2 hat.
    void Drum(float beatAt, int kind, float gain) {
        const std::size_t start = static_cast<std::size_t>(beatAt * beat * MUSIC_RATE);
        // There is no release ramp; the decay has to make the hit quiet by this length. A kick is
        // down to exp(-2.7), about 0.07, after 0.3 s.
        const float length = kind == 0 ? 0.3f : kind == 1 ? 0.2f : 0.05f;
        const std::size_t n = static_cast<std::size_t>(length * MUSIC_RATE);
        double phase = 0;
        float low = 0;
        for (std::size_t i = 0; i < n && start + i < samples.size(); ++i) {
            const float t = static_cast<float>(i) / MUSIC_RATE;
            float v;
            if (kind == 0) {
                // The pitch drops from 170 Hz toward 50 Hz. Adding up the momentary frequency
                // keeps the wave continuous during the drop.
                phase += (50.0 + 120.0 * std::exp(-30.0 * t)) / MUSIC_RATE;
                v = std::sin(2 * PI * static_cast<float>(phase)) * std::exp(-9 * t);
            } else {
                const float x = jitter.Range(-1, 1);
                // A one-pole low-pass of the noise. The hat subtracts it to keep just the hiss,
                // while the snare mixes raw noise with a 190 Hz tone.
                low += 0.3f * (x - low);
                v = (kind == 1 ? 0.7f * x + 0.3f * std::sin(2 * PI * 190 * t) : x - low) * std::exp(-(kind == 1 ? 18.0f : 70.0f) * t);
            }
            samples[start + i] += v * gain;
        }
    }
    std::vector<float> Finish() {
        float m = 0;
        for (float v : samples) m = std::max(m, std::abs(v));
        // Scales the loudest sample to 0.7, since summed parts can exceed 1; a silent track is
        // left alone to avoid dividing by zero.
        if (m > 0)
            for (float& v : samples) v *= 0.7f / m;
        return std::move(samples);
    }

private:
    float beat;
    std::vector<float> samples;
    // The fixed seed makes the drum noise repeat on each run, but every snare or hat draws from
    // it, so adding one changes the noise of those after it.
    Jitter jitter{0x5EEDu};
};

// Chords as root notes with a major or minor third, four beats each.
struct Chord {
    int root;
    bool minor;
};

// Holds one triad per bar, starting the chord list again when it runs out; the list must not be
// empty. Root 57 with a minor third plays 57, 60 and 64.
void Pad(Track& t, const std::vector<Chord>& chords, int bars, float gain) {
    for (int bar = 0; bar < bars; ++bar) {
        const Chord& c = chords[static_cast<std::size_t>(bar) % chords.size()];
        for (int k : {0, c.minor ? 3 : 4, 7}) t.Note(static_cast<float>(bar * 4), 4, c.root + k, gain, 0);
    }
}

std::vector<float> MenuTrack() {
    const int bars = 12;
    Track t(84, bars);
    const std::vector<Chord> chords = {{60, false}, {57, true}, {53, false}, {55, false}};
    Pad(t, chords, bars, 0.12f);
    for (int bar = 0; bar < bars; ++bar) {
        const Chord& c = chords[static_cast<std::size_t>(bar) % chords.size()];
        t.Note(static_cast<float>(bar * 4), 3.9f, c.root - 24, 0.3f, 2);
        // Eight half-beat steps fill the bar, up the chord to the octave and back.
        const int arp[] = {0, c.minor ? 3 : 4, 7, 12, 7, c.minor ? 3 : 4, 0, 7};
        for (int i = 0; i < 8; ++i) t.Note(static_cast<float>(bar * 4) + 0.5f * static_cast<float>(i), 0.5f, c.root + 12 + arp[i], 0.18f, 3);
    }
    return t.Finish();
}

std::vector<float> GameplayTrack() {
    const int bars = 16;
    Track t(118, bars);
    const std::vector<Chord> chords = {{60, false}, {55, false}, {57, true}, {53, false}};
    Pad(t, chords, bars, 0.07f);
    const int melody[] = {72, 74, 76, 79, 76, 74, 72, 67, 69, 72, 74, 72, 69, 67, 65, 67};
    for (int bar = 0; bar < bars; ++bar) {
        const Chord& c = chords[static_cast<std::size_t>(bar) % chords.size()];
        for (int b = 0; b < 4; ++b) {
            const float at = static_cast<float>(bar * 4 + b);
            t.Note(at, 0.45f, c.root - 24, 0.3f, 2);
            t.Note(at + 0.5f, 0.45f, c.root - 12, 0.2f, 2);
            // Kick on the first and third beats, snare on the second and fourth, with a hat
            // halfway between beats.
            t.Drum(at, b % 2 == 0 ? 0 : 1, b % 2 == 0 ? 0.5f : 0.3f);
            t.Drum(at + 0.5f, 2, 0.12f);
        }
        if (bar >= 4)
            for (int i = 0; i < 4; ++i)
                t.Note(static_cast<float>(bar * 4 + i), 0.9f, melody[(bar * 4 + i) % 16] + (bar >= 12 ? 12 : 0) - 12, 0.16f, 1);
    }
    return t.Finish();
}

std::vector<float> SharkTrack() {
    const int bars = 12;
    Track t(140, bars);
    for (int bar = 0; bar < bars; ++bar) {
        for (int b = 0; b < 8; ++b) {
            const float at = static_cast<float>(bar * 4) + 0.5f * static_cast<float>(b);
            // Two bass notes a semitone apart alternate every half beat.
            t.Note(at, 0.45f, (b % 2 == 0) ? 40 : 41, 0.35f, 2);
            if (b % 2 == 0) t.Drum(at, 0, 0.45f);
            t.Drum(at + 0.25f, 2, 0.08f);
        }
        if (bar % 2 == 1) t.Drum(static_cast<float>(bar * 4 + 3), 1, 0.35f);
        // Layers enter in steps: a held note from bar 4 that changes every two bars, then from bar
        // 8 a lead over the second half of each bar.
        if (bar >= 4) t.Note(static_cast<float>(bar * 4), 4, bar % 4 < 2 ? 64 : 63, 0.1f, 0);
        if (bar >= 8) t.Note(static_cast<float>(bar * 4) + 2, 2, bar % 2 ? 71 : 70, 0.12f, 1);
    }
    return t.Finish();
}

struct MusicRecipe {
    const char* address;
    std::function<std::vector<float>()> make;
};

// Built on first use and shared by WriteMusic and MusicAddresses, so a new row reaches both the
// written files and the list of names.
const std::vector<MusicRecipe>& MusicRecipes() {
    static const std::vector<MusicRecipe> recipes = {
        {"MusicMenu", MenuTrack},
        {"MusicGameplay", GameplayTrack},
        {"MusicShark", SharkTrack},
    };
    return recipes;
}

}  // namespace

void WriteMusic(ContentOutput& out) {
    for (const MusicRecipe& recipe : MusicRecipes()) {
        const std::string path = std::string("music/") + recipe.address + ".ogg";
        out.Write(path, EncodeOggVorbis(recipe.make(), MUSIC_RATE, 0.3f));
        out.List(recipe.address, "audio", path);
    }
}

// Reads the names from the table without rendering a track.
std::vector<std::string> MusicAddresses() {
    std::vector<std::string> names;
    for (const MusicRecipe& recipe : MusicRecipes()) names.emplace_back(recipe.address);
    return names;
}

}  // namespace content
