// The ad flows through the real menu layer: a rewarded video through the
// desktop's house promotion, the World stores' "no video" path, the reward
// wheel, and the our-games popup with its install prize and its pictures.
#include "tests/nav/NavTestSupport.h"

#include "core/CommonDB.h"
#include "engine/Files.h"
#include "engine/Prefs.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widget.h"
#include "engine/ui/Sprite.h"
#include "net/PacketManager.h"
#include "platform/http/Http.h"
#include "services/AndroidPlugin.h"
#include "services/VideoADManager.h"
#include "ui/GUILoadingAd.h"
#include "ui/WidgetFillEnergy.h"
#include "ui/WidgetHome.h"
#include "ui/WidgetHousePromo.h"
#include "ui/WidgetLoadScene.h"
#include "ui/WidgetOurGames.h"
#include "ui/WidgetToast.h"
#include "ui/WidgetWheelOfFortune.h"

#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

using namespace navtest;

namespace {

/// The native side of the bridge: installed checks answer when the test says so.
struct NativeSide : PluginSide {
    // Each entry is the method name and, after a space, its last argument only; a call without
    // arguments is the bare name.
    std::vector<std::string> calls;
    // Counts the checks asked but not yet answered, so a test decides when the answers arrive.
    int pendingChecks = 0;
    void Call(const std::string& method, const std::vector<std::string>& args) override {
        calls.push_back(method + (args.empty() ? "" : " " + args.back()));
        if (method == "isAppAvailable") ++pendingChecks;
    }
    std::string CallStatic(const std::string&) override { return {}; }
    /// Answers every check asked so far.
    void Answer(bool installed) {
        // Answers go through AndroidPlugin::Me, so the bridge component has to exist. The count
        // drops after each callback returns, which means that a check asked from inside a callback
        // is answered by this same loop.
        for (; pendingChecks > 0; --pendingChecks) AndroidPlugin::Me->onAppCheckedInstall(installed ? "true" : "false");
    }
};

class VideoAds : public LayerFixture {
protected:
    void SetUp() override {
        LayerFixture::SetUp();
        // Saved before a test changes the region, and put back in TearDown, because the store is a
        // process-wide static.
        m_store = GameDic::Store;
        // The hooks capture this fixture, so TearDown has to clear them before the fixture is
        // gone. They read client and now at each call, so a test can move the clock by changing
        // now.
        PacketManager::Client = [this] { return client.get(); };
        PacketManager::Now = [this] { return now; };
        GUILoadingAd::WireAds();
        // The copy is taken after WireAds, so the wrapper below counts a refill and then passes it
        // on to the hook as it was wired. Taking it earlier would lose what WireAds sets.
        auto fill = VideoADManager::FillEnergyForFree;
        VideoADManager::FillEnergyForFree = [this, fill] {
            ++refills;
            fill();
        };
        // Capacity() is worked out from this xp.
        client->xp = 5000;
    }
    void TearDown() override {
        // The layer is torn down first, while the hooks it may call are still set; the statics are
        // cleared after that so nothing carries over to the next test.
        LayerFixture::TearDown();
        GameDic::Store = m_store;
        PacketManager::Client = nullptr;
        PacketManager::Now = nullptr;
        PacketManager::Clear();
        VideoADManager::ShowLoadingAd = nullptr;
        VideoADManager::FillEnergyForFree = nullptr;
        VideoADManager::GrantWheelSpin = nullptr;
        VideoADManager::ShowSpecialPrize = nullptr;
        VideoADManager::MakeTapsellSdk = nullptr;
        VideoADManager::CurReason = ADReason::None;
        WidgetLoadScene::CountMissionPlay = nullptr;
        OurGamePicture::FetchHook = nullptr;
    }

    /// The layer and a started ad manager in a store of `region` whose ads try `systems`, 3 s each.
    void Start(MarketRegion region, std::vector<ADSystem> systems) {
        // The region and the ad config are in place before the layer and the ad manager are built,
        // so both start from them. The config list is replaced by a single entry, with the tier at
        // 0.
        GameDic::Store.Region = region;
        CommonDB::ADConfigData config;
        config.ADSystems = std::move(systems);
        config.ADSystemDelay = 3;
        CommonDB::AdConfigs = {config};
        CommonDB::ADCountryTier = 0;
        BuildLayer();
        ads = engine::GameObject::Create("VideoADManager")->AddComponent<VideoADManager>();
        ads->Init();
        ads->InitADSystems();
        GUIManager::GoToSection(SECTION::Home, "");
        Settle();
    }
    GUILoadingAd* Overlay() { return nav->LoadingAd->GetComponent<GUILoadingAd>(); }
    bool OverlayUp() { return nav->LoadingAd->activeSelf(); }
    // Energy is not stored as an amount: it is worked out from a time stamp and the test's clock.
    int Energy() { return CommonDB::EnergyCurrentAmount(client->energy_time.Val(), now); }
    int Capacity() { return CommonDB::EnergyCapacity(client->xp.Val()); }
    /// Out of energy, the refill popup open, its video button pressed.
    void AskForEnergyVideo() {
        // A time stamp equal to now reads as no energy at all, which is what the later checks for
        // 0 rely on.
        client->energy_time = now;
        GUIManager::ShowPopupMessage(POPUP::FillEnergy, "5");
        Settle();
        GUIManager::Popup<WidgetFillEnergy>()->btnAd_Clicked();
        StepFrames(2);
    }

    VideoADManager* ads = nullptr;
    int refills = 0;

private:
    AppStore m_store;
};

// With R for RewardSeconds, the refill is absent at R - 1 s, there once at R + 1 s, and still only
// once after the promotion is closed at about R + 4 s.
TEST_F(VideoAds, ARewardedRefillThroughTheHousePromotionFillsTheEnergyOnce) {
    Start(MarketRegion::Iran, {ADSystem::Tapsell});
    AskForEnergyVideo();
    ASSERT_NE(WidgetHousePromo::Me, nullptr);
    EXPECT_TRUE(WidgetHousePromo::Me->Playing());
    // The waiting overlay has already gone when the promotion plays, and it remembers which system
    // ended the wait.
    EXPECT_FALSE(OverlayUp());
    EXPECT_EQ(Overlay()->FinishedWith, ADSystem::Tapsell);
    EXPECT_EQ(Energy(), 0);

    StepSeconds(WidgetHousePromo::RewardSeconds - 1);
    EXPECT_EQ(refills, 0) << "not before the countdown has run out";
    StepSeconds(2);
    EXPECT_EQ(refills, 1);
    EXPECT_EQ(Energy(), Capacity());
    StepSeconds(3);
    // Closing after the reward has been paid must not pay it a second time.
    WidgetHousePromo::Me->btnClose_Clicked();
    StepSeconds(1);
    EXPECT_FALSE(WidgetHousePromo::Me->Playing());
    EXPECT_EQ(refills, 1);
    EXPECT_EQ(VeltraAnalytics::GetTag<int>("vid_req_Energy", 0), 1);
    EXPECT_EQ(VeltraAnalytics::GetTag<int>("vid_finish_Energy", 0), 1);
    EXPECT_TRUE(ads->TapsellAvailable()) << "the next promotion is ready";
}

TEST_F(VideoAds, ASkippedPromotionGivesNothing) {
    Start(MarketRegion::Iran, {ADSystem::Tapsell});
    AskForEnergyVideo();
    ASSERT_TRUE(WidgetHousePromo::Me->Playing());
    // Closed 2 s before the reward is due. The wait that follows is longer than a whole countdown,
    // so a timer left running after the close would show up as a refill.
    StepSeconds(WidgetHousePromo::RewardSeconds - 2);
    WidgetHousePromo::Me->btnClose_Clicked();
    StepSeconds(WidgetHousePromo::RewardSeconds + 2);
    EXPECT_FALSE(WidgetHousePromo::Me->Playing());
    EXPECT_EQ(refills, 0);
    EXPECT_EQ(Energy(), 0);
    EXPECT_EQ(VeltraAnalytics::GetTag<int>("vid_finish_Energy", 0), 0);
}

// With two networks at 3 s each the wait should end at 6 s: the first has given way at 3.2 s, the
// overlay is still up at 5.8 s and gone at 6.4 s.
TEST_F(VideoAds, TheWorldStoresWaitOnEachNetworkThenSayThereIsNoVideo) {
    Start(MarketRegion::World, {ADSystem::AdMob, ADSystem::UnityAds});
    AskForEnergyVideo();
    EXPECT_TRUE(OverlayUp());
    EXPECT_EQ(Overlay()->CurAdSystem, ADSystem::AdMob);
    StepSeconds(3.2);
    EXPECT_EQ(Overlay()->CurAdSystem, ADSystem::UnityAds) << "the next network after 3 s";
    StepSeconds(2.6);
    EXPECT_TRUE(OverlayUp());
    StepSeconds(0.6);
    EXPECT_FALSE(OverlayUp());
    EXPECT_EQ(Overlay()->FinishedWith, ADSystem::None);
    EXPECT_EQ(nav->ToastScreen->lblContent->text, GameDic::tr(Dic::ad_not_available));
    // The promotion object may not exist here, so a null Me passes as well as one that is not
    // playing.
    EXPECT_FALSE(WidgetHousePromo::Me && WidgetHousePromo::Me->Playing());
    EXPECT_EQ(refills, 0);
}

TEST_F(VideoAds, TheFirstWheelSpinIsFreeAndWinsSectionZeroLaterOnesNeedAVideo) {
    Start(MarketRegion::Iran, {ADSystem::Tapsell});
    client->trophy = 0;
    int kind = 0, amount = 0;
    // The expected prize is asked from the database, so the test does not depend on a particular
    // table. The amount must be above 0, or the balance check further down would pass without any
    // payment.
    CommonDB::WheelInfo(0, 0, kind, amount);
    ASSERT_GT(amount, 0);
    // What the profile holds of the prize's kind: gold, money or that ammunition.
    auto held = [&] {
        // Kind -2 is gold and -1 is money; other kinds are an index into the ammunition list,
        // where at() throws if the index is out of range.
        if (kind == -2) return client->gold.Val();
        if (kind == -1) return client->money.Val();
        return client->ammo_data.at(static_cast<size_t>(kind)).Ammo.Val();
    };
    const int before = held();
    GUIManager::ShowPopupMessage(POPUP::Spinwheel, "");
    Settle();
    auto* wheel = GUIManager::Popup<WidgetWheelOfFortune>();
    ASSERT_NE(wheel, nullptr);
    ASSERT_EQ(wheel->Stage, WidgetWheelOfFortune::STAGE::ReadyToSpin);
    wheel->btnMain_Clicked();
    EXPECT_EQ(wheel->Stage, WidgetWheelOfFortune::STAGE::Spinning);
    // Long enough for the wheel to come to rest; the stage check right after stops the test if it
    // has not.
    StepSeconds(12);
    ASSERT_EQ(wheel->Stage, WidgetWheelOfFortune::STAGE::WheelSpinned);
    EXPECT_EQ(held(), before + amount);
    // The time of the spin is kept in the preferences, and the wait for the next one is measured
    // against the same clock.
    EXPECT_EQ(engine::Prefs::GetInt("LastWheelSpin", 0), now);
    EXPECT_EQ(VeltraAnalytics::GetTag<int>("WheelSpinned", 0), 1);
    wheel->btnMain_Clicked(); // OK
    Settle();
    EXPECT_FALSE(wheel->gameObject()->activeSelf());

    // Within the interval: come back later.
    now += CommonDB::SpinWheelInterval.Val() - 5;
    GUIManager::ShowPopupMessage(POPUP::Spinwheel, "");
    Settle();
    EXPECT_EQ(wheel->Stage, WidgetWheelOfFortune::STAGE::WheelSpinned);
    EXPECT_TRUE(wheel->objComebakLater->activeSelf());
    // After it: a video first, then the spin.
    now += 10;
    // The two moves of the clock add up to the interval plus 5. The popup is still open from
    // before, so it is told to look at the time again instead of being reopened.
    wheel->UpdateGUIInfo();
    ASSERT_EQ(wheel->Stage, WidgetWheelOfFortune::STAGE::ReadyToView);
    EXPECT_TRUE(wheel->objView->activeSelf());
    wheel->btnMain_Clicked();
    StepFrames(2);
    ASSERT_TRUE(WidgetHousePromo::Me->Playing());
    // Starting the video does not unlock the spin. The stage changes only once the reward time has
    // passed, and it has done so before the promotion is closed.
    EXPECT_EQ(wheel->Stage, WidgetWheelOfFortune::STAGE::ReadyToView);
    StepSeconds(WidgetHousePromo::RewardSeconds + 1);
    EXPECT_EQ(wheel->Stage, WidgetWheelOfFortune::STAGE::ReadyToSpin);
    WidgetHousePromo::Me->btnClose_Clicked();
    EXPECT_EQ(VeltraAnalytics::GetTag<int>("Request_VideoAD", 0), 1);
    EXPECT_EQ(held(), before + amount) << "the video pays the spin, not a prize";
}

TEST_F(VideoAds, TheHomeMarksTheSpecialPrizeWhileAVideoIsThere) {
    Start(MarketRegion::Iran, {ADSystem::Tapsell});
    EXPECT_TRUE(nav->wdgHome->objSpecialPrizeAlert->activeSelf());
}

// The ad system is the same as in the test above, so the region alone makes the difference.
TEST_F(VideoAds, TheWorldStoresNeverMarkTheSpecialPrize) {
    Start(MarketRegion::World, {ADSystem::Tapsell});
    EXPECT_FALSE(nav->wdgHome->objSpecialPrizeAlert->activeSelf());
}

// No ad manager is started, since paying with gold needs no video. With 4 gold the energy stays at
// 0, the gold stays at 4 and the shop opens; with 5 the energy is full and the gold is 0.
TEST_F(VideoAds, TheRefillForGoldTakesFiveOrLeadsToTheGoldShop) {
    ProbeScreen* shop = nullptr;
    GameDic::Store.Region = MarketRegion::World;
    // A probe takes the shop's place and records the data it was opened with. It has to be added
    // while the layer is being built.
    BuildLayer([&](engine::GameObject* root) { shop = AddProbePopup(root, POPUP::Shop); });
    GUIManager::GoToSection(SECTION::Home, "");
    Settle();
    auto* refill = GUIManager::Popup<WidgetFillEnergy>();
    struct Case {
        int gold;
        bool refilled;
    };
    for (Case c : {Case{4, false}, Case{5, true}}) {
        client->gold = c.gold;
        client->energy_time = now;
        GUIManager::ShowPopupMessage(POPUP::FillEnergy, "5");
        Settle();
        refill->btnChargeAll_Clicked();
        Settle();
        EXPECT_FALSE(refill->gameObject()->activeSelf()) << c.gold;
        EXPECT_EQ(Energy(), c.refilled ? Capacity() : 0) << c.gold;
        EXPECT_EQ(client->gold.Val(), c.refilled ? 0 : c.gold) << c.gold;
        // The shop must open exactly when the refill was refused.
        EXPECT_EQ(shop->Shown(), !c.refilled) << c.gold;
        if (!c.refilled) {
            EXPECT_EQ(shop->lastData, "Gold");
            EXPECT_EQ(nav->ToastScreen->lblContent->text, GameDic::tr(Dic::not_enough_gold));
            // Leaves the shop, so that the next case starts with it hidden and its own check means
            // something.
            GUIManager::GoBacK();
            Settle();
        }
    }
    // The refused attempt adds nothing: the tag holds the 5 gold of the one refill that was paid.
    EXPECT_EQ(VeltraAnalytics::GetTag<int>("FillEnergy", 0), 5);
}

TEST_F(VideoAds, TheWheelStopsWithThePrizeUnderThePointer) {
    // The positions compared below come from a real layout pass, so this test installs the UI
    // system itself.
    engine::ui::UiSystem::Install();
    Start(MarketRegion::Iran, {ADSystem::Tapsell});
    GUIManager::ShowPopupMessage(POPUP::Spinwheel, "");
    Settle();
    auto* wheel = GUIManager::Popup<WidgetWheelOfFortune>();
    auto* pointer = wheel->gameObject()->FindByPath("Main/Box/Wheel/Pointer")->GetComponent<engine::ui::Widget>();
    for (int prize : {0, 3, 7, 11}) {
        // Setting the stage by hand skips the interval and the video, which other tests cover.
        wheel->Stage = WidgetWheelOfFortune::STAGE::ReadyToSpin;
        wheel->Spin();
        // Spin has made its own draw by now, so the prize is overwritten straight after it. This
        // works only as long as the wheel takes its resting place from PrizeID after this point.
        wheel->PrizeID = prize;
        StepSeconds(12);
        ASSERT_EQ(wheel->Stage, WidgetWheelOfFortune::STAGE::WheelSpinned);
        // The wheel has turned since any earlier layout, so the rectangles are worked out anew
        // before they are read.
        engine::ui::UiSystem::LayoutAll(1280, 720);
        const engine::Vector2 tip = pointer->screenRect().center();
        int nearest = -1;
        // Starts far above any distance on a 1280 x 720 screen, so the first section always
        // replaces it. On a tie the lower index stays.
        float best = 1e9f;
        for (int k = 0; k < WidgetWheelOfFortune::SWSections; ++k) {
            const float d = (wheel->WheelSections[k].icon->screenRect().center() - tip).magnitude();
            if (d < best) best = d, nearest = k;
        }
        EXPECT_EQ(nearest, prize);
        // The last spin is held both in the preferences and in the widget; both are cleared before
        // the next round.
        engine::Prefs::SetInt("LastWheelSpin", 0);
        wheel->LastTimeWheelSpin = 0;
    }
    engine::ui::UiSystem::Reset();
}

TEST_F(VideoAds, LaterSpinsLandOnSectionZeroAboutOnceInForty) {
    int zero = 0;
    for (int i = 0; i < 4000; ++i) {
        const int s = WidgetWheelOfFortune::DrawPrize(false);
        ASSERT_GE(s, 0);
        ASSERT_LT(s, WidgetWheelOfFortune::SWSections);
        zero += s == 0;
    }
    // One in forty of 4000 draws is 100. The standard deviation is about 10, so a margin of 40 is
    // some four deviations and a chance failure is rare.
    EXPECT_NEAR(zero, 100, 40);
    // The argument marks the first spin, which is not random.
    EXPECT_EQ(WidgetWheelOfFortune::DrawPrize(true), 0);
}

// ---- our games --------------------------------------------------------------------------

class OurGamesPopup : public VideoAds {
protected:
    void SetUp() override {
        VideoAds::SetUp();
        // The test keeps its own pointer to the native side, to read the recorded calls and to
        // release the answers.
        native = std::make_shared<NativeSide>();
        bridge = engine::GameObject::Create("AndroidPlugin")->AddComponent<AndroidPlugin>();
        bridge->SetPluginSide(native);
        // Pictures come from nowhere here: each fetch fails at once.
        OurGamePicture::FetchHook = [this](const std::string& url, auto done) {
            fetched.push_back(url);
            platform::HttpResult r;
            r.Error = "offline";
            // The callback runs before the fetch returns, so no frames are needed for the result
            // to arrive.
            done(r);
        };
        // The tests below read entry 0, and wrapping shows only if the last index differs from 0.
        // A prize of 0 would make a payment invisible.
        ASSERT_GE(CommonDB::OurGames.size(), 2u);
        ASSERT_GT(CommonDB::OurGames[0].Prize.Val(), 0);
    }
    WidgetOurGames* Open() {
        GUIManager::ShowPopupMessage(POPUP::OurGames, "");
        Settle();
        return GUIManager::Popup<WidgetOurGames>();
    }
    std::shared_ptr<NativeSide> native;
    AndroidPlugin* bridge = nullptr;
    std::vector<std::string> fetched;
};

TEST_F(OurGamesPopup, TheInstallPrizeIsPaidOnce) {
    Start(MarketRegion::Iran, {ADSystem::Tapsell});
    client->gold = 100;
    const auto& game = CommonDB::OurGames[0];
    WidgetOurGames* w = Open();
    // Opening the popup has asked whether the game is installed. This answer turns the button from
    // installing to collecting the prize.
    native->Answer(true);
    EXPECT_TRUE(w->btnInstallPrize->gameObject()->activeSelf());
    EXPECT_EQ(w->lblInstallPrize->text, GameDic::tr(Dic::get_prize));
    EXPECT_EQ(w->lblPrize->text, "+" + std::to_string(game.Prize.Val()));

    // Two presses before the answers come: one prize.
    w->btnInstall_Clicked();
    w->btnInstall_Clicked();
    // Releases the checks from both presses together. The second answer finds the prize already
    // paid, so the gold grows by one prize and the bundle's tag stays at 1.
    native->Answer(true);
    Settle();
    EXPECT_EQ(client->gold.Val(), 100 + game.Prize.Val());
    EXPECT_EQ(VeltraAnalytics::GetTag<int>(game.Bundle, 0), 1);
    EXPECT_FALSE(w->gameObject()->activeSelf()) << "the popup closes";
    // Taking the prize also leaves a packet waiting in the queue.
    ASSERT_FALSE(PacketManager::PacketQueue.empty());

    // Opened again: the installed mark, and pressing gives nothing more.
    w = Open();
    EXPECT_TRUE(w->objInstalled->activeSelf());
    EXPECT_FALSE(w->btnInstallPrize->gameObject()->activeSelf());
    w->btnInstall_Clicked();
    native->Answer(true);
    Settle();
    EXPECT_EQ(client->gold.Val(), 100 + game.Prize.Val());
}

TEST_F(OurGamesPopup, NotInstalledOpensTheStorePageAndTheArrowsWrap) {
    Start(MarketRegion::Iran, {ADSystem::Tapsell});
    client->gold = 100;
    WidgetOurGames* w = Open();
    native->Answer(false);
    EXPECT_EQ(w->lblInstallPrize->text, GameDic::tr(Dic::install_get_prize));
    w->btnInstall_Clicked();
    // The press asks again instead of relying on the answer given at opening, and this second no
    // is what leads to the store page.
    native->Answer(false);
    // Only the last argument is recorded, so the line checks the method and the store's name.
    EXPECT_EQ(native->calls.back(), "showApp " + AndroidPlugin::StoreName);
    EXPECT_EQ(client->gold.Val(), 100);

    const int n = static_cast<int>(CommonDB::OurGames.size());
    // Going left from index 0 lands on the last game, and going right from there returns to 0.
    w->btnLeft_Clicked();
    EXPECT_EQ(w->Index, n - 1);
    w->btnRight_Clicked();
    EXPECT_EQ(w->Index, 0);
}

// The picture's name comes from the downloaded database: only a bare ".jpg"
// file name is taken, so no name can write outside the data folder.
TEST(OurGamePictureName, OnlyABareJpgFileNameIsTaken) {
    struct Case {
        const char* name;
        // An empty value means that the name is refused; otherwise it is the file name to store
        // under.
        std::optional<std::string> file;
    };
    // Accepted names keep their stem, spaces and marks included, and change .jpg to .dat. Refused
    // are both kinds of slash, a drive prefix, other extensions and names with nothing but a dot
    // or nothing at all before .jpg.
    const Case cases[] = {{"SkyRacer.jpg", "SkyRacer.dat"},
                          {"Sky Racer#1.jpg", "Sky Racer#1.dat"},
                          {"../x.png", std::nullopt},
                          {"../x.jpg", std::nullopt},
                          {"..\\x.jpg", std::nullopt},
                          {"OurGames/x.jpg", std::nullopt},
                          {"/x.jpg", std::nullopt},
                          {"..jpg", std::nullopt},
                          {".jpg", std::nullopt},
                          {"x.png", std::nullopt},
                          {"C:x.jpg", std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(OurGamePicture::PictureFile(c.name), c.file) << c.name;
}

TEST_F(OurGamesPopup, APictureNameThatLeavesTheFolderIsRefusedAndNothingIsWritten) {
    const std::filesystem::path folder = engine::Files::PersistentDataPath();
    // The process id keeps test runs that go on at the same time from finding each other's files.
    const std::string stem = "ads-escape-" + std::to_string(getpid());
    // Any fetch would bring a picture.
    OurGamePicture::FetchHook = [this](const std::string& url, auto done) {
        fetched.push_back(url);
        platform::HttpResult r;
        // The fetch would succeed, so a missing file below can only mean that the name was
        // refused, not that the download failed.
        r.Status = 200;
        r.Body = "\xFF\xD8 not much of a picture";
        done(r);
    };
    // The .png name is wrong in two ways, while the .jpg one is wrong only in leaving the folder,
    // so the path check is tested by itself.
    for (const std::string& name : {"../" + stem + ".png", "../" + stem + ".jpg"}) {
        OurGamePicture picture;
        picture.Load(name);
        EXPECT_FALSE(picture.Loading());
    }
    // A refused name must not even cause a request.
    EXPECT_TRUE(fetched.empty());
    // The parent folder is where "../" would lead. The .dat ending is looked for too, since
    // accepted pictures are stored under it.
    for (const char* ext : {".dat", ".png", ".jpg"})
        EXPECT_FALSE(std::filesystem::exists(folder.parent_path() / (stem + ext))) << ext;

    // A bare name with spaces and marks goes out percent-encoded and is kept inside the folder.
    OurGamePicture picture;
    picture.Load("Sky Racer#1.jpg");
    ASSERT_EQ(fetched.size(), 1u);
    // A space becomes %20 and the mark %23; left as it is, the mark would begin a fragment and cut
    // the name short. What follows "?p=" is left open.
    EXPECT_NE(fetched[0].find("/files/Textures/Sky%20Racer%231.jpg?p="), std::string::npos) << fetched[0];
    // On disk the name is not encoded; only its extension changes.
    EXPECT_TRUE(std::filesystem::exists(folder / "Sky Racer#1.dat"));
}

} // namespace
