// The UIGallery scene: its ten sentences have every glyph in the game's fonts,
// every sprite it and the screens name exists, a scripted click shows in the
// dumped tree, and an offscreen screenshot of it is written as a test output.
#include "engine/SceneManager.h"
#include "engine/ui/Atlas.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Gallery.h"
#include "engine/ui/Localisation.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/text/Font.h"
#include "engine/ui/text/GlyphCache.h"
#include "engine/ui/text/Utf8.h"
#include "platform/glui/OffscreenGl.h"
#include "platform/glui/UiRenderer.h"
#include "tests/ui/UiFixture.h"
#include "content/sprites/SpriteGen.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>

using namespace engine;
using namespace engine::ui;

namespace {

class GalleryTest : public testing_support::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        ASSERT_TRUE(LoadFonts()) << "the game's fonts (fonts-dejavu-core, fonts-droid-fallback) are missing";
        LoadAssets();
        RegisterGalleryScene();
        ASSERT_TRUE(SceneManager::LoadScene("UIGallery"));
    }
};

// build/test-output/ui, beside the folder of the test executable.
std::string OutputDir() {
    std::error_code ec;
    std::filesystem::path bin = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
    if (const char* env = std::getenv("AIRFIGHT_BIN_DIR"); env && *env) bin = env;
    std::filesystem::path dir = (bin / ".." / "test-output" / "ui").lexically_normal();
    std::filesystem::create_directories(dir, ec);
    return dir.string();
}

TEST_F(GalleryTest, EveryGlyphOfTheTenSentencesIsInTheFonts) {
    const auto& sentences = GallerySentences();
    ASSERT_EQ(sentences.size(), 10u);
    std::set<std::string> languages;
    for (const GallerySentence& s : sentences) {
        languages.insert(s.language);
        const std::string shown = GalleryDisplayText(s);
        std::u32string missing = Fonts::Missing(s.font, shown);
        EXPECT_TRUE(missing.empty()) << s.language << " misses " << utf8::Encode(missing);
        EXPECT_TRUE(Fonts::Missing(std::string(s.font) + "Bold", shown).empty()) << s.language;
    }
    EXPECT_EQ(languages, (std::set<std::string>{"fa", "ar", "en", "fr", "it", "es", "gr", "jp", "ch", "ru"}));
    // Persian and Arabic arrive shaped: presentation forms, no bare letters left to join.
    for (const char* lang : {"fa", "ar"})
        for (const GallerySentence& s : sentences)
            if (std::string(s.language) == lang) {
                for (char32_t cp : utf8::Decode(GalleryDisplayText(s))) {
                    EXPECT_FALSE(cp >= 0x0621 && cp <= 0x064A) << lang << " has an unshaped letter";
                }
            }
    // The labels showing them draw no missing-glyph boxes: every glyph resolves in some face.
    StepFrames(2);
    for (Label* l : AllLabels())
        for (const PlacedGlyph& g : l->block().glyphs)
            if (g.codePoint != U' ') {
                EXPECT_NE(g.glyph, 0u) << l->Path();
            }
}

TEST_F(GalleryTest, TheTextFixerShapesPersianAndArabicAsTheBuiltInFormsSay) {
    for (const GallerySentence& s : GallerySentences())
        if (s.rightToLeft) {
            EXPECT_EQ(GalleryDisplayText(s), s.shaped) << s.language;
        }
}

TEST_F(GalleryTest, EverySpriteTheGameNamesExists) {
    for (const std::string& name : spritegen::GameSpriteNames()) EXPECT_TRUE(Sprites::Has(name)) << name;
    // League icons and avatars are named by the dictionaries' formats (rank_icon, pilot_av).
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(Sprites::Has(Format("Rank {0}", {Arg(i)})));
    for (int i = 0; i < 12; ++i) EXPECT_TRUE(Sprites::Has(Format("Pilot {0}", {Arg(i)})));
    StepFrames(2);
    for (Sprite* s : AllSprites())
        if (!s->spriteName.empty()) {
            EXPECT_TRUE(s->sprite()) << s->Path() << " names " << s->spriteName;
        }
}

TEST_F(GalleryTest, ShowsEveryWidgetKind) {
    StepFrames(2);
    std::string dump = UiSystem::Dump();
    for (const char* kind : {"  Root  ", "  Panel  ", "  Label  ", "  Sprite  ", "  Texture  ", "  Button  ",
                             "  ProgressBar  ", "  Slider  ", "  ScrollView  ", "  ScrollBar  ", "  InputField  "})
        EXPECT_NE(dump.find(kind), std::string::npos) << kind;
}

TEST_F(GalleryTest, AScriptedClickChangesTheLabelInTheDump) {
    std::string error;
    ASSERT_TRUE(Script::Load("0.2 click UIGallery/Controls/Click Button\n"
                             "0.3 press UIGallery/Controls/Hold Button\n",
                             error))
        << error;
    Script::Install();
    StepSeconds(0.5);
    std::string dump = UiSystem::Dump();
    EXPECT_NE(dump.find("UIGallery/Controls/Clicks  Label"), std::string::npos);
    EXPECT_NE(dump.find("\"Clicks: 1\""), std::string::npos) << dump;
    EXPECT_NE(dump.find("\"Firing!\""), std::string::npos);
    Script::Clear();
}

TEST_F(GalleryTest, OffscreenScreenshot) {
    std::string error;
    auto gl = platform::OffscreenGl::Create(1280, 720, &error);
    if (!gl) GTEST_SKIP() << "no offscreen GLES3 context on this machine (" << error << "); no screenshot taken";
    StepSeconds(1.0);
    platform::UiRenderer renderer;
    ASSERT_TRUE(renderer.Init(&error)) << error;
    DrawList list;
    UiSystem::BuildDrawList(list, 1280, 720);
    gl->Clear(0, 0, 0);
    renderer.Draw(list, 1280, 720);
    // Few calls: sprites and glyphs share the atlas page; only the runtime sky texture breaks it.
    EXPECT_LE(renderer.drawCallsLastFrame(), 10);
    std::vector<uint8_t> px = gl->ReadPixels();
    const std::string path = OutputDir() + "/gallery.png";
    ASSERT_TRUE(platform::WritePng(path, 1280, 720, px.data())) << path;
    std::printf("gallery screenshot: %s (%d draw calls, %zu triangles)\n", path.c_str(),
                renderer.drawCallsLastFrame(), list.triangleCount());
    // The picture has content: many colours, and the language panel is not flat.
    std::set<uint32_t> colours;
    for (size_t i = 0; i < px.size(); i += 4 * 7) colours.insert(px[i] | (px[i + 1] << 8) | (px[i + 2] << 16));
    EXPECT_GT(colours.size(), 500u);
    // Bright glyph pixels in the Persian line's box (top right of the language panel).
    int bright = 0;
    for (int y = 140; y < 170; ++y)
        for (int x = 900; x < 1250; ++x) {
            const uint8_t* p = &px[static_cast<size_t>(y * 1280 + x) * 4];
            if (p[0] > 200 && p[1] > 200 && p[2] > 200) ++bright;
        }
    EXPECT_GT(bright, 300);
    renderer.Shutdown();
}

} // namespace
