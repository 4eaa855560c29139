/*
 * Mixes many clips into one stereo stream, with the work split between a main thread and a mixing
 * side. Play, Change, Stop and the other controls update the main thread's slots and send commands
 * through a ring buffer. Render and Advance drain that ring first, apply the commands to the
 * voices, then move the voices forward. The mixing side answers through atomics in m_feedback,
 * which carry positions and the generation of the voice that ended. Collect reads those answers to
 * free slots and release clips, so a slot stays taken until it runs.
 */
#include "engine/audio/AudioMixer.h"

#include "engine/Log.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

// Positions and steps are 32.32 fixed point: the clip frame is in the high 32 bits and the
// fraction between frames in the low 32. This is one whole frame.
constexpr uint64_t kOne = uint64_t{1} << 32;
constexpr float kFracScale = 1.0f / 4294967296.0f;

float Finite(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

// Replaces NaN and infinity before they reach the mix, where one bad gain would spoil the sum of
// all voices. A negative pitch becomes 0, which holds the voice in place; it does not play
// backwards.
VoiceSettings Sanitised(VoiceSettings s) {
    s.volume = std::max(0.0f, Finite(s.volume, 0.0f));
    s.pitch = std::clamp(Finite(s.pitch, 1.0f), 0.0f, AudioMixer::kMaxPitch);
    s.gainLeft = std::max(0.0f, Finite(s.gainLeft, 0.0f));
    s.gainRight = std::max(0.0f, Finite(s.gainRight, 0.0f));
    return s;
}

uint64_t StepFor(float pitch, uint32_t frequency) {
    // Clip frames to move per output frame. A clip at half the mixer's rate with pitch 1 gives 0.5
    // * 2^32 = 2147483648, so each clip frame spans two output frames.
    const double step = static_cast<double>(pitch) * frequency / AudioMixer::kSampleRate * 4294967296.0;
    return static_cast<uint64_t>(std::llround(step));
}

uint64_t PositionFor(double seconds, const AudioClip& clip) {
    // Written as a negated test so that NaN also starts at 0. A time past the end is limited to
    // the clip length, where a looping voice wraps to the start and any other voice ends when next
    // rendered.
    if (!(seconds > 0.0)) return 0;
    const double frames = std::min(seconds * clip.frequency(), static_cast<double>(clip.samples()));
    return static_cast<uint64_t>(frames * 4294967296.0);
}

// The inner loop: `count` output frames from positions whose frame and the one
// after it are both inside the clip.
template <int Channels, bool Ramp>
void Kernel(const float* data, uint64_t& position, uint64_t step, float* acc, int count, float gain[2],
            const float delta[2]) {
    float gl = gain[0], gr = gain[1];
    uint64_t pos = position;
    for (int i = 0; i < count; ++i) {
        const uint32_t index = static_cast<uint32_t>(pos >> 32);
        // The low 32 bits scaled to 0..1. Rounding to float can give exactly 1, which simply
        // yields the next frame's sample.
        const float f = static_cast<float>(static_cast<uint32_t>(pos)) * kFracScale;
        const float* p = data + static_cast<size_t>(index) * Channels;
        if constexpr (Channels == 1) {
            const float s = p[0] + (p[1] - p[0]) * f;
            acc[2 * i] += s * gl;
            acc[2 * i + 1] += s * gr;
        } else {
            // Samples are interleaved, so the next frame of the same channel is two floats further
            // on.
            const float l = p[0] + (p[2] - p[0]) * f;
            const float r = p[1] + (p[3] - p[1]) * f;
            acc[2 * i] += l * gl;
            acc[2 * i + 1] += r * gr;
        }
        if constexpr (Ramp) {
            gl += delta[0];
            gr += delta[1];
        }
        pos += step;
    }
    position = pos;
    gain[0] = gl;
    gain[1] = gr;
}

} // namespace

AudioMixer::AudioMixer()
    : m_ring(std::make_unique<Command[]>(kRingSize)),
      m_accumulator(std::make_unique<float[]>(static_cast<size_t>(kChunkFrames) * kChannels)) {
    m_freeSlots.reserve(kMaxVoices);
    // Filled from high to low because Play takes slots from the back, so slot 0 is used first.
    for (int i = kMaxVoices - 1; i >= 0; --i) m_freeSlots.push_back(static_cast<uint32_t>(i));
    m_overflow.reserve(256);
}

AudioMixer::~AudioMixer() = default;

// ---------------------------------------------------------------- main thread

const AudioMixer::Slot* AudioMixer::Find(VoiceId voice) const {
    if (voice.slot >= static_cast<uint32_t>(kMaxVoices)) return nullptr;
    const Slot& s = m_slots[voice.slot];
    // The generation tells apart successive voices in one slot: an id kept from an earlier sound
    // no longer matches once the slot is reused, so it cannot stop or change the new sound.
    return (s.live && s.generation == voice.generation) ? &s : nullptr;
}

AudioMixer::Slot* AudioMixer::Find(VoiceId voice) {
    return const_cast<Slot*>(static_cast<const AudioMixer*>(this)->Find(voice));
}

VoiceId AudioMixer::Play(AudioClipPtr clip, const VoiceSettings& settings, double startSeconds) {
    if (!clip || clip->samples() == 0) return {};
    // Voices that have ended may still hold slots, so these are reclaimed before the sound is
    // given up.
    if (m_freeSlots.empty()) Collect();
    if (m_freeSlots.empty()) {
        // A burst of effects beyond the voice budget drops the newest, as a mixer on a phone would.
        if (m_warnedFull++ % 100 == 0) Log::Warning("Audio: all " + std::to_string(kMaxVoices) + " voices busy, sound dropped");
        return {};
    }
    const uint32_t index = m_freeSlots.back();
    m_freeSlots.pop_back();
    Slot& slot = m_slots[index];
    // Skips 0 when the counter wraps, so no voice is given generation 0.
    if (++slot.generation == 0) slot.generation = 1;
    slot.live = true;
    slot.stopped = false;
    slot.paused = settings.paused;
    slot.clip = clip;

    Command c;
    c.type = CommandType::Play;
    c.slot = index;
    c.generation = slot.generation;
    // A raw pointer into the clip's samples. The slot's shared pointer keeps them alive until
    // Collect sees that the mixing side has ended the voice, so the clip must not be reset
    // earlier.
    c.data = clip->data().data();
    c.frames = static_cast<uint32_t>(clip->samples());
    c.channels = static_cast<uint32_t>(clip->channels());
    c.frequency = static_cast<uint32_t>(clip->frequency());
    c.position = PositionFor(startSeconds, *clip);
    c.settings = Sanitised(settings);
    Send(c);
    return {index, slot.generation};
}

void AudioMixer::Change(VoiceId voice, const VoiceSettings& settings) {
    Slot* slot = Find(voice);
    if (!slot || slot->stopped) return;
    slot->paused = settings.paused;
    Command c;
    c.type = CommandType::Change;
    c.slot = voice.slot;
    c.generation = voice.generation;
    c.settings = Sanitised(settings);
    Send(c);
}

void AudioMixer::Stop(VoiceId voice) {
    Slot* slot = Find(voice);
    if (!slot || slot->stopped) return;
    // Only marks the slot: IsLive turns false at once, but the slot and clip stay held because the
    // mixing side may still be fading the voice out.
    slot->stopped = true;
    Command c;
    c.type = CommandType::Stop;
    c.slot = voice.slot;
    c.generation = voice.generation;
    Send(c);
}

void AudioMixer::Seek(VoiceId voice, double seconds) {
    Slot* slot = Find(voice);
    if (!slot || slot->stopped) return;
    Command c;
    c.type = CommandType::Seek;
    c.slot = voice.slot;
    c.generation = voice.generation;
    c.position = PositionFor(seconds, *slot->clip);
    Send(c);
}

void AudioMixer::StopAll() {
    for (Slot& s : m_slots)
        if (s.live) s.stopped = true;
    // One command covers every voice. Commands are applied in order, so a sound played after this
    // call is not stopped by it.
    Command c;
    c.type = CommandType::StopAll;
    Send(c);
}

bool AudioMixer::IsLive(VoiceId voice) const {
    const Slot* slot = Find(voice);
    if (!slot || slot->stopped) return false;
    // Turns false as soon as the mixing side reports the end, even if Collect has not yet freed
    // the slot.
    return m_feedback[voice.slot].ended.load(std::memory_order_acquire) != voice.generation;
}

bool AudioMixer::IsPlaying(VoiceId voice) const {
    const Slot* slot = Find(voice);
    return slot && !slot->paused && IsLive(voice);
}

double AudioMixer::Time(VoiceId voice) const {
    if (!IsLive(voice)) return 0.0;
    const Slot& slot = m_slots[voice.slot];
    const Feedback& fb = m_feedback[voice.slot];
    // Until the mixing side applies Play, the stored position belongs to the slot's previous
    // voice, so 0 is returned, even for a voice started partway through its clip.
    if (fb.positionGeneration.load(std::memory_order_acquire) != voice.generation) return 0.0;
    const double frames = static_cast<double>(fb.position.load(std::memory_order_relaxed)) / 4294967296.0;
    return frames / slot.clip->frequency();
}

AudioClipPtr AudioMixer::Clip(VoiceId voice) const {
    const Slot* slot = Find(voice);
    return slot ? slot->clip : nullptr;
}

void AudioMixer::SetMasterVolume(float volume) {
    m_master = std::max(0.0f, Finite(volume, 0.0f));
    Command c;
    c.type = CommandType::Master;
    c.value = m_master;
    Send(c);
}

void AudioMixer::SetGroupVolume(AudioGroup group, float volume) {
    const int g = static_cast<int>(group);
    m_groupVolume[g] = std::max(0.0f, Finite(volume, 0.0f));
    Command c;
    c.type = CommandType::Group;
    c.group = g;
    c.value = m_groupVolume[g];
    Send(c);
}

void AudioMixer::Collect() {
    Flush();
    for (uint32_t i = 0; i < static_cast<uint32_t>(kMaxVoices); ++i) {
        Slot& s = m_slots[i];
        if (!s.live) continue;
        // The acquire pairs with the release in End: once the generation matches, the mixing side
        // has finished with the samples, and the clip can be released on this thread.
        if (m_feedback[i].ended.load(std::memory_order_acquire) != s.generation) continue;
        s.live = false;
        s.clip.reset();
        m_freeSlots.push_back(i);
    }
}

void AudioMixer::Send(const Command& command) {
    // While older commands wait in m_overflow, new ones must queue behind them even if the ring
    // has room again. Otherwise a Stop could overtake the Play it belongs to and be ignored.
    if (!m_overflow.empty() || !Push(command)) m_overflow.push_back(command);
}

bool AudioMixer::Push(const Command& command) {
    const uint32_t head = m_ringHead.load(std::memory_order_relaxed);
    const uint32_t tail = m_ringTail.load(std::memory_order_acquire);
    // Both counters run freely and wrap, and their unsigned difference is still the fill level:
    // head 2 and tail 4294967295 means 3 commands. One thread may push and one may drain, and the
    // mask needs kRingSize to be a power of two.
    if (head - tail >= kRingSize) return false;
    m_ring[head & (kRingSize - 1)] = command;
    // The release publishes the command written above; storing the head first would let Drain read
    // a half-written entry.
    m_ringHead.store(head + 1, std::memory_order_release);
    return true;
}

void AudioMixer::Flush() {
    size_t sent = 0;
    while (sent < m_overflow.size() && Push(m_overflow[sent])) ++sent;
    m_overflow.erase(m_overflow.begin(), m_overflow.begin() + static_cast<ptrdiff_t>(sent));
}

// ---------------------------------------------------------------- mixing side

void AudioMixer::Drain() {
    uint32_t tail = m_ringTail.load(std::memory_order_relaxed);
    // The head is read once, so commands pushed while this loop runs wait for the next Drain.
    const uint32_t head = m_ringHead.load(std::memory_order_acquire);
    while (tail != head) {
        Apply(m_ring[tail & (kRingSize - 1)]);
        ++tail;
    }
    m_ringTail.store(tail, std::memory_order_release);
}

// Works out the gain for each ear as volume * master * group * side. Volume 0.5, master 0.8, group
// 1 and left gain 1 give 0.4. A fresh voice takes it at once, as nothing has been heard yet;
// others glide from their current gain over kRampFrames to avoid a click.
void AudioMixer::Retarget(Voice& v) {
    const float g = v.settings.volume * m_mixMaster * m_mixGroup[static_cast<int>(v.settings.group)];
    const float t[2] = {g * v.settings.gainLeft, g * v.settings.gainRight};
    if (v.fresh) {
        v.gain[0] = v.target[0] = t[0];
        v.gain[1] = v.target[1] = t[1];
        v.ramp = 0;
        return;
    }
    // An unchanged target leaves a ramp already under way alone instead of restarting it.
    if (t[0] == v.target[0] && t[1] == v.target[1]) return;
    v.target[0] = t[0];
    v.target[1] = t[1];
    v.ramp = kRampFrames;
}

void AudioMixer::Apply(const Command& c) {
    switch (c.type) {
    case CommandType::Play: {
        Voice& v = m_voices[c.slot];
        if (!v.active) m_activeList[static_cast<size_t>(m_activeCount++)] = static_cast<uint16_t>(c.slot);
        v.active = true;
        v.stopping = false;
        v.fresh = true;
        v.generation = c.generation;
        v.data = c.data;
        v.frames = c.frames;
        v.channels = c.channels;
        v.frequency = c.frequency;
        v.position = c.position;
        v.settings = c.settings;
        v.step = StepFor(v.settings.pitch, v.frequency);
        Retarget(v);
        Feedback& fb = m_feedback[c.slot];
        fb.position.store(v.position, std::memory_order_relaxed);
        // Stored after the position with release, so a reader that sees this generation also sees
        // this voice's position or a newer one.
        fb.positionGeneration.store(c.generation, std::memory_order_release);
        break;
    }
    case CommandType::Change: {
        Voice& v = m_voices[c.slot];
        // A stopping voice ignores changes, since a new target would undo its fade to silence.
        if (!v.active || v.generation != c.generation || v.stopping) break;
        v.settings = c.settings;
        v.step = StepFor(v.settings.pitch, v.frequency);
        Retarget(v);
        break;
    }
    case CommandType::Seek: {
        Voice& v = m_voices[c.slot];
        if (!v.active || v.generation != c.generation) break;
        v.position = c.position;
        m_feedback[c.slot].position.store(v.position, std::memory_order_relaxed);
        break;
    }
    case CommandType::Stop: {
        Voice& v = m_voices[c.slot];
        if (!v.active || v.generation != c.generation || v.stopping) break;
        // A fresh voice has not been heard, so it needs no fade. A paused voice is not rendered,
        // so its fade would never advance and the slot would stay taken.
        if (v.fresh || v.settings.paused) {
            End(c.slot);
            break;
        }
        v.stopping = true;
        v.target[0] = v.target[1] = 0.0f;
        v.ramp = kRampFrames;
        break;
    }
    case CommandType::StopAll:
        // Runs backwards because End moves the last entry into the freed place; that entry has
        // already been visited.
        for (int i = m_activeCount - 1; i >= 0; --i) {
            const uint32_t index = m_activeList[static_cast<size_t>(i)];
            Voice& v = m_voices[index];
            if (v.stopping) continue;
            if (v.fresh || v.settings.paused) {
                End(index);
                continue;
            }
            v.stopping = true;
            v.target[0] = v.target[1] = 0.0f;
            v.ramp = kRampFrames;
        }
        break;
    case CommandType::Master:
    case CommandType::Group:
        if (c.type == CommandType::Master) m_mixMaster = c.value;
        else m_mixGroup[static_cast<size_t>(c.group)] = c.value;
        for (int i = 0; i < m_activeCount; ++i) {
            Voice& v = m_voices[m_activeList[static_cast<size_t>(i)]];
            // Retargeting a stopping voice would lift its target from zero, and it would be cut
            // off at full level when the ramp ran out. Voices of other groups keep their targets
            // and return early from Retarget.
            if (!v.stopping) Retarget(v);
        }
        break;
    }
}

void AudioMixer::End(uint32_t index) {
    Voice& v = m_voices[index];
    v.active = false;
    for (int i = 0; i < m_activeCount; ++i)
        if (m_activeList[static_cast<size_t>(i)] == index) {
            m_activeList[static_cast<size_t>(i)] = m_activeList[static_cast<size_t>(m_activeCount - 1)];
            --m_activeCount;
            break;
        }
    // Must come last: after this store the main thread may release the clip and reuse the slot.
    m_feedback[index].ended.store(v.generation, std::memory_order_release);
}

// Adds one voice to acc in runs over which the gain step is constant and both interpolation
// neighbours exist, handling the clip's last frame one output frame at a time. It may call End,
// which changes m_activeList, so callers walk that list backwards.
void AudioMixer::RenderVoice(Voice& v, uint32_t index, float* acc, int frames) {
    if (v.settings.paused || v.step == 0) return;
    const uint64_t end = static_cast<uint64_t>(v.frames) << 32;
    // Positions below this have both interpolation neighbours inside the clip.
    const uint64_t inner = v.frames >= 2 ? end - kOne : 0;
    int done = 0;
    while (done < frames) {
        if (v.position >= end) {
            if (!v.settings.loop) {
                End(index);
                return;
            }
            // The remainder keeps the fraction, so a loop does not drift in time. The divisor is
            // not zero because Play refuses empty clips.
            v.position %= end;
        }
        float* out = acc + 2 * done;
        int count;
        if (v.position < inner) {
            // Rounds up to count the output frames that start below inner. In whole frames,
            // position 97.5, inner 99 and step 1 give 2: the ones at 97.5 and 98.5.
            const uint64_t span = (inner - v.position + v.step - 1) / v.step;
            count = static_cast<int>(std::min<uint64_t>(span, static_cast<uint64_t>(frames - done)));
            // Stops the run where the ramp ends, so the gain cannot overshoot its target and a
            // fading voice ends on that exact frame.
            if (v.ramp > 0) count = std::min(count, v.ramp);
            float delta[2] = {0, 0};
            if (v.ramp > 0) {
                // The remaining distance over the remaining frames: from 0.2 to 0.8 in 60 frames
                // is 0.01 a frame. After 20 frames it is 0.4 over 40, still 0.01, so splitting a
                // ramp across blocks does not bend it.
                delta[0] = (v.target[0] - v.gain[0]) / static_cast<float>(v.ramp);
                delta[1] = (v.target[1] - v.gain[1]) / static_cast<float>(v.ramp);
                if (v.channels == 1) Kernel<1, true>(v.data, v.position, v.step, out, count, v.gain, delta);
                else Kernel<2, true>(v.data, v.position, v.step, out, count, v.gain, delta);
            } else if (v.channels == 1) {
                Kernel<1, false>(v.data, v.position, v.step, out, count, v.gain, delta);
            } else {
                Kernel<2, false>(v.data, v.position, v.step, out, count, v.gain, delta);
            }
        } else {
            // The last frame: its neighbour is the first frame when looping, silence otherwise.
            count = 1;
            const uint32_t i = static_cast<uint32_t>(v.position >> 32);
            const float f = static_cast<float>(static_cast<uint32_t>(v.position)) * kFracScale;
            const size_t ch = v.channels;
            for (size_t c = 0; c < 2; ++c) {
                // A mono clip feeds its single channel to both ears.
                const size_t src = std::min(c, ch - 1);
                const float a = v.data[i * ch + src];
                const float b = v.settings.loop ? v.data[src] : 0.0f;
                out[c] += (a + (b - a) * f) * v.gain[c];
            }
            if (v.ramp > 0) {
                v.gain[0] += (v.target[0] - v.gain[0]) / static_cast<float>(v.ramp);
                v.gain[1] += (v.target[1] - v.gain[1]) / static_cast<float>(v.ramp);
            }
            v.position += v.step;
        }
        done += count;
        if (v.ramp > 0) {
            v.ramp -= count;
            if (v.ramp <= 0) {
                v.ramp = 0;
                // Sets the exact target, removing the rounding error gathered by the repeated
                // additions.
                v.gain[0] = v.target[0];
                v.gain[1] = v.target[1];
                if (v.stopping) {
                    End(index);
                    return;
                }
            }
        }
    }
}

// Moves a voice on in time without producing sound. With nothing to hear, ramps finish at once and
// a stopping voice ends immediately.
void AudioMixer::AdvanceVoice(Voice& v, uint32_t index, int frames) {
    if (v.stopping) {
        End(index);
        return;
    }
    v.ramp = 0;
    v.gain[0] = v.target[0];
    v.gain[1] = v.target[1];
    if (v.settings.paused || v.step == 0) return;
    const uint64_t end = static_cast<uint64_t>(v.frames) << 32;
    v.position += v.step * static_cast<uint64_t>(frames);
    if (v.position >= end) {
        if (!v.settings.loop) {
            End(index);
            return;
        }
        v.position %= end;
    }
}

void AudioMixer::Render(float* out, int frames) {
    Drain();
    float* acc = m_accumulator.get();
    int done = 0;
    while (done < frames) {
        const int n = std::min(kChunkFrames, frames - done);
        std::memset(acc, 0, sizeof(float) * static_cast<size_t>(n) * kChannels);
        // Backwards, since RenderVoice can end a voice and so move the last list entry into this
        // place.
        for (int i = m_activeCount - 1; i >= 0; --i) {
            const uint32_t index = m_activeList[static_cast<size_t>(i)];
            RenderVoice(m_voices[index], index, acc, n);
        }
        float* o = out + static_cast<size_t>(done) * kChannels;
        // Limits the finished sum, not the single voices: two voices at 0.7 add up to 1.4 and come
        // out as 1.0, while 1.4 and -0.6 still cancel to 0.8.
        for (int i = 0; i < n * kChannels; ++i) o[i] = std::clamp(acc[i], -1.0f, 1.0f);
        done += n;
    }
    for (int i = 0; i < m_activeCount; ++i) {
        const uint32_t index = m_activeList[static_cast<size_t>(i)];
        // From the next command on, gain changes ramp and Stop fades. Positions are published once
        // per Render, so Time advances in steps of that size.
        m_voices[index].fresh = false;
        m_feedback[index].position.store(m_voices[index].position, std::memory_order_relaxed);
    }
    m_framesMixed.fetch_add(static_cast<uint64_t>(frames), std::memory_order_relaxed);
}

void AudioMixer::Mix(float* out, int frames) {
    if (frames > 0) Render(out, frames);
}

void AudioMixer::Mix(int16_t* out, int frames) {
    float block[kChunkFrames * kChannels];
    int done = 0;
    while (done < frames) {
        const int n = std::min(kChunkFrames, frames - done);
        // Each chunk drains the ring again, so a command sent during a long request can take
        // effect partway through it.
        Render(block, n);
        int16_t* o = out + static_cast<size_t>(done) * kChannels;
        // Render has already limited the samples to -1..1, so the results lie within -32767..32767
        // and fit in 16 bits.
        for (int i = 0; i < n * kChannels; ++i) o[i] = static_cast<int16_t>(std::lrint(block[i] * 32767.0f));
        done += n;
    }
}

// Keeps voices running in time when no output is wanted: commands are applied, clips end or loop,
// and positions are reported as they are after Render.
void AudioMixer::Advance(int frames) {
    if (frames <= 0) return;
    Drain();
    // In steps small enough that position + step * frames cannot overflow.
    constexpr int kMaxStep = 1 << 24;
    for (int left = frames; left > 0; left -= kMaxStep) {
        const int n = std::min(left, kMaxStep);
        for (int i = m_activeCount - 1; i >= 0; --i) {
            const uint32_t index = m_activeList[static_cast<size_t>(i)];
            AdvanceVoice(m_voices[index], index, n);
        }
    }
    for (int i = 0; i < m_activeCount; ++i) {
        const uint32_t index = m_activeList[static_cast<size_t>(i)];
        m_voices[index].fresh = false;
        m_feedback[index].position.store(m_voices[index].position, std::memory_order_relaxed);
    }
    m_framesMixed.fetch_add(static_cast<uint64_t>(frames), std::memory_order_relaxed);
}

} // namespace engine
