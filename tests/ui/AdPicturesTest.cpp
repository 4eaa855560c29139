// Pictures of the reward wheel, the energy refill, the overlay that waits for
// a video, the house promotion and the our-games popup, as the player sees
// them: wide and 4:3 screens, English and Persian (kept in the build tree).
#include "tests/nav/NavTestSupport.h"

#include "app/game/Interface.h"
#include "app/game/UiLangWidgets.h"
#include "content/models/TerrainGen.h"
#include "core/TextShaper.h"
#include "engine/Files.h"
#include "engine/Screen.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Settings.h"
#include "engine/ui/UiSystem.h"
#include "net/PacketManager.h"
#include "platform/glui/OffscreenGl.h"
#include "platform/glui/UiRenderer.h"
#include "platform/http/Http.h"
#include "services/VideoADManager.h"
#include "ui/GUILoadingAd.h"
#include "ui/WidgetHousePromo.h"
#include "ui/WidgetLoadScene.h"
#include "ui/WidgetOurGames.h"
#include "ui/WidgetWheelOfFortune.h"

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

using namespace navtest;

namespace {

// Resolves the folder next to the one holding the binary: /build/bin gives /build/test-output/ads.
// A non-empty AIRFIGHT_BIN_DIR takes the place of the binary's own folder. Errors land in `ec` and
// are not reported here; a folder that could not be made shows up when Picture fails to write its
// file.
std::string OutputDir() {
    std::error_code ec;
    std::filesystem::path bin = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
    if (const char* env = std::getenv("AIRFIGHT_BIN_DIR"); env && *env) bin = env;
    std::filesystem::path dir = (bin / ".." / "test-output" / "ads").lexically_normal();
    std::filesystem::create_directories(dir, ec);
    return dir.string();
}

// `lang` only labels the picture files and the test names. `store` is what Start hands to the
// game, so the two must be kept in step by hand.
struct PictureCase {
    const char* lang;
    const char* store;
};

// SetUp points global hooks at this object and fills the player's data, Start builds the menus and
// ads for the case, and Picture draws whatever is on screen. A test must call Start before it uses
// `ads` or takes a picture.
class AdPictures : public LayerFixture, public ::testing::WithParamInterface<PictureCase> {
protected:
    void SetUp() override {
        LayerFixture::SetUp();
        // A copy of the global store, put back in TearDown, because Start changes its region.
        m_store = GameDic::Store;
        app::InstallInterfaceAssets();
        engine::ui::UiSystem::Install();
        engine::ui::UiSystem::Reset();
        GameDic::Widgets = &m_widgets;
        engine::ui::Settings::SetTextFixer([](std::string_view text) { return TextShaper::LangFix(text); });
        engine::Texture2D::decodeImages = true;
        // Both hooks capture this fixture and read its members at each call, so they must be
        // cleared before it goes away.
        PacketManager::Client = [this] { return client.get(); };
        PacketManager::Now = [this] { return now; };
        // Answers at once, inside the call, with a failure, so no picture is fetched over the
        // network and the popup depends on the files written below.
        OurGamePicture::FetchHook = [](const std::string&, auto done) {
            platform::HttpResult r;
            r.Error = "offline";
            done(r);
        };
        // The advertised games' pictures, as a download from the server would have
        // left them: the build's posters, or a terrain when they were not painted.
        std::error_code ec;
        const std::filesystem::path served =
            std::filesystem::read_symlink("/proc/self/exe", ec).parent_path() / ".." / "data" / "Textures";
        for (size_t i = 0; i < CommonDB::OurGames.size(); ++i) {
            const std::string& image = CommonDB::OurGames[i].ImagePath;
            auto file = OurGamePicture::PictureFile(image);
            ASSERT_TRUE(file);
            std::string bytes;
            if (auto poster = engine::Files::ReadText((served / image).lexically_normal().string())) {
                bytes = *poster;
            } else {
                // The first argument cycles through 2 to 5, so neighbouring games get different
                // pictures: game 0 gets 2, game 3 gets 5 and game 4 gets 2 again.
                const std::vector<uint8_t> jpeg = content::TerrainJpeg(2 + static_cast<int>(i % 4), 0, 1024, 85);
                bytes.assign(jpeg.begin(), jpeg.end());
            }
            ASSERT_TRUE(engine::Files::WriteAtomic(*file, bytes));
        }
        client->xp = 5000;
        client->gold = 240;
        client->money = 18500;
        client->name = "Pilot 4821";
        client->energy_time = now - 2 * 900;
    }
    void TearDown() override {
        // The base goes first, while the hooks it might still reach are in place. What follows is
        // static state that would otherwise leak into the next test or point at a destroyed
        // fixture.
        LayerFixture::TearDown();
        GameDic::Store = m_store;
        GameDic::Widgets = nullptr;
        engine::ui::Settings::SetTextFixer(nullptr);
        engine::ui::Settings::rightToLeft = false;
        engine::ui::UiSystem::Reset();
        engine::Texture2D::decodeImages = false;
        engine::Screen::width = 1280;
        engine::Screen::height = 720;
        PacketManager::Client = nullptr;
        PacketManager::Now = nullptr;
        PacketManager::Clear();
        OurGamePicture::FetchHook = nullptr;
        VideoADManager::ShowLoadingAd = nullptr;
        VideoADManager::FillEnergyForFree = nullptr;
        VideoADManager::GrantWheelSpin = nullptr;
        VideoADManager::ShowSpecialPrize = nullptr;
        VideoADManager::MakeTapsellSdk = nullptr;
        WidgetLoadScene::CountMissionPlay = nullptr;
    }

    /// The menus in the case's language at home, the ads started in `region` trying `systems`.
    void Start(MarketRegion region, std::vector<ADSystem> systems) {
        // Goes in before GameDic is created and loaded, so the case's store is already in force
        // when it initialises.
        engine::Overrides::Set("GameDic.EnumStoreSet", GetParam().store);
        BuildLayer();
        auto* dic = engine::GameObject::Create("GameDic")->AddComponent<GameDic>();
        dic->LoadBuiltIn();
        dic->Init();
        if (GameDic::Lang) GameDic::Lang->Init(true);
        // Needs Lang, so it comes after Init; without a language the layout stays left to right.
        engine::ui::Settings::rightToLeft = GameDic::Lang && GameDic::Lang->LangAlign == Alignment::RightToLeft;
        // Written after Init, so that the region asked for by the test has the last word.
        GameDic::Store.Region = region;
        CommonDB::ADConfigData config;
        config.ADSystems = std::move(systems);
        // The tests' steps are timed against this delay: 0.5 s falls inside it, 3.5 s beyond it.
        config.ADSystemDelay = 3;
        config.IntADSystem = ADSystem::Tapsell;
        CommonDB::AdConfigs = {config};
        CommonDB::ADCountryTier = 0;
        // The ad hooks are wired before the manager exists, so they are there from its Init on.
        GUILoadingAd::WireAds();
        ads = engine::GameObject::Create("VideoADManager")->AddComponent<VideoADManager>();
        ads->Init();
        ads->InitADSystems();
        GUIManager::GoToSection(SECTION::Home, "");
        Settle();
    }

    /// Draws the interface at both sizes into "ads-{name}-{lang}-{shape}.png".
    void Picture(const std::string& name) {
        struct Size {
            int w, h;
            const char* shape;
        };
        for (Size s : {Size{1280, 720, "16x9"}, Size{1024, 768, "4x3"}}) {
            std::string error;
            auto gl = platform::OffscreenGl::Create(s.w, s.h, &error);
            // The skip returns from this call only; the test body goes on, and each later Picture
            // tries again.
            if (!gl) GTEST_SKIP() << "no offscreen GLES3 context on this machine (" << error << ")";
            engine::Screen::width = s.w;
            engine::Screen::height = s.h;
            // The layout must match the new size before anything is drawn; the two frames let
            // widgets react to it before the draw list is built.
            engine::ui::UiSystem::LayoutAll(s.w, s.h);
            StepFrames(2);
            // Declared after `gl`, so it is destroyed first, while its context still exists.
            platform::UiRenderer renderer;
            ASSERT_TRUE(renderer.Init(&error)) << error;
            engine::ui::DrawList list;
            engine::ui::UiSystem::BuildDrawList(list, s.w, s.h);
            gl->Clear(0.08f, 0.10f, 0.14f);
            renderer.Draw(list, s.w, s.h);
            std::vector<uint8_t> px = gl->ReadPixels();
            const std::string path =
                OutputDir() + "/ads-" + name + "-" + GetParam().lang + "-" + s.shape + ".png";
            ASSERT_TRUE(platform::WritePng(path, s.w, s.h, px.data())) << path;
            std::set<uint32_t> colours;
            // Samples every 11th pixel at 4 bytes each, about 83,800 of them at 1280x720, and
            // packs red, green and blue without alpha. A cleared screen alone would give one
            // colour. The file is already written by now, so a failing picture can still be looked
            // at.
            for (size_t i = 0; i < px.size(); i += 4 * 11) colours.insert(px[i] | (px[i + 1] << 8) | (px[i + 2] << 16));
            EXPECT_GT(colours.size(), 100u) << "a real picture, not a flat one: " << path;
        }
        // Later steps of the test run at the usual size again. An early return above skips this,
        // but TearDown resets the screen size as well.
        engine::Screen::width = 1280;
        engine::Screen::height = 720;
        engine::ui::UiSystem::LayoutAll(1280, 720);
    }

    // Set by Start and null until then; the component belongs to its game object, not to this
    // fixture.
    VideoADManager* ads = nullptr;

private:
    AppStore m_store;
    app::UiLangWidgets m_widgets;
};

TEST_P(AdPictures, TheWheelAndTheRefill) {
    Start(MarketRegion::Iran, {ADSystem::Tapsell});
    GUIManager::ShowPopupMessage(POPUP::Spinwheel, "");
    Settle();
    Picture("wheel");
    auto* wheel = GUIManager::Popup<WidgetWheelOfFortune>();
    // Calls the button's handler directly, with no pointer input. The next pictures are taken 3 s
    // and 13 s after this click.
    wheel->btnMain_Clicked();
    StepSeconds(3);
    Picture("wheel-spinning");
    StepSeconds(10);
    Picture("wheel-come-back");
    // Leaves the wheel before the refill opens, so the two popups do not share a picture.
    GUIManager::GoBacK();
    Settle();

    GUIManager::ShowPopupMessage(POPUP::FillEnergy, "5");
    Settle();
    Picture("refill");
}

TEST_P(AdPictures, TheWaitForAVideoAndTheHousePromotion) {
    // The first network never has a video: the overlay waits on it.
    Start(MarketRegion::Iran, {ADSystem::AdMob, ADSystem::Tapsell});
    ads->ShowRewardVideo(ADReason::Energy);
    StepSeconds(0.5);
    ASSERT_TRUE(nav->LoadingAd->activeSelf());
    Picture("loading");
    // Makes 3.5 s since the request, past the 3 s ADSystemDelay, by when the house promotion must
    // have taken over from the overlay.
    StepSeconds(3);
    ASSERT_TRUE(WidgetHousePromo::Me && WidgetHousePromo::Me->Playing());
    Picture("promo");
    StepSeconds(WidgetHousePromo::RewardSeconds);
    Picture("promo-reward");
    // Closes the rewarded promotion first, so that it is not still up when the interstitial is
    // asked for.
    WidgetHousePromo::Me->btnClose_Clicked();
    VeltraAnalytics::SetTag("gdpr_consent", 1);
    ads->ShowInterstitial(0);
    StepSeconds(1);
    Picture("promo-interstitial");
}

TEST_P(AdPictures, TheOurGamesPopup) {
    Start(MarketRegion::Iran, {ADSystem::Tapsell});
    GUIManager::ShowPopupMessage(POPUP::OurGames, "");
    Settle();
    Picture("our-games");
    // The tag is named after the second game's bundle and is set before the step to the right, so
    // the page drawn afterwards can take it into account.
    VeltraAnalytics::SetTag(CommonDB::OurGames[1].Bundle, 1);
    GUIManager::Popup<WidgetOurGames>()->btnRight_Clicked();
    Settle();
    Picture("our-games-installed");
}

// The language becomes the test name's suffix, so it must be unique and use only characters
// GoogleTest accepts. A second case with the same language would also overwrite the first one's
// pictures.
INSTANTIATE_TEST_SUITE_P(Langs, AdPictures,
                         ::testing::Values(PictureCase{"en", "GooglePlay"}, PictureCase{"fa", "CafeBazaar"}),
                         [](const auto& info) { return std::string(info.param.lang); });

} // namespace
