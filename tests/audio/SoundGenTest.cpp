/*
 * Checks the generated sounds by measuring their samples rather than by comparing them with stored
 * recordings. Most tests walk the catalogue, so a new entry is covered as soon as it is listed
 * there. The rest tie the catalogue to its users: the names the game needs, the table in the
 * README and the clip registry, which is global and therefore cleared before and after use.
 */
#include "content/sounds/SoundGen.h"

#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioMixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

using namespace soundgen;

namespace {

// Without the variable the path is relative to the working directory, so the README test then has
// to run from the top of the source tree.
std::string SourceDir() {
    const char* dir = std::getenv("AIRFIGHT_SOURCE_DIR");
    return dir ? dir : ".";
}

} // namespace

TEST(SoundGenTest, EveryNamedSoundIsMadeAndSane) {
    std::set<std::string> names;
    for (const SoundInfo& info : Catalogue()) {
        SCOPED_TRACE(info.name);
        EXPECT_TRUE(names.insert(info.name).second) << "duplicate name";
        auto clip = Make(info.name);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->name, info.name);
        const bool music = info.kind == SoundKind::Music || info.kind == SoundKind::Jingle;
        // Stereo data is interleaved, so the peak, mean and energy below are taken over both
        // channels together.
        EXPECT_EQ(clip->channels(), music ? 2 : 1);
        EXPECT_EQ(clip->frequency(), 22050);
        EXPECT_GT(clip->length(), 0.02f);
        EXPECT_LT(clip->length(), music ? 60.0f : 5.0f);
        float peak = 0;
        double sum = 0, energy = 0;
        for (float v : clip->data()) {
            ASSERT_TRUE(std::isfinite(v));
            peak = std::max(peak, std::fabs(v));
            sum += v;
            energy += static_cast<double>(v) * v;
        }
        EXPECT_GT(peak, 0.3f);
        EXPECT_LE(peak, 1.0f);
        const double n = static_cast<double>(clip->data().size());
        // The mean must be near zero: an offset would use up headroom and click when the sound
        // starts or stops.
        EXPECT_LT(std::fabs(sum / n), 0.02) << "no DC offset";
        EXPECT_GT(std::sqrt(energy / n), 0.02) << "audible";
        if (info.loops) {
            // The last frame runs into the first about as smoothly as any two neighbours.
            const auto& d = clip->data();
            const size_t ch = static_cast<size_t>(clip->channels());
            double step = 0;
            // Averages the change between neighbouring frames of the same channel, hence the
            // distance of ch samples. The seam may be 12 times that plus 0.01: with an average
            // step of 0.005 a jump of up to 0.07 passes.
            for (size_t i = ch; i < d.size(); ++i) step += std::fabs(d[i] - d[i - ch]);
            step /= static_cast<double>(d.size() - ch);
            for (size_t c = 0; c < ch; ++c) EXPECT_LT(std::fabs(d[c] - d[d.size() - ch + c]), 12.0 * step + 0.01) << "seam";
        } else {
            // A sound that does not loop has to finish near zero, as a cut from a high sample to
            // silence is heard as a click.
            EXPECT_LT(std::fabs(clip->data().back()), 0.05f) << "ends quietly";
        }
    }
    // An unknown name gives a null clip, not an exception or a substitute sound.
    EXPECT_EQ(Make("no_such_sound"), nullptr);
}

TEST(SoundGenTest, CatalogueHasWhatTheGameUses) {
    for (const char* name : {"engine", "jet", "gun", "gun_loop", "missile_launch", "rocket", "explosion", "lock_beep",
                             "click", "music_hangar", "music_level1", "music_level2", "music_level3", "music_level4",
                             "music_level5", "music_level15", "music_dogfight", "jingle_victory", "jingle_defeat",
                             "jingle_tohangar"})
        EXPECT_NE(Find(name), nullptr) << name;
}

TEST(SoundGenTest, RecipesAreReproducible) {
    // Each recipe runs twice and every sample must match exactly, so a recipe whose noise depends
    // on the time or on state left by an earlier call fails here.
    for (const char* name : {"gun", "explosion_big", "radio_fa_kill_1", "click", "jingle_victory"}) {
        auto a = Make(name);
        auto b = Make(name);
        EXPECT_EQ(a->data(), b->data()) << name;
    }
}

TEST(SoundGenTest, RadioCallsAreShortShouts) {
    // Calls queue one after the other: a long one would hold the next kill's call back.
    for (const SoundInfo& info : Catalogue()) {
        if (info.kind != SoundKind::Radio) continue;
        auto clip = Make(info.name);
        ASSERT_TRUE(clip) << info.name;
        EXPECT_GT(clip->length(), 0.5f) << info.name;
        // Calls with "kill" in their name get the tighter limit of 1.7 s; other radio calls may
        // last up to 2 s.
        EXPECT_LT(clip->length(), std::string_view(info.name).find("kill") != std::string_view::npos ? 1.7f : 2.0f)
            << info.name;
    }
}

TEST(SoundGenTest, ReadmeListsEverySound) {
    std::ifstream in(SourceDir() + "/data/sounds/README.md");
    ASSERT_TRUE(in) << "data/sounds/README.md";
    std::stringstream text;
    text << in.rdbuf();
    // The generated table must appear in the README character for character, while the text around
    // it is free to change.
    EXPECT_NE(text.str().find(CatalogueMarkdown()), std::string::npos)
        << "the table in data/sounds/README.md is out of date: replace it with the output of soundgen --readme";
}

TEST(SoundGenTest, RegisteredSoundsAreServedByName) {
    engine::AudioClips::Clear();
    RegisterSounds(false);
    auto gun = engine::AudioClips::Get("gun");
    ASSERT_TRUE(gun);
    EXPECT_EQ(gun->name, "gun");
    // The second request must return the same clip object: the comparison is of pointers, so a
    // clip made afresh with equal samples would fail.
    EXPECT_EQ(engine::AudioClips::Get("gun"), gun);
    EXPECT_EQ(engine::AudioClips::Names().size(), Catalogue().size());
    engine::AudioClips::Clear();
}
