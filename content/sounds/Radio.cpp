// Pilot radio calls: a small formant voice speaking made-up syllables with the
// rhythm and sounds of each language, heard through a narrow, overdriven radio
// channel between two squelch bursts. Kill calls are quick and rise; death calls
// are slower and fall.
#include "content/sounds/Recipes.h"

#include <algorithm>
#include <string>

namespace soundgen {

namespace {

constexpr int R = kEffectRate;
// Speech of one call, at most about this long (a word already begun is finished).
constexpr float kKillSpeechSeconds = 0.75f;
constexpr float kDeathSpeechSeconds = 1.1f;

// The three resonances that make one vowel differ from another. RadioChatter runs a single buzzing
// source through one band filter for each of them.
struct Formants {
    float f1, f2, f3;
};

enum class Kind { Vowel, Fricative, Plosive, Nasal, Gap };

// One sound of the phrase. A default segment is a gap, and its neutral formants still matter,
// because the filters keep gliding towards them during the silence.
struct Segment {
    Kind kind = Kind::Gap;
    Formants formants{500, 1500, 2500};
    float noiseHz = 0; // fricatives and bursts
    float seconds = 0.1f;
};

// Vowel formants of an adult voice (Hz).
constexpr Formants kA{730, 1090, 2440};
constexpr Formants kAa{750, 1000, 2500};
constexpr Formants kE{530, 1840, 2480};
constexpr Formants kI{300, 2250, 3000};
constexpr Formants kO{570, 840, 2410};
constexpr Formants kU{320, 870, 2240};
constexpr Formants kAe{660, 1720, 2410};
constexpr Formants kNasal{260, 1150, 2500};

// The raw material Phrase draws from. Entries are picked with equal chance, so listing one twice
// doubles its share: kAa stands for two of the seven vowels in the Fa list.
struct Inventory {
    std::vector<Formants> vowels;
    std::vector<std::pair<Kind, float>> consonants; // kind and noise centre
    float longVowel;                                // chance of a long vowel
    float closed;                                   // chance a syllable ends in a consonant
    float syllableSeconds;
};

Inventory InventoryFor(RadioLang lang) {
    if (lang == RadioLang::Fa)
        return {{kAa, kAa, kA, kE, kI, kO, kU},
                {{Kind::Fricative, 1500}, {Kind::Fricative, 1200}, {Kind::Fricative, 5200}, {Kind::Fricative, 2900},
                 {Kind::Plosive, 3500}, {Kind::Plosive, 2500}, {Kind::Plosive, 900}, {Kind::Nasal, 0}, {Kind::Nasal, 0}},
                0.45f,
                0.55f,
                0.17f};
    return {{kA, kE, kI, kO, kU, kAe, kAe},
            {{Kind::Plosive, 3800}, {Kind::Plosive, 2200}, {Kind::Plosive, 1000}, {Kind::Fricative, 5500},
             {Kind::Fricative, 3800}, {Kind::Fricative, 2700}, {Kind::Nasal, 0}, {Kind::Nasal, 0}},
            0.15f,
            0.45f,
            0.14f};
}

// Builds the phrase word by word. Each word has one to three syllables of consonant, vowel and
// perhaps a closing consonant, and is followed by a short gap.
std::vector<Segment> Phrase(Rng& rng, const Inventory& inv, RadioCall call) {
    std::vector<Segment> out;
    const int words = call == RadioCall::Kill ? rng.Int(2, 3) : rng.Int(3, 4);
    const float pace = call == RadioCall::Kill ? 0.85f : 1.15f;
    // A call is a short shout between the fighting: words stop once the call has its length.
    const float budget = call == RadioCall::Kill ? kKillSpeechSeconds : kDeathSpeechSeconds;
    float spoken = 0;
    auto consonant = [&](float len) {
        const auto& [kind, hz] = inv.consonants[static_cast<size_t>(rng.Int(0, static_cast<int>(inv.consonants.size()) - 1))];
        Segment s;
        s.kind = kind;
        s.noiseHz = hz;
        // Consonants of all kinds take the nasal formants, but only Nasal is voiced with them. For
        // the others they just set where the filters move before the next vowel.
        s.formants = kNasal;
        s.seconds = (kind == Kind::Plosive ? 0.035f : kind == Kind::Nasal ? 0.06f : 0.08f) * len;
        out.push_back(s);
    };
    for (int w = 0; w < words; ++w) {
        const int syllables = rng.Int(1, 3);
        for (int s = 0; s < syllables; ++s) {
            consonant(pace);
            Segment v;
            v.kind = Kind::Vowel;
            v.formants = inv.vowels[static_cast<size_t>(rng.Int(0, static_cast<int>(inv.vowels.size()) - 1))];
            // For example, a long vowel in a Fa death call lasts 0.17 * 1.15 * 1.7, about 0.33 s,
            // before the random 20 percent either way.
            v.seconds = inv.syllableSeconds * pace * (rng.Uniform() < inv.longVowel ? 1.7f : 1.0f) * rng.Range(0.8f, 1.2f);
            out.push_back(v);
            if (rng.Uniform() < inv.closed) consonant(pace * 0.8f);
        }
        Segment gap;
        gap.seconds = rng.Range(0.04f, 0.1f) * pace;
        out.push_back(gap);
        // The total includes gaps and is checked only after a whole word, so there is at least one
        // word and the last may run over the budget.
        spoken = 0;
        for (const Segment& seg : out) spoken += seg.seconds;
        if (spoken >= budget) break;
    }
    return out;
}

} // namespace

Mono RadioChatter(RadioLang lang, RadioCall call, int variant) {
    // The seed depends only on the arguments, so a call can be reproduced. Keep variant between 0
    // and 9: a 10 would carry into the digit that stands for the call.
    Rng rng(300 + static_cast<uint64_t>(lang) * 100 + static_cast<uint64_t>(call) * 10 + static_cast<uint64_t>(variant));
    const Inventory inv = InventoryFor(lang);
    const std::vector<Segment> phrase = Phrase(rng, inv, call);
    float speech = 0;
    for (const Segment& s : phrase) speech += s.seconds;

    const float lead = 0.09f, tail = 0.14f;
    Mono m;
    m.rate = R;
    m.s.assign(static_cast<size_t>((lead + speech + tail) * R), 0.0f);

    // The voice.
    const float baseF0 = (lang == RadioLang::Fa ? 118.0f : 126.0f) * rng.Range(0.92f, 1.08f);
    Osc glottis;
    Svf f1, f2, f3, fric;
    OnePole smooth1, smooth2, smooth3, level;
    // Formant targets jump from segment to segment. Smoothing them at 40 Hz makes the resonances
    // slide, as a moving mouth does.
    smooth1.SetLowPass(40, R);
    smooth2.SetLowPass(40, R);
    smooth3.SetLowPass(40, R);
    level.SetLowPass(120, R);
    float jitter = 1.0f;
    size_t at = static_cast<size_t>(lead * R);
    float elapsed = 0;
    for (const Segment& seg : phrase) {
        const size_t n = static_cast<size_t>(seg.seconds * R);
        for (size_t i = 0; i < n && at + i < m.s.size(); ++i) {
            const float local = static_cast<float>(i) / R;
            const float progress = (elapsed + local) / speech;
            // Intonation: kill calls climb to the end, death calls sink.
            const float contour = call == RadioCall::Kill ? 1.0f + 0.25f * progress * progress : 1.1f - 0.25f * progress;
            // A new pitch error of up to 1.5 percent every 256 samples, and at each segment start,
            // keeps the voice from sounding mechanical.
            if (i % 256 == 0) jitter = rng.Range(0.985f, 1.015f);
            const double f0 = baseF0 * contour * jitter * (1.0f + 0.06f * std::sin(static_cast<float>(kTwoPi) * 5.0f * (elapsed + local)));
            const bool voiced = seg.kind == Kind::Vowel || seg.kind == Kind::Nasal;
            // The oscillator also runs through unvoiced segments, muted, so its phase moves on
            // without a restart.
            const float source = glottis.Saw(f0, R) * (voiced ? 1.0f : 0.0f);
            const Formants& f = seg.formants;
            f1.Set(smooth1.Low(f.f1), 8.0, R);
            f2.Set(smooth2.Low(f.f2), 10.0, R);
            f3.Set(smooth3.Low(f.f3), 12.0, R);
            float v = f1.Band(source) * 1.0f + f2.Band(source) * 0.55f + f3.Band(source) * 0.25f;
            if (seg.kind == Kind::Nasal) v *= 0.45f;
            if (seg.kind == Kind::Fricative) {
                fric.Set(seg.noiseHz, 2.0, R);
                v += fric.Band(rng.Bipolar()) * 0.5f;
            }
            // The first half of a plosive is the closed mouth, with no noise. The burst comes at
            // the midpoint and dies within milliseconds.
            if (seg.kind == Kind::Plosive && local > seg.seconds * 0.5f) {
                fric.Set(seg.noiseHz, 1.0, R);
                v += fric.Band(rng.Bipolar()) * 0.9f * Decay(local - seg.seconds * 0.5f, 0.008f);
            }
            // The smoothed gate lets the voice fade in and out around gaps, where a hard switch
            // would click.
            const float gate = level.Low(seg.kind == Kind::Gap ? 0.0f : 1.0f);
            m.s[at + i] += v * gate;
        }
        at += n;
        elapsed += seg.seconds;
    }
    // The overdrive below depends on level, so the voice is brought to a fixed peak first and all
    // calls distort alike.
    Normalize(m.s, 0.8f);

    // The radio: squelch at both ends, a narrow band, overdrive and hiss.
    const size_t end = static_cast<size_t>((lead + speech) * R);
    Svf hp1, hp2, lp1, lp2, hissBand;
    // Two filters in series on each side give steeper edges to the band from 380 to 2900 Hz.
    hp1.Set(380, 0.7, R);
    hp2.Set(380, 0.7, R);
    lp1.Set(2900, 0.7, R);
    lp2.Set(2900, 0.7, R);
    hissBand.Set(2000, 0.5, R);
    const float drive = 3.5f;
    for (size_t i = 0; i < m.s.size(); ++i) {
        const float t = static_cast<float>(i) / R;
        float v = m.s[i];
        // Drawn for each sample, even before speech starts, so the noise filter runs without a
        // break between the three sections.
        const float hiss = hissBand.Band(rng.Bipolar());
        if (t < lead) v += hiss * 0.9f * Decay(t, 0.03f) + (i < 40 ? 0.6f : 0.0f); // key-up burst and click
        else if (i >= end) v += hiss * 1.1f * Decay(t - lead - speech, 0.05f);      // the release squelch
        else v += hiss * 0.06f;
        v = hp2.High(hp1.High(v));
        v = lp2.Low(lp1.Low(v));
        // Dividing by tanh(drive) maps 1.0 back to 1.0, while quieter parts come up strongly: 0.5
        // becomes about 0.94. This gives the squashed loudness of a radio. The hiss was added
        // earlier and is squashed with the voice.
        m.s[i] = std::tanh(v * drive) / std::tanh(drive);
    }
    FadeEdges(m.s, 1, 20, 400);
    Normalize(m.s, 0.8f);
    return m;
}

} // namespace soundgen
