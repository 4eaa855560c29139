// Effects and interface sounds, each made from noise, oscillators and filters.
#include "content/sounds/Recipes.h"

#include <algorithm>

namespace soundgen {

namespace {

constexpr int R = kEffectRate;

Mono Blank(double seconds) {
    Mono m;
    m.rate = R;
    m.s.assign(static_cast<size_t>(seconds * R), 0.0f);
    return m;
}

float T(size_t i) { return static_cast<float>(i) / R; }

/// A struck metal or glass partial: a sine that dies away.
float Ping(float t, double hz, float tau) {
    return t < 0 ? 0.0f : static_cast<float>(std::sin(kTwoPi * hz * t)) * Decay(t, tau);
}

/// A small bell from two-operator FM, its brightness falling as it rings.
float Bell(float t, double hz, float tau, float index = 2.0f) {
    if (t < 0) return 0.0f;
    const double mod = index * Decay(t, tau * 0.5f) * std::sin(kTwoPi * hz * 1.4 * t);
    return static_cast<float>(std::sin(kTwoPi * hz * t + mod)) * Decay(t, tau);
}

/// Adds a one-shot `shot` into `out` at frame `at` with gain g (wrapping when `wrap`).
void Place(std::vector<float>& out, const std::vector<float>& shot, size_t at, float g, bool wrap = false) {
    for (size_t i = 0; i < shot.size(); ++i) {
        size_t j = at + i;
        if (j >= out.size()) {
            if (!wrap) break;
            j %= out.size();
        }
        out[j] += shot[i] * g;
    }
}

/// One gun round: the muzzle crack, the thump of the charge and the body of the blast.
std::vector<float> Round(Rng& rng, float tone) {
    Mono m = Blank(0.22);
    Svf crack, body;
    crack.Set(2600 * tone, 0.8, R);
    body.Set(850 * tone, 0.7, R);
    Osc thump;
    for (size_t i = 0; i < m.s.size(); ++i) {
        const float t = T(i);
        const float n = rng.Bipolar();
        const double sweep = 55.0 + 75.0 * Decay(t, 0.015f);
        float v = crack.Band(n) * 1.6f * Decay(t, 0.006f);
        v += body.Low(n) * 1.2f * Decay(t, 0.045f);
        v += thump.Sine(sweep * tone, R) * 0.9f * Decay(t, 0.035f);
        m.s[i] = Saturate(v * 1.8f);
    }
    FadeEdges(m.s, 1, 0, 200);
    return m.s;
}

/// A metal latch: a sharp tick and the ring of the part that moved.
std::vector<float> Latch(Rng& rng, double ring, float level) {
    Mono m = Blank(0.12);
    Svf tick;
    tick.Set(3200, 1.2, R);
    for (size_t i = 0; i < m.s.size(); ++i) {
        const float t = T(i);
        m.s[i] = level * (tick.Band(rng.Bipolar()) * 2.0f * Decay(t, 0.004f) + 0.35f * Ping(t, ring, 0.025f) +
                          0.2f * Ping(t, ring * 1.47, 0.018f));
    }
    return m.s;
}

} // namespace

Mono EngineDrone() {
    // Two seconds of a fighter's engine at cruise: the rumble of the exhaust, the
    // low hum of the spool and a faint compressor note. The game sets the pitch.
    const double loop = 2.0, fade = 0.25;
    Mono m = Blank(loop + fade);
    Rng rng(101);
    BrownNoise brown;
    PinkNoise pink;
    OnePole rumble;
    rumble.SetLowPass(180, R);
    Svf hum, hiss;
    hum.Set(420, 0.9, R);
    hiss.Set(950, 0.7, R);
    Osc a, b, c;
    for (size_t i = 0; i < m.s.size(); ++i) {
        const float t = T(i);
        const float wobble = 1.0f + 0.08f * static_cast<float>(std::sin(kTwoPi * 1.5 * t));
        float v = rumble.Low(brown.Next(rng)) * 1.4f;
        v += hum.Low(a.Saw(62.0, R) + 0.5f * b.Saw(124.5, R)) * 0.45f * wobble;
        v += hiss.Band(pink.Next(rng)) * 0.35f;
        v += c.Sine(742.0 + 3.0 * std::sin(kTwoPi * 0.5 * t), R) * 0.05f;
        m.s[i] = v;
    }
    CrossfadeLoop(m.s, 1, static_cast<int>(loop * R), static_cast<int>(fade * R));
    Normalize(m.s, 0.8f);
    return m;
}

Mono JetWhine() {
    // The turbine's high whine over a band of roar; loops for as long as a jet flies.
    const double loop = 2.0, fade = 0.25;
    Mono m = Blank(loop + fade);
    Rng rng(102);
    PinkNoise pink;
    Svf roar, air;
    roar.Set(1800, 1.4, R);
    air.Set(5200, 0.6, R);
    Osc w1, w2, w3;
    for (size_t i = 0; i < m.s.size(); ++i) {
        const float t = T(i);
        const double drift = 1.0 + 0.004 * std::sin(kTwoPi * 3.7 * t);
        const float n = pink.Next(rng);
        float v = roar.Band(n) * 0.9f + air.High(n) * 0.25f;
        v += w1.Sine(2350.0 * drift, R) * 0.16f + w2.Sine(3525.0 * drift, R) * 0.08f;
        v += w3.Sine(1175.0 * drift, R) * 0.06f;
        m.s[i] = v;
    }
    CrossfadeLoop(m.s, 1, static_cast<int>(loop * R), static_cast<int>(fade * R));
    Normalize(m.s, 0.7f);
    return m;
}

Mono PropellerDrone() {
    // A piston engine and its propeller: blade beats on top of exhaust pops.
    const double loop = 1.5, fade = 0.2;
    Mono m = Blank(loop + fade);
    Rng rng(103);
    OnePole low;
    low.SetLowPass(700, R);
    Osc body;
    const double bladeHz = 42.0;
    for (size_t i = 0; i < m.s.size(); ++i) {
        const float t = T(i);
        double ph = t * bladeHz;
        ph -= std::floor(ph);
        const float beat = Decay(static_cast<float>(ph / bladeHz), 0.006f);
        const float n = low.Low(rng.Bipolar());
        m.s[i] = n * (0.4f + 1.6f * beat) + body.Triangle(bladeHz * 2.0, R) * 0.35f * (0.5f + beat);
    }
    CrossfadeLoop(m.s, 1, static_cast<int>(loop * R), static_cast<int>(fade * R));
    Normalize(m.s, 0.75f);
    return m;
}

Mono Afterburner() {
    // Full reheat: a wide roar with the crackle of unburnt fuel.
    const double loop = 2.0, fade = 0.25;
    Mono m = Blank(loop + fade);
    Rng rng(104);
    PinkNoise pink;
    BrownNoise brown;
    Svf roar;
    roar.Set(1100, 0.6, R);
    for (size_t i = 0; i < m.s.size(); ++i) {
        const float crackle = rng.Uniform() < 0.004f ? rng.Bipolar() * 1.5f : 0.0f;
        m.s[i] = roar.Low(pink.Next(rng)) * 1.2f + brown.Next(rng) * 0.5f + crackle;
    }
    CrossfadeLoop(m.s, 1, static_cast<int>(loop * R), static_cast<int>(fade * R));
    Normalize(m.s, 0.8f);
    return m;
}

Mono GunShot() {
    Rng rng(110);
    Mono m;
    m.rate = R;
    m.s = Round(rng, 1.0f);
    Normalize(m.s, 0.9f);
    return m;
}

Mono GunBurst() {
    // Seven rounds at fourteen a second, each a little different.
    Mono m = Blank(0.72);
    Rng rng(111);
    for (int k = 0; k < 7; ++k) {
        const auto shot = Round(rng, rng.Range(0.9f, 1.1f));
        const size_t at = static_cast<size_t>((k / 14.0 + rng.Range(0.0f, 0.004f)) * R);
        Place(m.s, shot, at, rng.Range(0.8f, 1.0f));
    }
    Normalize(m.s, 0.9f);
    FadeEdges(m.s, 1, 0, 400);
    return m;
}

Mono GunLoop() {
    // One second of continuous fire at twenty rounds a second; round tails wrap into the start.
    Mono m = Blank(1.0);
    Rng rng(112);
    for (int k = 0; k < 20; ++k) {
        const auto shot = Round(rng, rng.Range(0.92f, 1.08f));
        Place(m.s, shot, static_cast<size_t>(k) * m.s.size() / 20, rng.Range(0.85f, 1.0f), true);
    }
    Normalize(m.s, 0.85f);
    return m;
}

Mono GunReload() {
    // The magazine runs dry: a latch, the slide of the feed and the lock closing.
    Mono m = Blank(0.55);
    Rng rng(113);
    Place(m.s, Latch(rng, 1900, 1.0f), 0, 1.0f);
    Svf slide;
    for (size_t i = static_cast<size_t>(0.07 * R); i < static_cast<size_t>(0.32 * R); ++i) {
        const float t = T(i) - 0.07f;
        slide.Set(900 + 2400 * t, 2.0, R);
        m.s[i] += slide.Band(rng.Bipolar()) * 0.5f * std::sin(static_cast<float>(kPi) * t / 0.25f);
    }
    Place(m.s, Latch(rng, 1500, 1.2f), static_cast<size_t>(0.36 * R), 1.0f);
    Normalize(m.s, 0.85f);
    return m;
}

Mono MissileLaunch() {
    // The thump of the rail, then the motor lighting and pulling away.
    Mono m = Blank(1.8);
    Rng rng(120);
    Svf flame;
    OnePole low;
    low.SetLowPass(300, R);
    Osc thump;
    for (size_t i = 0; i < m.s.size(); ++i) {
        const float t = T(i);
        const float ignite = std::clamp((t - 0.05f) / 0.25f, 0.0f, 1.0f);
        const double cutoff = 300 + 3200 * ignite * Decay(std::max(0.0f, t - 0.5f), 0.9f);
        flame.Set(cutoff, 0.9, R);
        const float n = rng.Bipolar();
        float v = flame.Low(n) * 1.3f * ignite * Decay(std::max(0.0f, t - 0.35f), 0.7f);
        v += low.Low(n) * 0.8f * Decay(t, 0.12f);
        v += thump.Sine(70.0 * (1.0 + Decay(t, 0.03f)), R) * 0.8f * Decay(t, 0.1f);
        if (t > 0.08f && rng.Uniform() < 0.003f) v += rng.Bipolar() * Decay(t, 0.6f);
        m.s[i] = Saturate(v * 1.4f);
    }
    Normalize(m.s, 0.9f);
    FadeEdges(m.s, 1, 0, 1000);
    return m;
}

Mono RocketMotor() {
    // A missile in flight: a hard roar that flutters; loops.
    const double loop = 2.0, fade = 0.25;
    Mono m = Blank(loop + fade);
    Rng rng(121);
    PinkNoise pink;
    Svf roar, tone;
    roar.Set(2500, 0.7, R);
    tone.Set(700, 3.0, R);
    float flutter = 1.0f, target = 1.0f;
    for (size_t i = 0; i < m.s.size(); ++i) {
        if (i % (R / 18) == 0) target = rng.Range(0.7f, 1.2f);
        flutter += (target - flutter) * 0.002f;
        const float n = pink.Next(rng);
        float v = (roar.Low(n) + tone.Band(n) * 0.6f) * flutter;
        if (rng.Uniform() < 0.002f) v += rng.Bipolar() * 0.8f;
        m.s[i] = v;
    }
    CrossfadeLoop(m.s, 1, static_cast<int>(loop * R), static_cast<int>(fade * R));
    Normalize(m.s, 0.8f);
    return m;
}

Mono BombRelease() {
    // The rack lets go: a heavy clunk with a short metal ring.
    Mono m = Blank(0.4);
    Rng rng(122);
    Osc body;
    Svf click;
    click.Set(2000, 1.0, R);
    for (size_t i = 0; i < m.s.size(); ++i) {
        const float t = T(i);
        float v = body.Sine(90.0 + 70.0 * Decay(t, 0.02f), R) * Decay(t, 0.05f);
        v += click.Band(rng.Bipolar()) * 1.5f * Decay(t, 0.005f);
        v += 0.25f * Ping(t, 1370, 0.08f) + 0.15f * Ping(t, 2210, 0.06f);
        m.s[i] = v;
    }
    Normalize(m.s, 0.85f);
    return m;
}

Mono ReleaseClick() {
    // A missile leaving its pylon: a lighter, higher latch.
    Mono m = Blank(0.2);
    Rng rng(123);
    Place(m.s, Latch(rng, 2600, 1.0f), 0, 1.0f);
    Normalize(m.s, 0.8f);
    return m;
}

Mono LockBeep() {
    // One beep of the seeker finding a target.
    Mono m = Blank(0.09);
    Osc o;
    for (size_t i = 0; i < m.s.size(); ++i) m.s[i] = o.Pulse(1250.0, R, 0.5) * 0.3f + static_cast<float>(std::sin(kTwoPi * 1250.0 * T(i))) * 0.5f;
    Svf soft;
    soft.Set(4000, 0.7, R);
    for (float& v : m.s) v = soft.Low(v);
    FadeEdges(m.s, 1, 60, 120);
    Normalize(m.s, 0.6f);
    return m;
}

Mono LockTone() {
    // The steady tone of a completed lock: whole cycles only, so the loop has no seam.
    const int frames = R / 2; // 2100 Hz fits 1050 times in half a second
    Mono m = Blank(0.5);
    m.s.resize(static_cast<size_t>(frames));
    for (size_t i = 0; i < m.s.size(); ++i) {
        const double t = static_cast<double>(i) / R;
        m.s[i] = static_cast<float>(0.45 * std::sin(kTwoPi * 2100.0 * t) + 0.12 * std::sin(kTwoPi * 4200.0 * t));
    }
    return m;
}

Mono MissileWarning() {
    // Two alternating beeps a half second: a missile is coming. Loops.
    Mono m = Blank(0.5);
    for (size_t i = 0; i < m.s.size(); ++i) {
        const float t = T(i);
        const bool first = t < 0.25f;
        const float local = first ? t : t - 0.25f;
        const double hz = first ? 960.0 : 1280.0;
        const float env = local < 0.16f ? std::min(1.0f, std::min(local, 0.16f - local) / 0.004f) : 0.0f;
        m.s[i] = env * static_cast<float>(0.5 * std::sin(kTwoPi * hz * t) + 0.2 * std::sin(kTwoPi * hz * 3 * t));
    }
    Normalize(m.s, 0.6f);
    return m;
}

Mono Explosion(int size) {
    // The blast: a crack, a falling roar and a low boom, with debris for the larger ones.
    const float scale = size == 0 ? 0.6f : size == 1 ? 1.0f : 1.7f;
    Mono m = Blank(1.2 * scale + (size == 2 ? 1.4 : 0.3));
    Rng rng(130 + static_cast<uint64_t>(size));
    Svf roar;
    BrownNoise brown;
    Osc boom;
    const float tau = 0.25f * scale * scale;
    for (size_t i = 0; i < m.s.size(); ++i) {
        const float t = T(i);
        const float n = rng.Bipolar();
        roar.Set(250 + (3200 / scale) * Decay(t, 0.12f * scale), 0.8, R);
        float v = n * 1.5f * Decay(t, 0.004f);
        v += roar.Low(n) * 1.5f * Decay(t, tau);
        v += boom.Sine((35.0 + 60.0 / scale * Decay(t, 0.05f)) , R) * 1.2f * Decay(t, 0.15f * scale);
        v += brown.Next(rng) * 0.6f * Decay(t, tau * 2.0f) * std::min(1.0f, t / 0.03f);
        if (t > 0.05f && t < 0.9f * scale && rng.Uniform() < 0.0015f * scale) v += rng.Bipolar() * 1.2f * Decay(t, 0.5f * scale);
        m.s[i] = v;
    }
    if (size == 2) {
        // Secondary blasts as the airframe breaks up.
        for (float at : {0.35f, 0.8f}) {
            Rng r2(static_cast<uint64_t>(at * 1000));
            Svf f;
            f.Set(900, 0.7, R);
            for (size_t i = static_cast<size_t>(at * R); i < m.s.size(); ++i) {
                const float t = T(i) - at;
                m.s[i] += f.Low(r2.Bipolar()) * 1.1f * Decay(t, 0.3f);
            }
        }
    }
    for (float& v : m.s) v = Saturate(v * 1.3f);
    RemoveDc(m.s, R);
    Normalize(m.s, 0.95f);
    FadeEdges(m.s, 1, 0, R / 5);
    return m;
}

Mono BulletHit() {
    // A round striking metal: a hard tick and a handful of short rings.
    Mono m = Blank(0.25);
    Rng rng(140);
    Svf tick;
    tick.Set(3500, 0.9, R);
    double partial[5];
    float taus[5];
    for (int k = 0; k < 5; ++k) {
        partial[k] = rng.Range(1500.0f, 5200.0f);
        taus[k] = rng.Range(0.03f, 0.1f);
    }
    for (size_t i = 0; i < m.s.size(); ++i) {
        const float t = T(i);
        float v = tick.Band(rng.Bipolar()) * 2.0f * Decay(t, 0.004f);
        for (int k = 0; k < 5; ++k) v += 0.12f * Ping(t, partial[k], taus[k]);
        m.s[i] = v;
    }
    Normalize(m.s, 0.8f);
    return m;
}

Mono GlassHit() {
    // The canopy cracks: a sharp split and shards ringing as they fall.
    Mono m = Blank(0.9);
    Rng rng(141);
    Svf crack;
    crack.Set(4500, 0.6, R);
    for (size_t i = 0; i < m.s.size(); ++i) m.s[i] = crack.High(rng.Bipolar()) * 1.5f * Decay(T(i), 0.012f);
    for (int k = 0; k < 28; ++k) {
        const float at = 0.01f + rng.Uniform() * rng.Uniform() * 0.6f;
        const double hz = rng.Range(2200.0f, 7000.0f);
        const float tau = rng.Range(0.015f, 0.07f);
        const float g = rng.Range(0.1f, 0.3f);
        for (size_t i = static_cast<size_t>(at * R); i < m.s.size(); ++i) m.s[i] += g * Ping(T(i) - at, hz, tau);
    }
    Normalize(m.s, 0.8f);
    FadeEdges(m.s, 1, 0, 800);
    return m;
}

Mono Flare() {
    // A decoy flare: the pop of the cartridge and the hiss of the burn.
    Mono m = Blank(1.1);
    Rng rng(142);
    Svf hiss;
    hiss.Set(3000, 0.7, R);
    Osc pop;
    for (size_t i = 0; i < m.s.size(); ++i) {
        const float t = T(i);
        float v = pop.Sine(100.0 + 220.0 * Decay(t, 0.02f), R) * Decay(t, 0.05f);
        v += rng.Bipolar() * Decay(t, 0.006f);
        v += hiss.High(rng.Bipolar()) * 0.35f * std::min(1.0f, t / 0.05f) * Decay(t, 0.4f);
        m.s[i] = v;
    }
    Normalize(m.s, 0.75f);
    FadeEdges(m.s, 1, 0, 1500);
    return m;
}

// ---------------------------------------------------------------- interface

Mono UiClick() {
    Mono m = Blank(0.045);
    Rng rng(200);
    for (size_t i = 0; i < m.s.size(); ++i) {
        const float t = T(i);
        m.s[i] = Ping(t, 2200, 0.006f) + rng.Bipolar() * 0.3f * Decay(t, 0.0015f);
    }
    FadeEdges(m.s, 1, 0, 100);
    Normalize(m.s, 0.7f);
    return m;
}

Mono UiBack() {
    Mono m = Blank(0.06);
    for (size_t i = 0; i < m.s.size(); ++i) {
        const float t = T(i);
        m.s[i] = Ping(t, 1400 - 2000 * t, 0.01f);
    }
    FadeEdges(m.s, 1, 0, 100);
    Normalize(m.s, 0.7f);
    return m;
}

Mono UiSelect() {
    // Two quick rising blips.
    Mono m = Blank(0.17);
    Osc o;
    for (size_t i = 0; i < m.s.size(); ++i) {
        const float t = T(i);
        const bool second = t >= 0.07f;
        const float local = second ? t - 0.07f : t;
        m.s[i] = o.Triangle(second ? 1320.0 : 880.0, R) * Decay(local, 0.03f) * std::min(1.0f, local / 0.002f);
    }
    FadeEdges(m.s, 1, 0, 200);
    Normalize(m.s, 0.6f);
    return m;
}

Mono UiToggle() {
    Mono m = Blank(0.08);
    Osc o;
    Svf f;
    f.Set(2500, 0.8, R);
    for (size_t i = 0; i < m.s.size(); ++i) {
        const float t = T(i);
        m.s[i] = f.Low(o.Pulse(1000.0 * (1.0 + Decay(t, 0.01f) * 0.5), R, 0.3)) * Decay(t, 0.02f);
    }
    FadeEdges(m.s, 1, 20, 100);
    Normalize(m.s, 0.6f);
    return m;
}

Mono UiPurchase() {
    // Coins: two bright bell notes.
    Mono m = Blank(0.8);
    for (size_t i = 0; i < m.s.size(); ++i) {
        const float t = T(i);
        m.s[i] = 0.6f * Bell(t, 1568.0, 0.25f, 1.5f) + 0.6f * Bell(t - 0.09f, 2093.0, 0.35f, 1.5f);
    }
    FadeEdges(m.s, 1, 10, 800);
    Normalize(m.s, 0.7f);
    return m;
}

Mono UiError() {
    // A low double buzz: not allowed.
    Mono m = Blank(0.34);
    Osc o;
    Svf f;
    f.Set(1200, 0.7, R);
    for (size_t i = 0; i < m.s.size(); ++i) {
        const float t = T(i);
        const float gate = (t < 0.12f || (t > 0.18f && t < 0.30f)) ? 1.0f : 0.0f;
        m.s[i] = f.Low(o.Pulse(220.0, R, 0.4)) * gate;
    }
    OnePole smooth;
    smooth.SetLowPass(400, R);
    std::vector<float> env(m.s.size());
    for (size_t i = 0; i < m.s.size(); ++i) {
        const float t = T(i);
        env[i] = smooth.Low((t < 0.12f || (t > 0.18f && t < 0.30f)) ? 1.0f : 0.0f);
    }
    for (size_t i = 0; i < m.s.size(); ++i) m.s[i] = m.s[i] * 0.3f + m.s[i] * env[i] * 0.7f;
    FadeEdges(m.s, 1, 20, 200);
    Normalize(m.s, 0.6f);
    return m;
}

Mono UiPopup() {
    // A soft rising swell as a window opens.
    Mono m = Blank(0.3);
    Rng rng(201);
    Osc o;
    Svf air;
    for (size_t i = 0; i < m.s.size(); ++i) {
        const float t = T(i);
        const float env = std::sin(static_cast<float>(kPi) * t / 0.3f);
        air.Set(600 + 3000 * t, 1.5, R);
        m.s[i] = env * (o.Sine(400.0 + 1700.0 * t, R) * 0.5f + air.Band(rng.Bipolar()) * 0.4f);
    }
    Normalize(m.s, 0.5f);
    return m;
}

Mono WheelTick() {
    // The reward wheel's pointer passing a peg: a short wooden tick.
    Mono m = Blank(0.03);
    Rng rng(202);
    Svf wood;
    wood.Set(1800, 4.0, R);
    for (size_t i = 0; i < m.s.size(); ++i) {
        const float t = T(i);
        m.s[i] = wood.Band(rng.Bipolar()) * 3.0f * Decay(t, 0.004f) + Ping(t, 900, 0.006f) * 0.4f;
    }
    FadeEdges(m.s, 1, 0, 60);
    Normalize(m.s, 0.7f);
    return m;
}

Mono NextWave() {
    // Two rising brass-like stabs: the next wave is inbound.
    Mono m = Blank(1.3);
    const double chord[3] = {KeyHz(57), KeyHz(60), KeyHz(64)}; // A minor
    Osc o[6];
    Svf f;
    for (size_t i = 0; i < m.s.size(); ++i) {
        const float t = T(i);
        const bool second = t >= 0.45f;
        const float local = second ? t - 0.45f : t;
        const double lift = second ? 2.0 : 1.0;
        const float env = std::min(1.0f, local / 0.02f) * Decay(local, second ? 0.4f : 0.18f);
        f.Set(500 + 3500 * Decay(local, 0.15f) + 800 * second, 0.9, R);
        float v = 0;
        for (int k = 0; k < 3; ++k) v += o[k].Saw(chord[k] * lift, R) + o[k + 3].Saw(chord[k] * lift * 1.005, R);
        m.s[i] = f.Low(v) * env;
    }
    FadeEdges(m.s, 1, 0, 2000);
    Normalize(m.s, 0.7f);
    return m;
}

Mono KillReward() {
    Mono m = Blank(0.6);
    for (size_t i = 0; i < m.s.size(); ++i) {
        const float t = T(i);
        m.s[i] = Bell(t, 1760.0, 0.3f, 1.2f) * 0.7f + Bell(t - 0.05f, 2637.0, 0.3f, 1.0f) * 0.5f;
    }
    FadeEdges(m.s, 1, 10, 800);
    Normalize(m.s, 0.7f);
    return m;
}

Mono RankUp() {
    // A rising arpeggio of bells with a shimmer: a new league.
    Mono m = Blank(1.5);
    Rng rng(203);
    const int keys[4] = {72, 76, 79, 84};
    Svf air;
    air.Set(6000, 0.7, R);
    for (size_t i = 0; i < m.s.size(); ++i) {
        const float t = T(i);
        float v = 0;
        for (int k = 0; k < 4; ++k) v += Bell(t - 0.1f * k, KeyHz(keys[k]), 0.5f, 1.5f) * 0.4f;
        v += air.High(rng.Bipolar()) * 0.08f * std::min(1.0f, t / 0.4f) * Decay(t, 0.5f);
        m.s[i] = v;
    }
    FadeEdges(m.s, 1, 10, 3000);
    Normalize(m.s, 0.75f);
    return m;
}

Mono Intro() {
    // The splash sting: a low hit, a chord opening up and a jet passing over.
    Mono m = Blank(2.8);
    Rng rng(204);
    Osc boom, pad[6];
    Svf padFilter, pass;
    PinkNoise pink;
    const int keys[3] = {50, 57, 62};
    for (size_t i = 0; i < m.s.size(); ++i) {
        const float t = T(i);
        float v = boom.Sine(45.0 + 60.0 * Decay(t, 0.04f), R) * Decay(t, 0.4f);
        padFilter.Set(300 + 2500 * std::min(1.0f, t / 1.5f), 0.8, R);
        float p = 0;
        for (int k = 0; k < 3; ++k) p += pad[k].Saw(KeyHz(keys[k]), R) + pad[k + 3].Saw(KeyHz(keys[k]) * 1.006, R);
        v += padFilter.Low(p) * 0.25f * std::min(1.0f, t / 0.3f) * Decay(std::max(0.0f, t - 1.4f), 0.5f);
        const float near = std::exp(-std::pow((t - 1.1f) / 0.35f, 2.0f));
        pass.Set(500 + 3000 * near, 1.0, R);
        v += pass.Band(pink.Next(rng)) * 1.2f * near;
        m.s[i] = v;
    }
    FadeEdges(m.s, 1, 10, 4000);
    Normalize(m.s, 0.85f);
    return m;
}

} // namespace soundgen
