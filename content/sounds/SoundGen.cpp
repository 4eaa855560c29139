/*
 * Turns sound names into audio clips by joining a static table of descriptions to the recipe
 * functions that synthesise the samples. A request enters through Make, which looks among the mono
 * recipes, then the stereo ones, then the catalogued radio names, and wraps the resulting samples
 * in an engine clip. RegisterSounds walks the table and gives the engine one closure per name that
 * leads back to Make. The name string is the only link between the table and the recipe lists, so
 * a new sound needs an entry in both; radio calls need just the table entry, because their
 * parameters are read from the name.
 */
#include "content/sounds/SoundGen.h"

#include "engine/audio/AudioClips.h"
#include "content/sounds/Recipes.h"

#include <functional>

namespace soundgen {

namespace {

using K = SoundKind;

// Array order is the order of Catalogue, of registration and of the Markdown rows. The about text
// is copied unescaped into a Markdown table cell, so it must not contain a vertical bar or a line
// break. Names have to be unique, since Find stops at the first match.
constexpr SoundInfo kSounds[] = {
    // Aircraft and weapons.
    {"engine", K::Effect, true, "Jet engine at cruise: low-passed brown-noise rumble, a 62 Hz saw hum with a slow wobble, band-passed pink-noise hiss and a faint compressor note; 2 s loop cross-faded at the seam. The player's engine source sets its pitch from the speed."},
    {"jet", K::Effect, true, "Turbine whine: sines at 1175, 2350 and 3525 Hz drifting slightly over band-passed pink-noise roar; 2 s loop."},
    {"prop", K::Effect, true, "Piston engine and propeller: 42 Hz blade beats shaping low-passed noise over a triangle hum; 1.5 s loop."},
    {"afterburner", K::Effect, true, "Reheat roar: low-passed pink and brown noise with random crackle; 2 s loop."},
    {"gun_shot", K::Effect, false, "One gun round: band-passed noise crack, low-passed noise body and a falling sine thump, saturated."},
    {"gun", K::Effect, false, "A burst of seven rounds at 14 per second, each varied in tone and level (the AI gun plays it on one shot in ten)."},
    {"gun_loop", K::Effect, true, "Continuous fire: 20 rounds in a 1 s loop, round tails wrapped into the start."},
    {"gun_reload", K::Effect, false, "Magazine empty: a metal latch, a swept noise slide and the lock closing."},
    {"missile_launch", K::Effect, false, "Launch: a rail thump and the motor lighting, its low-pass opening to 3.5 kHz then closing as it pulls away; 1.8 s."},
    {"rocket", K::Effect, true, "Missile motor in flight: pink-noise roar with a resonant band and a random flutter; 2 s loop. Missiles give it a random pitch in 0.5..1.5."},
    {"bomb_release", K::Effect, false, "Rack release: a falling sine clunk, a click and a short metal ring."},
    {"release", K::Effect, false, "Missile leaving its pylon: a high metal latch."},
    {"lock_beep", K::Effect, false, "Seeker beep: 90 ms at 1250 Hz, sine and soft square."},
    {"lock_tone", K::Effect, true, "Lock complete: a steady 2100 Hz tone with its octave, 0.5 s of whole cycles (seamless loop)."},
    {"warning", K::Effect, true, "Missile warning: alternating 960 and 1280 Hz beeps, 0.5 s loop."},
    {"explosion_small", K::Effect, false, "Small blast: noise crack, a falling low-pass roar, a low sine boom and debris crackle; about 1 s."},
    {"explosion", K::Effect, false, "Medium blast, as the small one with a longer roar and deeper boom; 1.5 s."},
    {"explosion_big", K::Effect, false, "Big blast with a brown-noise rumble and two later break-up blasts; 3.4 s."},
    {"hit", K::Effect, false, "Bullet on metal: a hard noise tick and five short random rings between 1.5 and 5.2 kHz."},
    {"glass_hit", K::Effect, false, "Canopy crack for the hit mark: a high-passed noise split and 28 random glass pings falling away."},
    {"flare", K::Effect, false, "Decoy flare: cartridge pop and a high-passed hiss of the burn."},
    // Interface.
    {"click", K::Interface, false, "Button press: a 2.2 kHz tick, 45 ms."},
    {"click_back", K::Interface, false, "Back / close: a short falling tick from 1.4 kHz."},
    {"select", K::Interface, false, "Selection: two triangle blips, 880 then 1320 Hz."},
    {"toggle", K::Interface, false, "On/off toggle: a filtered pulse chirp."},
    {"purchase", K::Interface, false, "Purchase: two FM bell notes, G6 and C7 (coins)."},
    {"error", K::Interface, false, "Not allowed / not enough money: a low double buzz."},
    {"popup", K::Interface, false, "Window opening: a soft rising sweep of sine and filtered noise."},
    {"wheel_tick", K::Interface, false, "Reward wheel peg: a short resonant wooden tick."},
    {"next_wave", K::Interface, false, "Next wave inbound: two brass-like A minor stabs, the second an octave up."},
    {"kill", K::Interface, false, "Kill reward: two FM bells, A6 and E7."},
    {"rank_up", K::Interface, false, "League announcement: rising C major bell arpeggio with a shimmer."},
    {"intro", K::Interface, false, "Splash sting: a low hit, a D chord opening up and a jet passing over; 2.8 s."},
    // Radio calls: made-up syllables of each language through a radio channel.
    {"radio_en_kill_0", K::Radio, false, "English-sounding kill call, excited and rising, one or two short words in about a second (formant voice, band-limited, overdriven, squelch at both ends)."},
    {"radio_en_kill_1", K::Radio, false, "Second English kill call."},
    {"radio_en_kill_2", K::Radio, false, "Third English kill call."},
    {"radio_en_death_0", K::Radio, false, "English-sounding death call, slower and falling, under two seconds."},
    {"radio_en_death_1", K::Radio, false, "Second English death call."},
    {"radio_fa_kill_0", K::Radio, false, "Persian-sounding kill call (long vowels, fricatives kh, gh, sh)."},
    {"radio_fa_kill_1", K::Radio, false, "Second Persian kill call."},
    {"radio_fa_kill_2", K::Radio, false, "Third Persian kill call."},
    {"radio_fa_death_0", K::Radio, false, "Persian-sounding death call."},
    {"radio_fa_death_1", K::Radio, false, "Second Persian death call."},
    // Music.
    {"music_hangar", K::Music, true, "Hangar theme: D major I-vi-IV-V at 96 bpm; pad, plucked-string arpeggio, bass, soft drums, a string tune in the second half; 40 s loop."},
    {"music_level1", K::Music, true, "Level 1: A minor, 120 bpm, four on the floor, eighth-note bass, brass stabs and a pulse lead; 32 s loop."},
    {"music_level2", K::Music, true, "Level 2: E minor, 128 bpm, broken beat, sixteenth arpeggio, pad and lead; 30 s loop."},
    {"music_level3", K::Music, true, "Level 3: D minor, 100 bpm half time, war drums, toms, string ostinato and horns; 38 s loop."},
    {"music_level4", K::Music, true, "Level 4: B minor, 140 bpm, syncopated kick, claps, racing arpeggio and lead; 27 s loop."},
    {"music_level5", K::Music, true, "Level 5: F minor, 112 bpm, dark half-time drums, sub bass, pad and a bell motif; 34 s loop."},
    {"music_level15", K::Music, true, "Naval level: G minor in twelve-eight at 88 bpm, rolling toms, strings, horn call and a ship's bell; 44 s loop."},
    {"music_dogfight", K::Music, true, "Dogfight track: E minor, 150 bpm, driving drums, sixteenth bass, lead riff and brass hits; 26 s loop."},
    {"jingle_victory", K::Jingle, false, "Victory: a C major brass fanfare over strings and timpani, ending on a full chord."},
    {"jingle_defeat", K::Jingle, false, "Defeat: a slow falling string line in A minor over a low pad."},
    {"jingle_tohangar", K::Jingle, false, "Back to the hangar: a plucked turn from F to G to C with a bell."},
};

// Takes the buffer by value so its samples can be moved into the clip instead of copied. Moving
// m.s leaves m.rate untouched, so the evaluation order of the arguments does not matter.
std::shared_ptr<engine::AudioClip> FromMono(std::string_view name, Mono m) {
    return engine::AudioClip::Create(std::string(name), 1, m.rate, std::move(m.s));
}

// Same as FromMono but with two channels. The sample buffer is handed over as it is, so the recipe
// must already have laid out left and right the way the engine expects.
std::shared_ptr<engine::AudioClip> FromStereo(std::string_view name, Stereo s) {
    return engine::AudioClip::Create(std::string(name), 2, s.rate, std::move(s.s));
}

// Expects a name already found in the catalogue, as nothing is validated here. For
// "radio_fa_kill_2" the two characters after the six of "radio_" are "fa", "_kill_" is present and
// the last character gives 2, so the call becomes RadioChatter(Fa, Kill, 2).
std::shared_ptr<engine::AudioClip> MakeRadio(std::string_view name) {
    // radio_<lang>_<call>_<n>
    const RadioLang lang = name.substr(6, 2) == "fa" ? RadioLang::Fa : RadioLang::En;
    // Both choices have a fallback: a language other than "fa" counts as English, and a name
    // without "_kill_" counts as a death call. A third language or call type therefore needs its
    // own test here.
    const RadioCall call = name.find("_kill_") != std::string_view::npos ? RadioCall::Kill : RadioCall::Death;
    // Reads one digit, which limits variants to 0 through 9; "_12" would be taken as 2.
    const int variant = name.back() - '0';
    return FromMono(name, RadioChatter(lang, call, variant));
}

} // namespace

// The span views the static table, so it stays valid for the whole run and costs no copy.
std::span<const SoundInfo> Catalogue() { return kSounds; }

// Linear search with an exact, case-sensitive match. The returned pointer refers to the static
// table, so callers may keep it and must not free it.
const SoundInfo* Find(std::string_view name) {
    for (const SoundInfo& s : kSounds)
        if (name == s.name) return &s;
    return nullptr;
}

// Synthesises anew on each call and keeps no result, so repeated calls repeat the full work. Mono
// and stereo names are matched against the lists below without consulting kSounds.
std::shared_ptr<engine::AudioClip> Make(std::string_view name) {
    // std::function lets plain recipes and lambdas with a bound argument share one list; Explosion
    // needs the lambdas because it takes a size. The list is built on the first call, and the
    // language makes that initialisation thread-safe.
    static const std::pair<std::string_view, std::function<Mono()>> effects[] = {
        {"engine", EngineDrone},
        {"jet", JetWhine},
        {"prop", PropellerDrone},
        {"afterburner", Afterburner},
        {"gun_shot", GunShot},
        {"gun", GunBurst},
        {"gun_loop", GunLoop},
        {"gun_reload", GunReload},
        {"missile_launch", MissileLaunch},
        {"rocket", RocketMotor},
        {"bomb_release", BombRelease},
        {"release", ReleaseClick},
        {"lock_beep", LockBeep},
        {"lock_tone", LockTone},
        {"warning", MissileWarning},
        {"explosion_small", [] { return Explosion(0); }},
        {"explosion", [] { return Explosion(1); }},
        {"explosion_big", [] { return Explosion(2); }},
        {"hit", BulletHit},
        {"glass_hit", GlassHit},
        {"flare", Flare},
        {"click", UiClick},
        {"click_back", UiBack},
        {"select", UiSelect},
        {"toggle", UiToggle},
        {"purchase", UiPurchase},
        {"error", UiError},
        {"popup", UiPopup},
        {"wheel_tick", WheelTick},
        {"next_wave", NextWave},
        {"kill", KillReward},
        {"rank_up", RankUp},
        {"intro", Intro},
    };
    // Kept apart from the mono list because the return type differs and decides which wrapper is
    // used. Level numbers jump from 5 to 15, so they cannot be derived from the position in the
    // list.
    static const std::pair<std::string_view, std::function<Stereo()>> music[] = {
        {"music_hangar", HangarTheme},
        {"music_level1", [] { return LevelMusic(1); }},
        {"music_level2", [] { return LevelMusic(2); }},
        {"music_level3", [] { return LevelMusic(3); }},
        {"music_level4", [] { return LevelMusic(4); }},
        {"music_level5", [] { return LevelMusic(5); }},
        {"music_level15", [] { return LevelMusic(15); }},
        {"music_dogfight", DogfightTrack},
        {"jingle_victory", JingleVictory},
        {"jingle_defeat", JingleDefeat},
        {"jingle_tohangar", JingleToHangar},
    };
    // Only the matching recipe is run; the entries before it cost just a string comparison.
    for (const auto& [n, make] : effects)
        if (n == name) return FromMono(name, make());
    for (const auto& [n, make] : music)
        if (n == name) return FromStereo(name, make());
    // The Find test meets MakeRadio's precondition. "radio_en_kill_7" would parse without trouble,
    // but it is not in the catalogue and so yields nullptr.
    if (name.starts_with("radio_") && Find(name)) return MakeRadio(name);
    return nullptr;
}

// Hands over closures rather than finished clips, so this loop itself synthesises nothing.
void RegisterSounds(bool cache) {
    for (const SoundInfo& s : kSounds) {
        // The closure below captures this string by value because the local ends with each
        // iteration; a captured reference would dangle by the time the engine calls it.
        const std::string name = s.name;
        engine::AudioClips::Register(name, kRecipeVersion, [name] { return Make(name); });
    }
    // Without caching the engine's folder setting is left as it was, not cleared.
    if (cache) engine::AudioClips::SetCacheFolder("sounds");
}

std::string CatalogueMarkdown() {
    // The switch has no default, so a compiler can warn when a new SoundKind is not handled.
    auto kind = [](SoundKind k) {
        switch (k) {
        case SoundKind::Effect: return "effect";
        case SoundKind::Interface: return "interface";
        case SoundKind::Radio: return "radio";
        case SoundKind::Music: return "music";
        case SoundKind::Jingle: return "jingle";
        }
        // Reached only for a value outside the enumerators; the cell then stays blank.
        return "";
    };
    // Four columns, matching the four cells appended per sound. A row comes out as "| `lock_tone`
    // | effect | yes | Lock complete: ... |".
    std::string out = "| Name | Kind | Loops | How it is made |\n|---|---|---|---|\n";
    for (const SoundInfo& s : kSounds) {
        out += "| `";
        out += s.name;
        out += "` | ";
        out += kind(s.kind);
        out += " | ";
        out += s.loops ? "yes" : "no";
        out += " | ";
        out += s.about;
        out += " |\n";
    }
    return out;
}

} // namespace soundgen
