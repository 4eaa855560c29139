// The mixing side runs on the sound device's thread, where waiting on the heap
// could make the sound stutter: mixing and advancing never allocate. This file
// replaces the global allocator with one that counts while asked to.
#include "engine/audio/AudioMixer.h"

#include "tests/audio/AudioTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};

void* Allocate(std::size_t n) {
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t n) { return Allocate(n); }
void* operator new[](std::size_t n) { return Allocate(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

using namespace engine;
using namespace testing_support;

TEST(MixAllocationTest, MixingAndAdvancingNeverAllocate) {
    AudioMixer m;
    std::vector<VoiceId> ids;
    std::vector<float> out(2 * 3000);
    std::vector<int16_t> pcm(2 * 3000);
    for (int i = 0; i < 64; ++i) {
        VoiceSettings s;
        s.loop = i % 2 == 0;
        s.pitch = 0.5f + 0.05f * static_cast<float>(i);
        s.volume = 0.01f;
        s.group = i % 3 == 0 ? AudioGroup::Interface : AudioGroup::World;
        auto clip = i % 4 == 0 ? AudioClip::Create("st", 2, 22050, std::vector<float>(2 * 5000, 0.1f))
                               : SquareClip(0.5f, 7, 1000 + 37 * i, i % 5 == 0 ? 48000 : 22050);
        ids.push_back(m.Play(clip, s));
    }
    for (int round = 0; round < 6; ++round) {
        // Commands of every kind wait in the ring; the mixing side applies them.
        VoiceSettings s;
        s.volume = 0.02f * static_cast<float>(round);
        s.loop = true;
        for (size_t i = 0; i < ids.size(); i += 3) m.Change(ids[i], s);
        m.Stop(ids[static_cast<size_t>(round) * 5]);
        m.Seek(ids[static_cast<size_t>(round) * 7 + 1], 0.01);
        m.SetMasterVolume(0.9f - 0.1f * static_cast<float>(round));
        m.SetGroupVolume(AudioGroup::Interface, 0.5f);

        g_allocations = 0;
        g_counting = true;
        m.Mix(out.data(), 3000);
        m.Mix(pcm.data(), 1024);
        m.Advance(5000);
        m.Mix(out.data(), 17);
        g_counting = false;
        EXPECT_EQ(g_allocations.load(), 0) << "round " << round;
        m.Collect();
    }
    m.StopAll();
    g_counting = true;
    m.Mix(out.data(), 512);
    g_counting = false;
    EXPECT_EQ(g_allocations.load(), 0);
}
