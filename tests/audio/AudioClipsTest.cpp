/*
 * Checks how named sounds are registered, made on demand, looked up and cached on disk. Each test
 * starts from a cleared registry and two temporary folders, one taken as the data path and one as
 * the persistent path. The makers count their own calls, which tells whether a clip came from
 * memory, from a file or from its recipe.
 */
#include "engine/audio/AudioClips.h"

#include "engine/Files.h"
#include "tests/audio/AudioTestSupport.h"
#include "tests/common/SceneFixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

using namespace engine;
using namespace testing_support;

namespace {

class AudioClipsTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        AudioClips::Clear();
        m_oldData = Files::DataPath();
        m_oldRoot = Files::PersistentDataPath();
        Files::SetDataPath(data.path());
        Files::SetPersistentDataPath(root.path());
    }
    void TearDown() override {
        // The registry is static, so it is emptied here as well: recipes left behind would hold
        // lambdas that refer to locals of a finished test.
        AudioClips::Clear();
        Files::SetDataPath(m_oldData);
        Files::SetPersistentDataPath(m_oldRoot);
        SceneFixture::TearDown();
    }
    // Members outlive TearDown, so the old paths are back in place before these folders go.
    TempDir data, root;

private:
    std::string m_oldData, m_oldRoot;
};

} // namespace

TEST_F(AudioClipsTest, MadeOnFirstUseAndKept) {
    int made = 0;
    AudioClips::Register("beep", "1", [&] {
        ++made;
        return DcClip(0.5f, 100);
    });
    EXPECT_TRUE(AudioClips::Has("beep"));
    EXPECT_EQ(made, 0);
    AudioClipPtr a = AudioClips::Get("beep");
    AudioClipPtr b = AudioClips::Get("beep");
    ASSERT_TRUE(a);
    EXPECT_EQ(a, b);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(a->name, "beep");
    // Unload drops the clip but keeps the recipe, so the next Get calls the maker a second time.
    AudioClips::Unload("beep");
    AudioClips::Get("beep");
    EXPECT_EQ(made, 2);
}

TEST_F(AudioClipsTest, UnknownNamesWarnOnce) {
    EXPECT_EQ(AudioClips::Get("nothing"), nullptr);
    EXPECT_EQ(AudioClips::Get("nothing"), nullptr);
    EXPECT_EQ(std::count_if(logLines.begin(), logLines.end(), [](const std::string& l) { return l.find("nothing") != std::string::npos; }), 1);
    EXPECT_FALSE(AudioClips::Has("nothing"));
}

TEST_F(AudioClipsTest, AddedClipsAreServedByName) {
    auto clip = DcClip(0.1f, 10);
    clip->name = "ready";
    AudioClips::Add(clip);
    EXPECT_EQ(AudioClips::Get("ready"), clip);
    const auto names = AudioClips::Names();
    EXPECT_NE(std::find(names.begin(), names.end(), "ready"), names.end());
}

TEST_F(AudioClipsTest, BuiltInFileWinsOverTheRecipe) {
    std::filesystem::create_directories(data.path() + "/sounds");
    auto file = DcClip(0.25f, 50);
    const auto wav = file->ToWav();
    // The stream is a temporary, so the file is flushed and closed when this statement ends,
    // before Get looks for it.
    std::ofstream(data.path() + "/sounds/gun.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
    // File and recipe differ in level, 0.25 against 0.75, so the first sample tells which one was
    // served.
    AudioClips::Register("gun", "1", [] { return DcClip(0.75f, 50); });
    auto clip = AudioClips::Get("gun");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->data()[0], 0.25f);
}

TEST_F(AudioClipsTest, MadeSoundsAreCachedPerRecipeVersion) {
    AudioClips::SetCacheFolder("sounds");
    int made = 0;
    auto maker = [&] {
        ++made;
        return DcClip(0.5f, 100);
    };
    AudioClips::Register("tone", "7", maker);
    ASSERT_TRUE(AudioClips::Get("tone"));
    EXPECT_EQ(made, 1);
    // The file name joins clip name and recipe version, so a raised version no longer matches the
    // old file.
    EXPECT_TRUE(Files::Exists("sounds/tone-7.wav"));

    // A later run: nothing in memory, the cached file is read instead of making it again.
    AudioClips::Clear();
    AudioClips::SetCacheFolder("sounds");
    AudioClips::Register("tone", "7", maker);
    auto again = AudioClips::Get("tone");
    ASSERT_TRUE(again);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(again->data()[0], 0.5f);
    EXPECT_EQ(again->frequency(), 48000);

    // A new recipe version is made afresh.
    AudioClips::Clear();
    AudioClips::SetCacheFolder("sounds");
    AudioClips::Register("tone", "8", maker);
    AudioClips::Get("tone");
    EXPECT_EQ(made, 2);
}

TEST_F(AudioClipsTest, DamagedCacheIsMadeAgain) {
    AudioClips::SetCacheFolder("sounds");
    // This is the very name the cache would use for version 1, so the file is found but cannot be
    // read as a sound, and the maker has to run.
    ASSERT_TRUE(Files::WriteAtomic("sounds/tone-1.wav", "RIFFnonsense"));
    int made = 0;
    AudioClips::Register("tone", "1", [&] {
        ++made;
        return DcClip(0.5f, 100);
    });
    EXPECT_TRUE(AudioClips::Get("tone"));
    EXPECT_EQ(made, 1);
}

TEST_F(AudioClipsTest, CachingIsOffByDefault) {
    AudioClips::Register("tone", "1", [] { return DcClip(0.5f, 100); });
    AudioClips::Get("tone");
    EXPECT_FALSE(std::filesystem::exists(root.path() + "/sounds"));
}
