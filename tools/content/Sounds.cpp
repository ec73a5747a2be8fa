/*
 * Makes the game's sound effects from code and encodes samples as WAV or Ogg Vorbis. Each recipe
 * creates a Synth with its own length and seed, adds tones and filtered noise into its buffer, and
 * ends with Finish, which sets the peak and gives the buffer away. WriteSounds runs every recipe,
 * encodes the result as WAV and lists it under its address; the Vorbis encoder serves the music
 * tracks. Fixed seeds keep the samples repeatable from run to run.
 */
#include "Sounds.h"

#include "MeshBuilder.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <initializer_list>

namespace content {

namespace {

constexpr float PI = 3.14159265358979f;

// A little sound workshop: a buffer and the shapes the recipes add to it.
class Synth {
public:
    // The buffer's length is fixed here; Tone and Hiss drop whatever would run past it.
    Synth(float seconds, std::uint32_t seed, int rate = SOUND_RATE)
        : rate(rate), samples(static_cast<std::size_t>(seconds * static_cast<float>(rate)), 0.0f), jitter(seed) {}

    // Each call advances the seeded generator, so the order of the Hiss calls in a recipe is part
    // of its sound.
    float Noise() { return jitter.Range(-1, 1); }
    float T(std::size_t i) const { return static_cast<float>(i) / static_cast<float>(rate); }

    // A tone sweeping from f0 to f1 Hz, starting at `at`, decaying with `decay` per second.
    void Tone(float at, float length, float f0, float f1, float gain, float decay, float attack = 0.004f, int wave = 0) {
        // Phase is summed sample by sample because the frequency moves. Using sin(2 * PI * f * t)
        // with a changing f would sweep twice as far as asked.
        double phase = 0;
        const std::size_t start = static_cast<std::size_t>(at * static_cast<float>(rate));
        const std::size_t n = static_cast<std::size_t>(length * static_cast<float>(rate));
        for (std::size_t i = 0; i < n && start + i < samples.size(); ++i) {
            const float t = T(i);
            // A straight sweep over the tone's length: 190 to 120 Hz in 0.3 s passes 155 Hz at
            // 0.15 s.
            const float f = f0 + (f1 - f0) * (t / length);
            phase += static_cast<double>(f) / rate;
            const float p = static_cast<float>(phase - std::floor(phase));
            // Wave 0 is a sine, 1 a triangle and any other value a sawtooth, all within -1 to 1.
            float v = wave == 0 ? std::sin(2 * PI * p) : wave == 1 ? 2 * std::abs(2 * p - 1) - 1 : 2 * p - 1;
            // The decay runs from the start, under the attack as well. Zero holds the level and a
            // negative value makes the sound grow, which RocketLaunch uses. The attack must be
            // above zero, as it is a divisor.
            const float env = std::min(1.0f, t / attack) * std::exp(-decay * t);
            samples[start + i] += v * gain * env;
        }
    }
    // Noise through a one-pole low-pass (cut-off in Hz, sweeping), with an envelope.
    void Hiss(float at, float length, float cut0, float cut1, float gain, float decay, float attack = 0.003f, bool high = false) {
        float low = 0;
        const std::size_t start = static_cast<std::size_t>(at * static_cast<float>(rate));
        const std::size_t n = static_cast<std::size_t>(length * static_cast<float>(rate));
        for (std::size_t i = 0; i < n && start + i < samples.size(); ++i) {
            const float t = T(i);
            const float cut = cut0 + (cut1 - cut0) * (t / length);
            // The filter's step for this cut-off, worked out per sample because the cut-off
            // sweeps. It stays between 0 and 1, so the filter is stable; a higher cut-off brings
            // it closer to 1 and lets more of the noise through.
            const float k = 1 - std::exp(-2 * PI * cut / static_cast<float>(rate));
            const float x = Noise();
            low += k * (x - low);
            // Subtracting the low-passed part leaves the high part, giving a sharp click or scrape
            // instead of a dull rush.
            const float v = high ? x - low : low;
            const float env = std::min(1.0f, t / attack) * std::exp(-decay * t);
            samples[start + i] += v * gain * env;
        }
    }
    // Triangle notes one after another, `step` seconds apart, each ringing to the end of the sound.
    void Arpeggio(std::initializer_list<float> notes, float step, float gain, float decay) {
        const float length = static_cast<float>(samples.size()) / static_cast<float>(rate);
        int i = 0;
        for (float f : notes) {
            const float at = step * static_cast<float>(i++);
            // Each note gets the time that is left: the fourth at step 0.12 starts at 0.36 s and
            // rings for 0.84 s of a 1.2 s sound. The last start must fall inside the sound, or the
            // length would be negative.
            Tone(at, length - at, f, f, gain, decay, 0.005f, 1);
        }
    }
    // Scales the whole sound so that its peak is `peak`, and fades the last 5 ms.
    std::vector<float> Finish(float peak = 0.8f) {
        float m = 0;
        for (float v : samples) m = std::max(m, std::abs(v));
        // An all-zero buffer skips the scaling, which would divide by zero.
        if (m > 0)
            for (float& v : samples) v *= peak / m;
        // A 200th of the rate is 5 ms of samples, limited to the whole buffer for very short
        // sounds.
        const std::size_t fade = std::min<std::size_t>(samples.size(), static_cast<std::size_t>(rate / 200));
        // Counts back from the end, so i = 0 sets the very last sample to zero and a sound cut off
        // mid-wave does not click.
        for (std::size_t i = 0; i < fade; ++i) samples[samples.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
        // The buffer is moved out, so the Synth has nothing left to add to; Finish is the last
        // call in every recipe.
        return std::move(samples);
    }

    int rate;
    std::vector<float> samples;

private:
    Jitter jitter;
};

struct SoundRecipe {
    const char* address;
    // Builds a new Synth on each call, so running a recipe again gives the same samples.
    std::function<std::vector<float>()> make;
};

// The one table behind both the written files and SoundAddresses, built on first use. The address
// is also the file name, so it must be unique.
const std::vector<SoundRecipe>& Recipes() {
    static const std::vector<SoundRecipe> recipes = {
        {"HitWood", [] { Synth s(0.3f, 11); s.Tone(0, 0.3f, 190, 120, 1.0f, 18); s.Hiss(0, 0.2f, 2500, 600, 0.8f, 30); return s.Finish(); }},
        {"HitStone", [] { Synth s(0.3f, 12); s.Hiss(0, 0.25f, 4000, 1500, 1.0f, 28, 0.001f, true); s.Tone(0, 0.2f, 420, 300, 0.5f, 35); return s.Finish(); }},
        {"HitCrystal", [] {
             Synth s(0.9f, 13);
             // Higher partials die sooner, as in a struck glass: the decay is 7.2 at 1760 Hz and
             // about 9.9 at 3951 Hz.
             for (float f : {1760.0f, 2637.0f, 3951.0f}) s.Tone(0, 0.9f, f, f, 0.4f, 5 + f / 800);
             s.Hiss(0, 0.05f, 8000, 8000, 0.3f, 60, 0.001f, true);
             return s.Finish(0.7f);
         }},
        {"Footstep1", [] { Synth s(0.15f, 21); s.Hiss(0, 0.15f, 1200, 400, 1, 35); return s.Finish(0.5f); }},
        {"Footstep2", [] { Synth s(0.15f, 22); s.Hiss(0, 0.15f, 1000, 350, 1, 38); return s.Finish(0.5f); }},
        {"Footstep3", [] { Synth s(0.15f, 23); s.Hiss(0, 0.15f, 1400, 450, 1, 32); return s.Finish(0.5f); }},
        {"Swim1", [] { Synth s(0.6f, 31); s.Hiss(0, 0.6f, 500, 1800, 1, 4, 0.2f); return s.Finish(0.5f); }},
        {"Swim2", [] { Synth s(0.6f, 32); s.Hiss(0, 0.6f, 700, 1500, 1, 5, 0.15f); return s.Finish(0.5f); }},
        {"Pickup", [] {
             Synth s(0.25f, 41);
             s.Tone(0, 0.08f, 880, 880, 0.6f, 20, 0.002f, 1);
             // The second note is a fifth higher and starts 10 ms before the first ends, so there
             // is no gap between them.
             s.Tone(0.07f, 0.15f, 1320, 1320, 0.6f, 18, 0.002f, 1);
             return s.Finish(0.6f);
         }},
        {"PickupCoin", [] {
             Synth s(0.35f, 42);
             s.Tone(0, 0.1f, 1976, 1976, 0.5f, 10);
             s.Tone(0.08f, 0.27f, 2637, 2637, 0.5f, 10);
             return s.Finish(0.6f);
         }},
        {"RefineryWork", [] {
             Synth s(1.2f, 51);
             // Four strikes at 0, 0.3, 0.6 and 0.9 s, each a scrape with a falling tone; the last
             // ends at 1.05 s, inside the 1.2 s buffer.
             for (int i = 0; i < 4; ++i) {
                 s.Hiss(0.3f * static_cast<float>(i), 0.12f, 3000, 800, 0.8f, 40, 0.001f, true);
                 s.Tone(0.3f * static_cast<float>(i), 0.15f, 260, 200, 0.6f, 30);
             }
             // A quiet sawtooth hum under the strikes. Its decay is zero, so only the fade in
             // Finish brings it to silence.
             s.Tone(0, 1.2f, 110, 110, 0.15f, 0, 0.05f, 2);
             return s.Finish(0.6f);
         }},
        {"ConstructionStage", [] {
             Synth s(0.9f, 61);
             // Three knocks a quarter of a second apart, the last at 0.5 s, leaving silence at the
             // end.
             for (int i = 0; i < 3; ++i) {
                 s.Tone(0.25f * static_cast<float>(i), 0.2f, 520, 380, 0.7f, 25);
                 s.Hiss(0.25f * static_cast<float>(i), 0.1f, 5000, 2000, 0.6f, 50, 0.001f, true);
             }
             return s.Finish(0.7f);
         }},
        {"ConstructionComplete", [] {
             Synth s(1.2f, 62);
             s.Arpeggio({523.25f, 659.25f, 783.99f, 1046.5f}, 0.12f, 0.5f, 3);
             return s.Finish(0.7f);
         }},
        {"UiClick", [] { Synth s(0.06f, 71); s.Tone(0, 0.06f, 2200, 1800, 1, 70, 0.001f); return s.Finish(0.5f); }},
        {"UiOpen", [] { Synth s(0.2f, 72); s.Tone(0, 0.2f, 500, 1100, 1, 12, 0.005f, 1); return s.Finish(0.5f); }},
        {"UiClose", [] { Synth s(0.2f, 73); s.Tone(0, 0.2f, 1100, 500, 1, 12, 0.005f, 1); return s.Finish(0.5f); }},
        {"Portal", [] {
             Synth s(1.6f, 81);
             s.Tone(0, 1.6f, 200, 900, 0.5f, 1, 0.3f, 0);
             // The second sweep stays off a simple ratio to the first, 303 against 200 Hz at the
             // start, so the two beat against each other.
             s.Tone(0, 1.6f, 303, 1203, 0.3f, 1, 0.3f, 1);
             s.Hiss(0, 1.6f, 300, 4000, 0.4f, 1.5f, 0.4f);
             return s.Finish(0.6f);
         }},
        {"Splash", [] { Synth s(0.7f, 91); s.Hiss(0, 0.7f, 5000, 400, 1, 6, 0.005f); s.Tone(0, 0.2f, 300, 120, 0.4f, 15); return s.Finish(0.7f); }},
        {"KrakenRoar", [] {
             Synth s(1.8f, 101);
             s.Tone(0, 1.8f, 70, 55, 0.8f, 1.2f, 0.15f, 2);
             // About a fifth above the first growl, with both sliding down together.
             s.Tone(0, 1.8f, 105, 80, 0.5f, 1.2f, 0.2f, 2);
             s.Hiss(0, 1.8f, 600, 300, 0.5f, 1.5f, 0.2f);
             return s.Finish(0.8f);
         }},
        {"KrakenSlam", [] { Synth s(1.0f, 102); s.Tone(0, 1.0f, 90, 35, 1, 5); s.Hiss(0, 0.8f, 2000, 200, 0.8f, 6, 0.002f); return s.Finish(0.85f); }},
        {"SharkBite", [] {
             Synth s(0.4f, 111);
             s.Hiss(0, 0.15f, 6000, 2000, 1, 25, 0.001f, true);
             // Starts 30 ms before the first burst ends, so the two snaps run into each other.
             s.Hiss(0.12f, 0.2f, 5000, 1500, 0.8f, 25, 0.001f, true);
             return s.Finish(0.7f);
         }},
        {"SharkAppear", [] {
             Synth s(1.4f, 112);
             // The three notes go up a semitone and back, at the pitches of the notes 40 and 41
             // that the shark music's bass alternates.
             s.Tone(0, 0.35f, 82.4f, 82.4f, 0.8f, 4, 0.02f, 2);
             s.Tone(0.4f, 0.35f, 87.3f, 87.3f, 0.8f, 4, 0.02f, 2);
             s.Tone(0.8f, 0.6f, 82.4f, 82.4f, 0.8f, 3, 0.02f, 2);
             return s.Finish(0.7f);
         }},
        {"RocketLaunch", [] {
             Synth s(3.5f, 121);
             // The negative decay makes the roar build up: by 3.5 s the envelope has grown to
             // exp(1.4), about 4 times. Finish then scales the whole sound, so only the shape of
             // the rise counts here.
             s.Hiss(0, 3.5f, 300, 1500, 1, -0.4f, 0.8f);
             s.Tone(0, 3.5f, 50, 90, 0.5f, -0.3f, 0.8f, 2);
             return s.Finish(0.8f);
         }},
        {"Hurt", [] { Synth s(0.3f, 131); s.Tone(0, 0.3f, 520, 300, 0.8f, 10, 0.005f, 1); return s.Finish(0.6f); }},
        {"Death", [] {
             Synth s(0.9f, 132);
             s.Tone(0, 0.9f, 440, 110, 0.8f, 3, 0.005f, 1);
             s.Hiss(0, 0.3f, 1500, 400, 0.3f, 10);
             return s.Finish(0.6f);
         }},
        {"ToolSwing", [] { Synth s(0.25f, 141); s.Hiss(0, 0.25f, 600, 3000, 1, 8, 0.06f); return s.Finish(0.4f); }},
        {"BossSwing", [] { Synth s(0.45f, 142); s.Hiss(0, 0.45f, 300, 1800, 1, 5, 0.1f); s.Tone(0, 0.45f, 120, 90, 0.4f, 5, 0.1f); return s.Finish(0.6f); }},
        {"Refined", [] {
             Synth s(0.5f, 151);
             s.Tone(0, 0.5f, 784, 784, 0.5f, 6, 0.003f, 1);
             // Starts at 0.1 s and lasts 0.4 s, ending exactly with the buffer.
             s.Tone(0.1f, 0.4f, 1175, 1175, 0.5f, 6, 0.003f, 1);
             return s.Finish(0.6f);
         }},
        {"LevelComplete", [] {
             Synth s(1.8f, 161);
             // Six notes 0.15 s apart: the last starts at 0.75 s and has 1.05 s to ring.
             s.Arpeggio({523.25f, 659.25f, 783.99f, 659.25f, 783.99f, 1046.5f}, 0.15f, 0.4f, 2.5f);
             return s.Finish(0.7f);
         }},
    };
    return recipes;
}

// Writes the lowest byte first, as WAV requires, whatever the machine's own byte order: 36 becomes
// 36, 0, 0, 0.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void PutU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

}  // namespace

// Writes a 44-byte header and then the samples as 16-bit mono. The sizes in the header are worked
// out from the sample count before any sample is written, so both must change together if the
// format does.
std::vector<std::uint8_t> EncodeWav(const std::vector<float>& samples, int rate) {
    std::vector<std::uint8_t> out;
    // Two bytes per sample.
    const std::uint32_t data = static_cast<std::uint32_t>(samples.size() * 2);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own 8 leading bytes: 44 bytes of header less 8 is 36, plus the
    // data.
    PutU32(out, 36 + data);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    // The length of the format fields that follow, up to the data tag.
    PutU32(out, 16);
    PutU16(out, 1);  // PCM
    PutU16(out, 1);  // mono
    PutU32(out, static_cast<std::uint32_t>(rate));
    // Bytes per second, followed by bytes per sample frame and bits per sample; for 16-bit mono
    // these are rate * 2, 2 and 16.
    PutU32(out, static_cast<std::uint32_t>(rate * 2));
    PutU16(out, 2);
    PutU16(out, 16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    PutU32(out, data);
    for (float v : samples) {
        // Clamping first keeps a sample beyond 1 from wrapping round to the opposite sign. Full
        // scale is 32767 both ways, and 0.5 rounds to 16384.
        const long s = std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f);
        // Going through int16 keeps the two's complement bits, so -1 is stored as 65535.
        PutU16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(s)));
    }
    return out;
}

// Feeds mono samples through libvorbis and packs the packets into Ogg pages in memory. The result
// is empty when the encoder refuses the rate or quality, so callers can tell failure by its size.
std::vector<std::uint8_t> EncodeOggVorbis(const std::vector<float>& samples, int rate, float quality) {
    std::vector<std::uint8_t> out;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 1, rate, quality) != 0) {
        // The info structure needs clearing even when setup fails; nothing else has been created
        // yet.
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "quorvane content tools");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x51564F47);  // a fixed serial: the same samples give the same bytes
    ogg_page page;
    ogg_packet packet;
    // A page is a header and a body in separate buffers owned by the stream, so both are copied
    // out before the next page is asked for.
    auto writePage = [&out](const ogg_page& p) {
        out.insert(out.end(), p.header, p.header + p.header_len);
        out.insert(out.end(), p.body, p.body + p.body_len);
    };
    {
        ogg_packet header, headerComment, headerCode;
        // A decoder needs these three packets, in this order, before any audio. Flushing right
        // after them closes their pages, so the audio starts on a page of its own as the format
        // demands.
        vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
        ogg_stream_packetin(&stream, &header);
        ogg_stream_packetin(&stream, &headerComment);
        ogg_stream_packetin(&stream, &headerCode);
        while (ogg_stream_flush(&stream, &page) != 0) writePage(page);
    }
    constexpr std::size_t CHUNK = 4096;
    std::size_t at = 0;
    bool done = false;
    while (!done) {
        // The samples go in by pieces of up to 4096, so 10000 are sent as 4096, 4096 and 1808; the
        // round after that finds none left.
        const std::size_t n = std::min(CHUNK, samples.size() - at);
        if (n == 0) {
            // Writing zero samples tells the encoder that the input has ended, so it marks the
            // last packet. Empty input comes here at once.
            vorbis_analysis_wrote(&dsp, 0);
        } else {
            // The encoder lends one buffer per channel, and mono uses just the first. The write
            // call below then reports how much of it was filled.
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            std::memcpy(buffer[0], samples.data() + at, n * sizeof(float));
            vorbis_analysis_wrote(&dsp, static_cast<int>(n));
            at += n;
        }
        // One piece may complete several blocks or none, so each stage is drained before more
        // input is given.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            // The null packet goes with the bitrate calls below, which hand out the finished
            // packets instead.
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    writePage(page);
                    // The page that carries the end-of-stream mark finishes the outer loop.
                    if (ogg_page_eos(&page)) done = true;
                }
            }
        }
        // If the end mark did not come out with a full page, what is left in the stream is flushed
        // here. This also makes sure the loop ends once the input is used up.
        if (n == 0 && !done) {
            while (ogg_stream_flush(&stream, &page) != 0) writePage(page);
            done = true;
        }
    }
    // The block and the encoder state refer to the info, so they are released before it.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

// Renders and writes one file per recipe, then lists it under the same address, in table order.
void WriteSounds(ContentOutput& out) {
    for (const SoundRecipe& recipe : Recipes()) {
        const std::string path = std::string("sounds/") + recipe.address + ".wav";
        out.Write(path, EncodeWav(recipe.make(), SOUND_RATE));
        out.List(recipe.address, "audio", path);
    }
}

// Gives the names in table order without rendering any sound.
std::vector<std::string> SoundAddresses() {
    std::vector<std::string> names;
    for (const SoundRecipe& recipe : Recipes()) names.emplace_back(recipe.address);
    return names;
}

}  // namespace content
