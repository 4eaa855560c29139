// The music: a small sequencer with synthesised instruments, and the songs
// written with it. Looping tracks fold the notes and reverb that ring past the
// loop point back onto its start, so the loop has no seam.
#include "content/sounds/Recipes.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace soundgen {

namespace {

constexpr int R = kMusicRate;

enum class Inst { Kick, Snare, Clap, HatClosed, HatOpen, Tom, Taiko, Crash, Bass, SubBass, Lead, Pad, Strings, Pluck, Brass, Bell, Arp };

// Start and length are in beats, so the tempo enters only in Render, where both are multiplied by
// the seconds per beat. A note may ring on after its length, since Voice adds a release tail to
// most pitched instruments.
struct Note {
    double beat;
    double beats;
    int key;
    float velocity;
};

// One instrument and its place in the mix. The gain and pan are applied to the reverb send as
// well, so turning a part down also turns down its share of the hall.
struct Part {
    Inst inst;
    float gain = 1.0f;
    float pan = 0.0f;    // -1 left .. 1 right
    float reverb = 0.2f; // send to the hall
    std::vector<Note> notes;
};

// The song's length comes from beats, not from its last note. With loop set, Render makes the
// track exactly that long and folds whatever sounds later onto the start; without it, the track
// gets an extra tail instead.
struct Song {
    double bpm = 120;
    double beats = 64;
    bool loop = true;
    float hallSize = 0.8f;
    float wet = 0.6f;
    // Seeds the one random stream that all notes of the song share, so the noise in a track comes
    // from this number together with the order of its parts and notes.
    uint64_t seed = 1;
    std::vector<Part> parts;
};

using Chord = std::vector<int>;

// The offsets are semitones above the root, with the root first. BassLine relies on that order
// because it reads only c[0]. Major(50) gives 50, 54, 57.
Chord Major(int root) { return {root, root + 4, root + 7}; }
Chord Minor(int root) { return {root, root + 3, root + 7}; }
// Takes the chord by value and returns the extended copy. The extra tone goes last, so it also
// becomes one more index for Arpeggio to reach before it jumps an octave.
Chord Add(Chord c, int key) {
    c.push_back(key);
    return c;
}

// ---------------------------------------------------------------- instruments

std::vector<float> Voice(Inst inst, int key, float seconds, float vel, Rng& rng) {
    const double hz = KeyHz(key);
    // Drums get fixed lengths, so their written duration has no effect. Sustained instruments add
    // room for their release, and the addition has to stay at least as long as that release: Pad
    // adds 0.9 s for an envelope ending in 0.8 s, Strings 0.5 s for 0.45 s. A shorter allowance
    // would chop the note off.
    float length = seconds;
    switch (inst) {
    case Inst::Kick: length = 0.45f; break;
    case Inst::Snare: length = 0.3f; break;
    case Inst::Clap: length = 0.3f; break;
    case Inst::HatClosed: length = 0.07f; break;
    case Inst::HatOpen: length = 0.4f; break;
    case Inst::Tom: length = 0.6f; break;
    case Inst::Taiko: length = 1.0f; break;
    case Inst::Crash: length = 2.2f; break;
    case Inst::Bell: length = seconds + 1.5f; break;
    case Inst::Pluck: length = seconds + 0.4f; break;
    case Inst::Arp: length = seconds + 0.3f; break;
    case Inst::Pad: length = seconds + 0.9f; break;
    case Inst::Strings: length = seconds + 0.5f; break;
    default: length = seconds + 0.2f; break;
    }
    // The extra sample keeps the buffer from being empty even for a length of zero.
    std::vector<float> out(static_cast<size_t>(length * R) + 1, 0.0f);
    // Four numbers are drawn for each note, whichever oscillators the instrument uses. As the
    // stream is shared, inserting, removing or reordering a note changes the random values of the
    // notes rendered after it.
    Osc o1(rng.Uniform()), o2(rng.Uniform()), o3(rng.Uniform()), o4(rng.Uniform());
    Svf f;
    auto t = [](size_t i) { return static_cast<float>(i) / R; };
    switch (inst) {
    case Inst::Kick:
        for (size_t i = 0; i < out.size(); ++i) {
            const float s = t(i);
            // The pitch starts high and drops towards 48 Hz as the fast 0.03 s decay fades, which
            // gives the thump. The noise term lasts only a few milliseconds and supplies the click
            // of the beater.
            out[i] = o1.Sine(48.0 + 110.0 * Decay(s, 0.03f), R) * Decay(s, 0.22f) + rng.Bipolar() * 0.3f * Decay(s, 0.002f);
        }
        break;
    case Inst::Snare:
        f.Set(1900, 0.6, R);
        for (size_t i = 0; i < out.size(); ++i) {
            const float s = t(i);
            // Two layers with separate decays: a short 185 Hz tone for the drum skin and longer
            // band-passed noise for the rattle.
            out[i] = o1.Sine(185.0, R) * 0.5f * Decay(s, 0.05f) + f.Band(rng.Bipolar()) * 1.3f * Decay(s, 0.08f);
        }
        break;
    case Inst::Clap:
        f.Set(1200, 1.0, R);
        for (size_t i = 0; i < out.size(); ++i) {
            const float s = t(i);
            float env = Decay(s, 0.08f);
            // Three short bursts at 0, 11 and 22 ms imitate several hands landing not quite
            // together, on top of the longer 0.08 s tail. The test on s keeps a burst silent until
            // its own start.
            for (float at : {0.0f, 0.011f, 0.022f}) env += s >= at ? Decay(s - at, 0.004f) : 0.0f;
            out[i] = f.Band(rng.Bipolar()) * 1.5f * env;
        }
        break;
    case Inst::HatClosed:
    case Inst::HatOpen: {
        f.Set(7000, 0.7, R);
        // Open and closed hats are the same sound and differ only in decay here and in buffer
        // length above, so a change to the tone below affects both.
        const float tau = inst == Inst::HatClosed ? 0.014f : 0.12f;
        for (size_t i = 0; i < out.size(); ++i) {
            // Noise plus inharmonic squares: the metal of a cymbal.
            const float metal = (o1.Pulse(587, R) + o2.Pulse(845, R) + o3.Pulse(1253, R)) * 0.15f;
            out[i] = f.High(rng.Bipolar() + metal) * Decay(t(i), tau);
        }
        break;
    }
    case Inst::Tom:
        for (size_t i = 0; i < out.size(); ++i) {
            const float s = t(i);
            // Unlike the other drums, the tom takes its pitch from the note's key, starting about
            // half as high again and settling on hz. That is why Drums has a key parameter.
            out[i] = o1.Sine(hz * (1.0 + 0.5 * Decay(s, 0.04f)), R) * Decay(s, 0.17f) + rng.Bipolar() * 0.1f * Decay(s, 0.01f);
        }
        break;
    case Inst::Taiko: {
        // Low-passing the noise at 500 Hz leaves a dull thud of the stick, where raw noise would
        // sound like a snare.
        OnePole low;
        low.SetLowPass(500, R);
        for (size_t i = 0; i < out.size(); ++i) {
            const float s = t(i);
            out[i] = o1.Sine(68.0 * (1.0 + 0.6 * Decay(s, 0.04f)), R) * Decay(s, 0.32f) +
                     low.Low(rng.Bipolar()) * 1.5f * Decay(s, 0.05f);
        }
        break;
    }
    case Inst::Crash:
        f.Set(4500, 0.5, R);
        for (size_t i = 0; i < out.size(); ++i) {
            const float metal = (o1.Pulse(433, R) + o2.Pulse(691, R) + o3.Pulse(1019, R) + o4.Pulse(1487, R)) * 0.12f;
            // The last factor ramps the level up over the first 2 ms, so the noise does not start
            // at full height.
            out[i] = f.High(rng.Bipolar() * 0.8f + metal) * Decay(t(i), 0.55f) * std::min(1.0f, t(i) / 0.002f);
        }
        break;
    case Inst::Bass: {
        const Adsr env{0.003f, 0.12f, 0.75f, 0.06f};
        for (size_t i = 0; i < out.size(); ++i) {
            const float s = t(i);
            // The cutoff is set again for each sample so that it can fall with the note. Velocity
            // widens the sweep, so hard notes are brighter as well as louder: at 0.85 it adds up
            // to 1360 Hz to the base of 180.
            f.Set(180 + 1600 * vel * Decay(s, 0.1f), 1.3, R);
            // The pulse runs at half the frequency, an octave below the saw, and adds weight under
            // the written key.
            out[i] = f.Low(o1.Saw(hz, R) * 0.7f + o2.Pulse(hz * 0.5, R, 0.5) * 0.4f) * env.At(s, seconds);
        }
        break;
    }
    case Inst::SubBass: {
        const Adsr env{0.005f, 0.1f, 0.9f, 0.08f};
        // A sine driven into Saturate gains overtones, which keep the very low notes audible on
        // small speakers.
        for (size_t i = 0; i < out.size(); ++i) out[i] = Saturate(o1.Sine(hz, R) * 1.6f) * env.At(t(i), seconds);
        break;
    }
    case Inst::Lead: {
        const Adsr env{0.01f, 0.2f, 0.7f, 0.12f};
        f.Set(3000, 0.9, R);
        for (size_t i = 0; i < out.size(); ++i) {
            const float s = t(i);
            // Vibrato waits 0.15 s and then grows to full depth over the next 0.2 s, so short
            // notes stay straight and only held ones sing. At 0.25 s it is at half its 0.4 percent
            // depth.
            const double vib = 1.0 + 0.004 * std::min(1.0f, std::max(0.0f, s - 0.15f) / 0.2f) * std::sin(kTwoPi * 5.5 * s);
            out[i] = f.Low(o1.Pulse(hz * vib, R, 0.4) * 0.5f + o2.Pulse(hz * vib * 1.004, R, 0.45) * 0.5f) * env.At(s, seconds);
        }
        break;
    }
    case Inst::Pad: {
        const Adsr env{0.4f, 0.5f, 0.8f, 0.8f};
        f.Set(1300, 0.7, R);
        for (size_t i = 0; i < out.size(); ++i) {
            // Four saws, two tuned slightly below the key and two above, beat against each other
            // and make the slow shimmer. The outer pair is further out and quieter.
            const float v = o1.Saw(hz * 0.994, R) + o2.Saw(hz * 1.006, R) + o3.Saw(hz * 0.989, R) * 0.6f + o4.Saw(hz * 1.011, R) * 0.6f;
            out[i] = f.Low(v * 0.3f) * env.At(t(i), seconds);
        }
        break;
    }
    case Inst::Strings: {
        const Adsr env{0.14f, 0.3f, 0.85f, 0.45f};
        f.Set(2300, 0.8, R);
        for (size_t i = 0; i < out.size(); ++i) {
            const float s = t(i);
            const double vib = 1.0 + 0.003 * std::sin(kTwoPi * 5.0 * s);
            // The third saw sounds an octave up at a fifth of the level and adds brightness
            // without being heard as a separate note.
            const float v = o1.Saw(hz * vib * 0.997, R) + o2.Saw(hz * vib * 1.003, R) + o3.Saw(hz * vib * 2.0, R) * 0.2f;
            out[i] = f.Low(v * 0.45f) * env.At(s, seconds);
        }
        break;
    }
    case Inst::Pluck: {
        // A plucked string: a burst of noise circulating in a delay that loses its highs.
        const size_t period = std::max<size_t>(2, static_cast<size_t>(R / hz));
        std::vector<float> line(period);
        for (float& v : line) v = rng.Bipolar();
        size_t at = 0;
        float last = 0;
        for (size_t i = 0; i < out.size(); ++i) {
            const float y = line[at];
            // Averaging neighbouring samples dulls the tone a little on each trip, and 0.996 adds
            // a small loss at all pitches. The loop gain has to stay below one or the string would
            // never die away. High notes make more trips per second, so they fade sooner.
            const float next = 0.5f * (y + last) * 0.996f;
            last = y;
            line[at] = next;
            if (++at == period) at = 0;
            const float s = t(i);
            // After the held time the string is damped to silence over 0.4 s, the same 0.4 s the
            // length table adds for Pluck. Change the two together.
            out[i] = y * (s < seconds ? 1.0f : std::max(0.0f, 1.0f - (s - seconds) / 0.4f));
        }
        break;
    }
    case Inst::Brass: {
        const Adsr env{0.03f, 0.2f, 0.75f, 0.15f};
        for (size_t i = 0; i < out.size(); ++i) {
            const float s = t(i);
            // The filter opens over the first 60 ms and then eases back a little, the way a horn
            // brightens as it is blown. Velocity scales the opening, so soft notes stay darker.
            f.Set(700 + 2200 * std::min(1.0f, s / 0.06f) * (0.6f + 0.4f * Decay(s, 0.3f)) * vel, 1.0, R);
            out[i] = f.Low(o1.Saw(hz, R) * 0.5f + o2.Saw(hz * 1.003, R) * 0.5f) * env.At(s, seconds);
        }
        break;
    }
    case Inst::Bell:
        for (size_t i = 0; i < out.size(); ++i) {
            const float s = t(i);
            // Frequency modulation: a sine at 3.5 times the pitch bends the phase of the main one.
            // The ratio is not a whole number, which gives the clangorous overtones, and the
            // faster decay of mod lets the tone turn pure while it rings.
            const double mod = 1.8 * Decay(s, 0.4f) * std::sin(kTwoPi * hz * 3.5 * s);
            // The held length plays no part in this envelope. It only sets where the buffer ends,
            // 1.5 s after the note is released.
            out[i] = static_cast<float>(std::sin(kTwoPi * hz * s + mod)) * Decay(s, 0.9f) * std::min(1.0f, s / 0.002f);
        }
        break;
    case Inst::Arp:
        for (size_t i = 0; i < out.size(); ++i) {
            const float s = t(i);
            f.Set(450 + 3200 * Decay(s, 0.07f), 1.5, R);
            // The release runs to zero in 0.3 s, matching the time the length table adds for Arp.
            const float rel = s < seconds ? 1.0f : std::max(0.0f, 1.0f - (s - seconds) / 0.3f);
            out[i] = f.Low(o1.Pulse(hz, R, 0.25)) * Decay(s, 0.3f) * rel;
        }
        break;
    }
    // Velocity scales the finished sound here for all instruments. Bass and Brass have already
    // used it for their filters, so it must not be multiplied in again inside their cases.
    for (float& v : out) v *= vel;
    // Under a millisecond of fade-in keeps the attack sharp without a click.
    FadeEdges(out, 1, 16, 64);
    return out;
}

// ---------------------------------------------------------------- writing helpers

/// A drum line from a step pattern: 'X' loud, 'x' normal, 'o' soft, '.' rest; `steps` per bar.
void Drums(Part& p, const char* pattern, int bars, int steps = 16, double startBeat = 0, int key = 45) {
    const int len = static_cast<int>(std::strlen(pattern));
    // A bar is four beats whatever the step count. With 16 steps each is a quarter of a beat; with
    // 12 it is a third, which gives the triplet feel of the twelve-eight drums.
    const double stepBeats = 4.0 / steps;
    for (int s = 0; s < bars * steps; ++s) {
        const char c = pattern[s % len];
        const float vel = c == 'X' ? 1.0f : c == 'x' ? 0.8f : c == 'o' ? 0.45f : 0.0f;
        if (vel > 0) p.notes.push_back({startBeat + s * stepBeats, stepBeats, key, vel});
    }
}

/// Chords held for `beats` each, the progression played `times` times.
void Chords(Part& p, const std::vector<Chord>& chords, double beats, int times, double startBeat = 0, float vel = 0.7f,
            int shift = 0) {
    double at = startBeat;
    for (int r = 0; r < times; ++r)
        for (const Chord& c : chords) {
            // Holding for 98 percent of the time releases each chord just before the next begins.
            // The next chord starts a full beats later, so the small gap does not add up.
            for (int k : c) p.notes.push_back({at, beats * 0.98, k + shift, vel});
            at += beats;
        }
}

/// Broken chords: every `step` beats the next chord tone of `order` (indices into the chord, may exceed it: next octave).
void Arpeggio(Part& p, const std::vector<Chord>& chords, double beats, int times, double step, const std::vector<int>& order,
              int shift = 0, double startBeat = 0, float vel = 0.7f) {
    double at = startBeat;
    for (int r = 0; r < times; ++r)
        for (const Chord& c : chords) {
            // The fraction is cut off, so step should divide beats evenly or the chord ends with a
            // rest. The order starts afresh on each chord: 16 notes over an order of six play it
            // twice and then its first four entries.
            const int n = static_cast<int>(beats / step);
            for (int i = 0; i < n; ++i) {
                const int idx = order[static_cast<size_t>(i) % order.size()];
                // An index past the chord wraps round and climbs an octave per wrap. With
                // Major(50) and shift 12, index 1 gives 54 + 12 = 66 and index 4 gives 54 + 12 +
                // 12 = 78.
                const int key = c[static_cast<size_t>(idx) % c.size()] + 12 * (idx / static_cast<int>(c.size())) + shift;
                // Every other note is played at 80 percent, which gives the run a pulse.
                p.notes.push_back({at + i * step, step * 0.9, key, vel * (i % 2 == 0 ? 1.0f : 0.8f)});
            }
            at += beats;
        }
}

/// A bass line on the chord roots: `rhythm` in `steps` per chord, 'x' plays the root, 'o' the fifth, '^' the octave.
void BassLine(Part& p, const std::vector<Chord>& chords, double beats, int times, const char* rhythm, int shift = -24,
              double startBeat = 0, float vel = 0.85f) {
    const int len = static_cast<int>(std::strlen(rhythm));
    // The rhythm string is stretched over one chord, so its length sets the step. Over four beats,
    // eight characters make half beats and sixteen make quarter beats.
    const double step = beats / len;
    double at = startBeat;
    for (int r = 0; r < times; ++r)
        for (const Chord& c : chords) {
            for (int i = 0; i < len; ++i) {
                const char ch = rhythm[i];
                if (ch == '.') continue;
                // Any character other than '.', 'o' and '^' counts as the root. For Major(50) with
                // shift -12, 'x' plays 38, 'o' plays 45 and '^' plays 50.
                const int key = c[0] + shift + (ch == 'o' ? 7 : ch == '^' ? 12 : 0);
                p.notes.push_back({at + i * step, step * 0.9, key, vel});
            }
            at += beats;
        }
}

/// A melody of (key, beats) pairs; key 0 rests.
void Melody(Part& p, double startBeat, const std::vector<std::pair<int, double>>& line, float vel = 0.8f, int shift = 0) {
    double at = startBeat;
    for (const auto& [key, beats] : line) {
        // A rest writes no note but still moves time on below. Notes stop at 95 percent of their
        // length, so a repeated key is heard as two notes.
        if (key > 0) p.notes.push_back({at, beats * 0.95, key + shift, vel});
        at += beats;
    }
}

Part MakePart(Inst inst, float gain, float pan, float reverb) {
    Part p;
    p.inst = inst;
    p.gain = gain;
    p.pan = pan;
    p.reverb = reverb;
    return p;
}

// ---------------------------------------------------------------- rendering

Stereo Render(const Song& song, float tailSeconds = 3.0f) {
    const double beatSeconds = 60.0 / song.bpm;
    // Rounded to whole frames because this is the loop point. At 96 beats a minute, 64 beats last
    // 40 s.
    const size_t frames = static_cast<size_t>(std::llround(song.beats * beatSeconds * R));
    const size_t total = frames + static_cast<size_t>(tailSeconds * R);
    std::vector<float> dry(total * 2, 0.0f), send(total * 2, 0.0f);
    Rng rng(song.seed);
    for (const Part& part : song.parts) {
        // Constant-power pan.
        const double angle = (std::clamp(part.pan, -1.0f, 1.0f) + 1.0) * kPi / 4.0;
        // The factor sqrt(2) makes a centred part keep its own gain: at pan 0 both cosine and sine
        // are 0.707, so each side gets 1.0. At a full side one channel gets 1.414 and the other
        // nothing.
        const float gl = static_cast<float>(std::cos(angle) * std::sqrt(2.0)) * part.gain;
        const float gr = static_cast<float>(std::sin(angle) * std::sqrt(2.0)) * part.gain;
        for (const Note& n : part.notes) {
            const std::vector<float> v = Voice(part.inst, n.key, static_cast<float>(n.beats * beatSeconds), n.velocity, rng);
            // Each start is worked out from the song's beginning, not from the note before, so
            // rounding errors do not pile up. Note.beat must not be negative, because the result
            // is stored as an unsigned index.
            const size_t at = static_cast<size_t>(std::llround(n.beat * beatSeconds * R));
            // The second test drops whatever runs beyond the tail, so a long note near the end
            // cannot write outside the buffers.
            for (size_t i = 0; i < v.size() && at + i < total; ++i) {
                const size_t j = (at + i) * 2;
                dry[j] += v[i] * gl;
                dry[j + 1] += v[i] * gr;
                send[j] += v[i] * gl * part.reverb;
                send[j + 1] += v[i] * gr * part.reverb;
            }
        }
    }
    Stereo out;
    out.rate = R;
    Reverb hall(R, song.hallSize, 0.35f);
    if (song.loop) {
        // Both buffers are folded before the hall runs, so the reverb also hears the notes that
        // wrapped round from the end.
        FoldLoop(dry, 2, static_cast<int>(frames));
        FoldLoop(send, 2, static_cast<int>(frames));
        // Twice round the loop through the hall: the second pass starts with the
        // first pass's reverb still ringing, as it will when the track repeats.
        std::vector<float> wet(frames * 2);
        // Both passes write to the same wet buffer, so only the second is kept. The hall must not
        // be reset between them, as its state is what carries the ringing across.
        for (int pass = 0; pass < 2; ++pass)
            for (size_t i = 0; i < frames; ++i) hall.Process(send[2 * i], send[2 * i + 1], wet[2 * i], wet[2 * i + 1]);
        out.s.resize(frames * 2);
        for (size_t i = 0; i < out.s.size(); ++i) out.s[i] = dry[i] + wet[i] * song.wet;
    } else {
        out.s.resize(total * 2);
        for (size_t i = 0; i < total; ++i) {
            float l, r;
            hall.Process(send[2 * i], send[2 * i + 1], l, r);
            out.s[2 * i] = dry[2 * i] + l * song.wet;
            out.s[2 * i + 1] = dry[2 * i + 1] + r * song.wet;
        }
        // The tail has a fixed length and the hall may still be ringing at its end, so the last
        // 0.6 s are faded out.
        FadeEdges(out.s, 2, 0, static_cast<int>(0.6f * R));
    }
    // No DC: take each channel's mean out (a constant shift keeps the loop seamless).
    for (int c = 0; c < 2; ++c) {
        double sum = 0;
        for (size_t i = static_cast<size_t>(c); i < out.s.size(); i += 2) sum += out.s[i];
        const float mean = static_cast<float>(sum / static_cast<double>(out.s.size() / 2));
        for (size_t i = static_cast<size_t>(c); i < out.s.size(); i += 2) out.s[i] -= mean;
    }
    // Saturate bends the signal by an amount that depends on its level. Bringing the peak to 1.0
    // first makes each song meet it at the same drive, however many parts it adds up. The second
    // Normalize then sets the final peak.
    Normalize(out.s, 1.0f);
    for (float& v : out.s) v = Saturate(v * 1.15f);
    Normalize(out.s, 0.85f);
    return out;
}

// Keys: C4 = 60. The whole keyboard is named, also the keys no song plays yet.
[[maybe_unused]] constexpr int C2 = 36, D2 = 38, E2 = 40, F2 = 41, G2 = 43, A2 = 45, B2 = 47;
[[maybe_unused]] constexpr int C3 = 48, D3 = 50, E3 = 52, F3 = 53, G3 = 55, A3 = 57, Bb3 = 58, B3 = 59;
[[maybe_unused]] constexpr int C4 = 60, Cs4 = 61, D4 = 62, Eb4 = 63, E4 = 64, F4 = 65, Fs4 = 66, G4 = 67, Ab4 = 68, A4 = 69, Bb4 = 70, B4 = 71;
[[maybe_unused]] constexpr int C5 = 72, Cs5 = 73, D5 = 74, Eb5 = 75, E5 = 76, F5 = 77, Fs5 = 78, G5 = 79, Ab5 = 80, A5 = 81, Bb5 = 82, B5 = 83;
[[maybe_unused]] constexpr int C6 = 84;

} // namespace

// ---------------------------------------------------------------- the songs

Stereo HangarTheme() {
    // Calm and sure of itself: D major, I-vi-IV-V, a plucked arpeggio and a string tune.
    Song s;
    s.bpm = 96;
    s.beats = 64;
    s.seed = 1000;
    // Four chords of four beats, played four times, fill the 64 beats. The other songs built from
    // four chords follow the same plan, so a change in chord count or length needs new repeat
    // counts in each part.
    const std::vector<Chord> prog = {Major(D3), Minor(B2 + 12), Major(G3), Major(A3)};
    Part pad = MakePart(Inst::Pad, 0.55f, 0.0f, 0.5f);
    Chords(pad, prog, 4, 4, 0, 0.6f, 12);
    Part pluck = MakePart(Inst::Pluck, 0.5f, 0.35f, 0.35f);
    Arpeggio(pluck, prog, 4, 4, 0.5, {0, 1, 2, 3, 4, 3, 2, 1}, 12);
    Part bass = MakePart(Inst::Bass, 0.55f, 0.0f, 0.05f);
    BassLine(bass, prog, 4, 4, "x..x..o.", -12, 0, 0.6f);
    Part kick = MakePart(Inst::Kick, 0.6f, 0.0f, 0.05f);
    Drums(kick, "x.......x.......", 16);
    Part hat = MakePart(Inst::HatClosed, 0.25f, -0.3f, 0.1f);
    Drums(hat, "..o...o...o...o.", 16);
    Part tune = MakePart(Inst::Strings, 0.5f, -0.2f, 0.45f);
    const std::vector<std::pair<int, double>> theme = {
        {Fs5, 2}, {E5, 1}, {D5, 1}, {D5, 2}, {Fs5, 1}, {B4, 1}, {B4, 2}, {D5, 1}, {G5, 1}, {A5, 3}, {0, 1},
        {A5, 2}, {G5, 1}, {Fs5, 1}, {Fs5, 2}, {E5, 1}, {D5, 1}, {D5, 2}, {B4, 1}, {G4, 1}, {A4, 4}};
    // The tune enters halfway, at beat 32, and its lengths add up to 32, so it ends on the loop
    // point. The first half is accompaniment alone.
    Melody(tune, 32, theme, 0.7f);
    s.parts = {pad, pluck, bass, kick, hat, tune};
    return Render(s);
}

Stereo LevelMusic(int level) {
    Song s;
    // Levels outside 1 to 5 share the default song below, but the level still goes into the seed,
    // so their noise differs in detail.
    s.seed = 2000 + static_cast<uint64_t>(level);
    switch (level) {
    case 1: {
        // Driving A minor, four on the floor: the first sorties.
        s.bpm = 120;
        s.beats = 64;
        const std::vector<Chord> prog = {Minor(A3), Major(F3), Major(C4), Major(G3)};
        Part kick = MakePart(Inst::Kick, 0.8f, 0, 0.05f);
        Drums(kick, "x...x...x...x...", 16);
        Part snare = MakePart(Inst::Snare, 0.55f, 0.1f, 0.25f);
        Drums(snare, "....x.......x...", 16);
        Part hat = MakePart(Inst::HatOpen, 0.2f, -0.3f, 0.1f);
        Drums(hat, "..x...x...x...x.", 16);
        Part bass = MakePart(Inst::Bass, 0.6f, 0, 0.05f);
        BassLine(bass, prog, 4, 4, "xxxxxxxx");
        Part brass = MakePart(Inst::Brass, 0.4f, 0.25f, 0.3f);
        // r * 4 + c is the bar number from 0 to 15, so each bar opens with a short stab of its
        // chord.
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                for (int k : prog[static_cast<size_t>(c)]) brass.notes.push_back({(r * 4 + c) * 4.0, 0.75, k, 0.8f});
        Part lead = MakePart(Inst::Lead, 0.4f, -0.15f, 0.35f);
        Melody(lead, 32, {{E5, 1.5}, {D5, 0.5}, {C5, 1}, {A4, 1}, {C5, 1.5}, {D5, 0.5}, {F5, 2}, {E5, 1.5}, {D5, 0.5},
                          {C5, 1}, {G4, 1}, {B4, 2}, {D5, 2}, {E5, 1.5}, {G5, 0.5}, {A5, 2}, {F5, 1}, {E5, 1},
                          {C5, 2}, {E5, 1}, {D5, 1}, {B4, 2}, {G4, 2}});
        s.parts = {kick, snare, hat, bass, brass, lead};
        break;
    }
    case 2: {
        // E minor with a broken beat and a running arpeggio.
        s.bpm = 128;
        s.beats = 64;
        const std::vector<Chord> prog = {Minor(E3), Major(C3), Major(G3), Major(D3)};
        Part kick = MakePart(Inst::Kick, 0.8f, 0, 0.05f);
        Drums(kick, "x.....x...x.....", 16);
        Part snare = MakePart(Inst::Snare, 0.55f, 0.1f, 0.25f);
        Drums(snare, "....x.......x..o", 16);
        Part hat = MakePart(Inst::HatClosed, 0.3f, -0.3f, 0.1f);
        Drums(hat, "xoxoxoxoxoxoxoxo", 16);
        Part bass = MakePart(Inst::Bass, 0.6f, 0, 0.05f);
        BassLine(bass, prog, 4, 4, "x..x..x.", -12);
        Part arp = MakePart(Inst::Arp, 0.35f, 0.4f, 0.35f);
        // A quarter-beat step puts 16 notes on each chord. The six-entry order does not divide
        // that evenly, so its accents shift against the beat until the next chord restarts it.
        Arpeggio(arp, prog, 4, 4, 0.25, {0, 1, 2, 3, 2, 1}, 12);
        Part pad = MakePart(Inst::Pad, 0.4f, -0.2f, 0.5f);
        Chords(pad, prog, 4, 4, 0, 0.6f, 12);
        Part lead = MakePart(Inst::Lead, 0.38f, -0.1f, 0.35f);
        Melody(lead, 32, {{B4, 1}, {E5, 1}, {G5, 1.5}, {Fs5, 0.5}, {E5, 1}, {G5, 1}, {C5 + 12, 2}, {B5, 1}, {A5, 1},
                          {G5, 1}, {D5, 1}, {Fs5, 2}, {E5, 1}, {D5, 1}, {B4, 1}, {E5, 1}, {G5, 2}, {A5, 1}, {G5, 1},
                          {E5, 2}, {Fs5, 2}, {D5, 2}});
        s.parts = {kick, snare, hat, bass, arp, pad, lead};
        break;
    }
    case 3: {
        // D minor in half time: war drums, a string ostinato and horns.
        s.bpm = 100;
        s.beats = 64;
        s.hallSize = 0.9f;
        const std::vector<Chord> prog = {Minor(D3), Major(Bb3 - 12), Major(F3), Major(C3)};
        Part taiko = MakePart(Inst::Taiko, 0.9f, 0, 0.3f);
        Drums(taiko, "X.......x.x.....", 16);
        Part toms = MakePart(Inst::Tom, 0.45f, 0.3f, 0.3f);
        // The arguments after the bar count are 16 steps, start beat 0 and the key, which has to
        // be spelled out here to tune the toms to D3.
        Drums(toms, "....o.o.....o.oo", 16, 16, 0, D3);
        Part crash = MakePart(Inst::Crash, 0.25f, -0.4f, 0.4f);
        Drums(crash, "x...............................................................", 16);
        Part strings = MakePart(Inst::Strings, 0.45f, -0.3f, 0.4f);
        Arpeggio(strings, prog, 4, 4, 0.5, {0, 0, 1, 0, 2, 0, 1, 0}, 0);
        Part bass = MakePart(Inst::SubBass, 0.5f, 0, 0.05f);
        BassLine(bass, prog, 4, 4, "x.......", -12);
        Part horns = MakePart(Inst::Brass, 0.45f, 0.2f, 0.5f);
        // The lengths add up to 50 beats from beat 16, two more than the song has left. The final
        // D4 starts at beat 60 and is still held at 64, and the fold lays its end over the opening
        // bars.
        Melody(horns, 16, {{D4, 2}, {A4, 2}, {F4, 1}, {G4, 1}, {A4, 2}, {Bb4, 2}, {A4, 1}, {G4, 1}, {F4, 2}, {E4, 2},
                           {C4, 2}, {D4, 4}, {0, 4}, {A4, 2}, {D5, 2}, {C5, 1}, {Bb4, 1}, {A4, 2}, {G4, 3}, {F4, 1},
                           {E4, 2}, {F4, 2}, {E4, 2}, {D4, 6}});
        s.parts = {taiko, toms, crash, strings, bass, horns};
        break;
    }
    case 4: {
        // Fast B minor: syncopated kick, sixteenth hats and a racing arpeggio.
        s.bpm = 140;
        s.beats = 64;
        const std::vector<Chord> prog = {Minor(B2 + 12), Major(G3), Major(D3), Major(A3)};
        Part kick = MakePart(Inst::Kick, 0.8f, 0, 0.05f);
        Drums(kick, "x..x..x...x..x..", 16);
        Part snare = MakePart(Inst::Clap, 0.5f, 0.1f, 0.3f);
        Drums(snare, "....x.......x...", 16);
        Part hat = MakePart(Inst::HatClosed, 0.28f, -0.35f, 0.1f);
        Drums(hat, "xxxoxxxoxxxoxxxo", 16);
        Part bass = MakePart(Inst::Bass, 0.6f, 0, 0.05f);
        BassLine(bass, prog, 4, 4, "x.xx.x.xx.x.xx.^", -12);
        Part arp = MakePart(Inst::Arp, 0.3f, 0.4f, 0.35f);
        // Over the B minor chord (59, 62, 66) with shift 12 this order plays 71, 78, 86, 78, 74,
        // 83, 90, 83, and so spans more than an octave and a half.
        Arpeggio(arp, prog, 4, 4, 0.25, {0, 2, 4, 2, 1, 3, 5, 3}, 12);
        Part lead = MakePart(Inst::Lead, 0.36f, -0.15f, 0.35f);
        Melody(lead, 32, {{Fs5, 1}, {D5, 0.5}, {B4, 0.5}, {Fs5, 1}, {G5, 1}, {D5, 2}, {B4, 1}, {D5, 1}, {Fs5, 1},
                          {A5, 1}, {G5, 1}, {E5, 1}, {Cs5, 2}, {E5, 2}, {Fs5, 1.5}, {E5, 0.5}, {D5, 1}, {B4, 1},
                          {G5, 2}, {Fs5, 2}, {E5, 1}, {D5, 1}, {Cs5, 1}, {A4, 1}, {B4, 4}});
        s.parts = {kick, snare, hat, bass, arp, lead};
        break;
    }
    case 5: {
        // F minor, dark and heavy: half-time drums, sub bass and a bell motif.
        s.bpm = 112;
        s.beats = 64;
        s.hallSize = 0.9f;
        // 49 and 51 are written as numbers because the key table has no names for them. They lie a
        // semitone above C3 and D3.
        const std::vector<Chord> prog = {Minor(F3), Major(49), Major(51), Major(C3)};
        Part kick = MakePart(Inst::Kick, 0.85f, 0, 0.05f);
        Drums(kick, "x.........x.....", 16);
        Part snare = MakePart(Inst::Snare, 0.6f, 0.1f, 0.45f);
        Drums(snare, "........x.......", 16);
        Part hat = MakePart(Inst::HatClosed, 0.22f, -0.3f, 0.1f);
        Drums(hat, "x.x.x.x.x.x.x.xo", 16);
        Part bass = MakePart(Inst::SubBass, 0.6f, 0, 0.05f);
        BassLine(bass, prog, 4, 4, "x.....x.", -12);
        Part pad = MakePart(Inst::Pad, 0.5f, 0.0f, 0.5f);
        Chords(pad, prog, 4, 4, 0, 0.6f, 12);
        Part bell = MakePart(Inst::Bell, 0.3f, 0.35f, 0.5f);
        for (int r = 0; r < 4; ++r)
            Melody(bell, r * 16.0, {{C5, 1.5}, {Ab4, 1.5}, {F4, 1}, {0, 4}, {C5, 1.5}, {Bb4, 1.5}, {G4, 1}, {0, 4}}, 0.6f);
        s.parts = {kick, snare, hat, bass, pad, bell};
        break;
    }
    default: {
        // The naval level: G minor swaying in twelve-eight, rolling toms and a horn call over the sea.
        s.bpm = 88;
        s.beats = 64;
        s.hallSize = 0.95f;
        s.wet = 0.7f;
        const std::vector<Chord> prog = {Minor(G3), Major(Eb4 - 12), Major(Bb3 - 12), Major(F3)};
        Part toms = MakePart(Inst::Tom, 0.55f, 0.2f, 0.35f);
        // Twelve steps to the bar make each step a third of a beat. The strings and the bass below
        // use the same grid, the strings with two thirds of a beat per note, six to a chord.
        Drums(toms, "x..o..x..o.o", 16, 12, 0, G2 + 12);
        Part taiko = MakePart(Inst::Taiko, 0.7f, 0, 0.35f);
        Drums(taiko, "X.....x.....", 16, 12);
        Part strings = MakePart(Inst::Strings, 0.45f, -0.3f, 0.5f);
        Arpeggio(strings, prog, 4, 4, 4.0 / 12.0 * 2, {0, 1, 2, 1, 0, 2}, 0);
        Part bass = MakePart(Inst::Bass, 0.5f, 0, 0.05f);
        BassLine(bass, prog, 4, 4, "x.....o.....", -12, 0, 0.6f);
        Part horn = MakePart(Inst::Brass, 0.45f, 0.15f, 0.55f);
        // The two phrases take 32 beats, from 16 to 48. The closing rest adds no note and only
        // rounds the line out to beat 64.
        Melody(horn, 16, {{D4, 2}, {G4, 1}, {A4, 1}, {Bb4, 3}, {A4, 1}, {G4, 2}, {F4, 1}, {D4, 1}, {F4, 4},
                          {Bb4, 2}, {C5, 1}, {D5, 1}, {Eb5, 3}, {D5, 1}, {C5, 2}, {Bb4, 1}, {A4, 1}, {G4, 4}, {0, 16}});
        Part bell = MakePart(Inst::Bell, 0.2f, -0.4f, 0.6f);
        for (int r = 0; r < 4; ++r) bell.notes.push_back({r * 16.0, 2, G5, 0.5f});
        s.parts = {toms, taiko, strings, bass, horn, bell};
        break;
    }
    }
    return Render(s);
}

Stereo DogfightTrack() {
    // Close combat: 150 beats a minute, E minor, a sixteenth-note riff and brass hits.
    Song s;
    s.bpm = 150;
    s.beats = 64;
    s.seed = 3000;
    const std::vector<Chord> prog = {Minor(E3), Major(C3), Major(D3), Major(B2 + 12)};
    Part kick = MakePart(Inst::Kick, 0.85f, 0, 0.05f);
    Drums(kick, "x.x...x.x.x...x.", 16);
    Part snare = MakePart(Inst::Snare, 0.6f, 0.1f, 0.25f);
    Drums(snare, "....x.......x..x", 16);
    Part hat = MakePart(Inst::HatClosed, 0.3f, -0.35f, 0.1f);
    Drums(hat, "xxxxxxxxxxxxxxxx", 16);
    Part crash = MakePart(Inst::Crash, 0.25f, 0.4f, 0.3f);
    Drums(crash, "x...............................", 16);
    Part bass = MakePart(Inst::Bass, 0.65f, 0, 0.05f);
    BassLine(bass, prog, 4, 4, "x.xxx.xxx.xxx.xx", -12);
    Part riff = MakePart(Inst::Lead, 0.35f, -0.2f, 0.25f);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            const int root = prog[static_cast<size_t>(c)][0] + 24;
            // The figure's lengths add up to four beats, one bar, so consecutive calls join
            // without a gap. Over E the root is 52 + 24 = 76, and the line runs 76, 76, 83, 88,
            // 83, 86, 83, 79, 81.
            Melody(riff, (r * 4 + c) * 4.0, {{root, 0.5}, {root, 0.25}, {root + 7, 0.25}, {root + 12, 0.5}, {root + 7, 0.5},
                                             {root + 10, 0.5}, {root + 7, 0.5}, {root + 3, 0.5}, {root + 5, 0.5}}, 0.7f);
        }
    Part brass = MakePart(Inst::Brass, 0.45f, 0.25f, 0.3f);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            for (int k : prog[static_cast<size_t>(c)]) {
                brass.notes.push_back({(r * 4 + c) * 4.0, 0.5, k + 12, 0.9f});
                // The second, softer hit falls one and a half beats into the bar, off the beat,
                // and answers the downbeat stab.
                brass.notes.push_back({(r * 4 + c) * 4.0 + 1.5, 0.5, k + 12, 0.7f});
            }
    s.parts = {kick, snare, hat, crash, bass, riff, brass};
    return Render(s);
}

Stereo JingleVictory() {
    // A short fanfare in C major ending on a full chord.
    Song s;
    s.bpm = 120;
    s.beats = 8;
    s.loop = false;
    s.seed = 4000;
    Part brass = MakePart(Inst::Brass, 0.6f, 0.1f, 0.4f);
    Melody(brass, 0, {{G4, 0.5}, {C5, 0.5}, {E5, 0.5}, {G5, 1.5}, {E5, 0.5}, {G5, 0.5}});
    // The melody above lasts exactly four beats, so this chord lands as it ends, together with the
    // strings and the crash.
    for (int k : {C4, E4, G4, C5}) brass.notes.push_back({4, 4, k, 0.9f});
    Part strings = MakePart(Inst::Strings, 0.45f, -0.3f, 0.5f);
    // Three chords of 1.33 beats end at 3.99, just in time for the final chord at beat 4.
    Chords(strings, {Major(C3), Add(Major(F3), A4), Major(G3)}, 1.33, 1, 0, 0.6f, 12);
    for (int k : {C3 + 12, E4, G4, C5 + 12}) strings.notes.push_back({4, 4, k, 0.7f});
    Part timp = MakePart(Inst::Taiko, 0.6f, 0, 0.4f);
    Drums(timp, "x.x.x...x.......", 2, 16);
    Part crash = MakePart(Inst::Crash, 0.35f, 0.3f, 0.4f);
    // Only the start and velocity matter for a crash. Voice ignores its key and gives it a fixed
    // length.
    crash.notes.push_back({4, 1, 60, 1.0f});
    s.parts = {brass, strings, timp, crash};
    return Render(s, 2.5f);
}

Stereo JingleDefeat() {
    // A slow fall in A minor, settling low.
    Song s;
    s.bpm = 70;
    s.beats = 6;
    s.loop = false;
    s.seed = 4001;
    Part strings = MakePart(Inst::Strings, 0.55f, -0.2f, 0.5f);
    Melody(strings, 0, {{A4, 1}, {G4, 1}, {F4, 1}, {E4, 3}}, 0.7f);
    Part pad = MakePart(Inst::Pad, 0.5f, 0.2f, 0.5f);
    // Three chords of two beats match the six beats of the melody. The last begins at beat 4,
    // where the second low drum strikes.
    Chords(pad, {Minor(A3), Minor(D3), Add(Minor(A2), E3)}, 2, 1, 0, 0.6f, 0);
    Part low = MakePart(Inst::Taiko, 0.5f, 0, 0.5f);
    low.notes.push_back({0, 1, 45, 0.8f});
    low.notes.push_back({4, 1, 45, 0.6f});
    s.parts = {strings, pad, low};
    return Render(s, 2.5f);
}

Stereo JingleToHangar() {
    // Back to base: a plucked turn to C major with a bell on top.
    Song s;
    s.bpm = 100;
    s.beats = 5;
    s.loop = false;
    s.seed = 4002;
    Part pluck = MakePart(Inst::Pluck, 0.5f, 0.3f, 0.4f);
    // The first chord has four tones, so index 3 is its own E4, while in the plain G triad index 3
    // is the root an octave up.
    Arpeggio(pluck, {Add(Major(F3), E4), Major(G3)}, 1.5, 1, 0.25, {0, 1, 2, 3, 2, 1}, 12);
    for (int k : {C4, E4, G4, C5}) pluck.notes.push_back({3, 2, k, 0.7f});
    Part pad = MakePart(Inst::Pad, 0.45f, -0.2f, 0.5f);
    // The third chord starts at beat 3, together with the held pluck chord and the bell.
    Chords(pad, {Add(Major(F3), E4), Major(G3), Major(C3 + 12)}, 1.5, 1, 0, 0.5f, 0);
    Part bell = MakePart(Inst::Bell, 0.3f, 0.0f, 0.5f);
    bell.notes.push_back({3, 2, G5, 0.6f});
    s.parts = {pluck, pad, bell};
    return Render(s, 2.0f);
}

} // namespace soundgen
