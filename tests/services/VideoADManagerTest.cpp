// The ad manager against a scripted ad network: which region starts it, what
// a watched and a closed video pay, and how often interstitials come.
#include "core/Cipher.h"
#include "core/CommonDB.h"
#include "core/GameDic.h"
#include "core/VeltraAnalytics.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Overrides.h"
#include "engine/Prefs.h"
#include "services/VideoADManager.h"
#include "tests/common/SceneFixture.h"

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

/// Answers every request at once with a fresh id and records what is shown.
struct ScriptedNetwork : AdNetworkSdk {
    std::vector<std::string> calls;
    bool initOk = true;
    bool haveVideo = true;
    // Handlers of the video or interstitial shown last. They stay unused until a test fires them,
    // which is how it plays a viewer who watches or closes.
    RewardEvents reward;
    InterstitialEvents interstitial;
    // One counter serves both kinds, so ids never repeat: after a normal start the interstitial is
    // i1 and the video v2.
    int served = 0;

    // The answer comes before this call returns, so a test can check the manager's state right
    // after Start without stepping frames.
    void Initialize(const std::string& key, Text ok, Text failed) override {
        calls.push_back("init " + key);
        if (initOk) ok("Scripted");
        else failed("bad key");
    }
    void RequestRewardVideo(const std::string& zone, Text response, Text error) override {
        calls.push_back("request video " + zone);
        if (haveVideo) response("v" + std::to_string(++served));
        else error("no fill");
    }
    // Showing pays nothing by itself. The handlers are stored, and the test then fires opened,
    // rewarded and closed in the order it needs.
    void ShowRewardVideo(const std::string&, const std::string& id, RewardEvents events) override {
        calls.push_back("show video " + id);
        reward = std::move(events);
    }
    void RequestInterstitial(const std::string& zone, Text response, Text) override {
        calls.push_back("request interstitial " + zone);
        response("i" + std::to_string(++served));
    }
    void ShowInterstitial(const std::string&, const std::string& id, InterstitialEvents events) override {
        calls.push_back("show interstitial " + id);
        interstitial = std::move(events);
    }
    // rfind with position 0 matches at the start of the text only, so "show" counts videos and
    // interstitials together while "show video" counts one kind.
    int Count(const std::string& prefix) const {
        int n = 0;
        for (const auto& c : calls) n += c.rfind(prefix, 0) == 0;
        return n;
    }
};

class VideoADManagerTest : public testing_support::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        engine::Files::SetPersistentDataPath(m_dir.path());
        engine::Overrides::Set(Cipher::kPasswordSetting, "ads-test-password");
        engine::Prefs::Reset();
        VeltraAnalytics::Reset();
        // The store is global and Start changes its region, so the old value is kept for TearDown
        // to put back.
        m_store = GameDic::Store;
        // The app key and both zones come back in the recorded calls: "init app-key", "request
        // video zone-video" and "request interstitial zone-int".
        CommonDB::AdSystemKeys = {{ADSystem::Tapsell, "app-key", "zone-video", "", "", "zone-int"}};
        CommonDB::ADConfigData config;
        config.ADSystems = {ADSystem::Tapsell};
        config.IntADSystem = ADSystem::Tapsell;
        config.IntADHangarCount = 4;
        CommonDB::AdConfigs = {config};
        CommonDB::ADCountryTier = 0;
        network = std::make_shared<ScriptedNetwork>();
        VideoADManager::MakeTapsellSdk = [this] { return network; };
        VideoADManager::FillEnergyForFree = [this] { ++refills; };
        VideoADManager::GrantWheelSpin = [this] { ++spins; };
    }
    void TearDown() override {
        // Scene objects are torn down while the hooks and tables are still in place. After that
        // the hooks must go, because they capture this fixture and are static.
        SceneFixture::TearDown();
        GameDic::Store = m_store;
        VideoADManager::MakeTapsellSdk = nullptr;
        VideoADManager::FillEnergyForFree = nullptr;
        VideoADManager::GrantWheelSpin = nullptr;
        // The reason is static too; left set, it would carry one test's video into the next.
        VideoADManager::CurReason = ADReason::None;
        CommonDB::AdConfigs.clear();
        CommonDB::AdSystemKeys.clear();
        VeltraAnalytics::Reset();
        engine::Prefs::Reset();
        engine::Overrides::Clear();
    }

    /// A started manager in a store of `region`, with the profile loaded.
    VideoADManager* Start(MarketRegion region) {
        // The region has to be in place before the manager starts, because it decides whether the
        // network is started at all.
        GameDic::Store.Region = region;
        auto* ads = engine::GameObject::Create("VideoADManager")->AddComponent<VideoADManager>();
        ads->Init();
        ads->InitADSystems();
        return ads;
    }

    std::shared_ptr<ScriptedNetwork> network;
    int refills = 0;
    int spins = 0;

private:
    testing_support::TempDir m_dir;
    AppStore m_store;
};

TEST_F(VideoADManagerTest, TheIranStoresStartTapsellAndPreloadBothKinds) {
    VideoADManager* ads = Start(MarketRegion::Iran);
    EXPECT_TRUE(ads->tapsellInitialized);
    EXPECT_TRUE(ads->TapsellAvailable());
    // The whole list is compared, so the order counts as well: initialise first, then ask for the
    // interstitial, then for the video.
    EXPECT_EQ(network->calls, (std::vector<std::string>{"init app-key", "request interstitial zone-int",
                                                         "request video zone-video"}));
    // The default of -1 would show a tag that was never set; the start itself has to write 1 here.
    EXPECT_EQ(VeltraAnalytics::GetTag<int>("gdpr_consent", -1), 1);
    // 1000 lies above the counts used in these tests, so the first interstitial after a start does
    // not wait for scene loads.
    EXPECT_EQ(VideoADManager::MissionPlayCounter, 1000);
}

TEST_F(VideoADManagerTest, TheWorldStoresStartNothingAndNeverHaveAVideo) {
    VideoADManager* ads = Start(MarketRegion::World);
    // Even a direct reload must not reach the network in this region.
    ads->ReloadALLSystems();
    EXPECT_TRUE(network->calls.empty());
    EXPECT_FALSE(ads->Available(ADSystem::Tapsell));
    EXPECT_EQ(VideoADManager::MissionPlayCounter, 0);
    // Consent is given and a count of 0 is met at once, so neither can be what holds the
    // interstitial back. The region alone is left as the cause.
    VeltraAnalytics::SetTag("gdpr_consent", 1);
    ads->ShowInterstitial(0);
    EXPECT_EQ(network->Count("show"), 0);
}

TEST_F(VideoADManagerTest, WithoutAKeysRowTapsellFailsAndTheGamePlaysOn) {
    // Cleared after SetUp filled it and before the manager starts. The empty call list below shows
    // that the start gives up before it reaches Initialize.
    CommonDB::AdSystemKeys.clear();
    VideoADManager* ads = Start(MarketRegion::Iran);
    EXPECT_FALSE(ads->tapsellInitialized);
    EXPECT_TRUE(network->calls.empty());
    ads->ShowTapsellRewardAd();
    EXPECT_EQ(refills, 0);
}

// Only the watched-to-the-end event pays; closing early pays nothing; each
// reason pays its own reward once.
struct RewardCase {
    ADReason reason;
    bool watchedToEnd;
    // Expected calls of FillEnergyForFree and GrantWheelSpin. Both are checked in each case, so a
    // reward paid through the wrong hook fails too.
    int refills, spins;
};

// Gives GoogleTest a readable name for a failing case, such as "Energy closed early".
void PrintTo(const RewardCase& c, std::ostream* os) {
    *os << ADReasonName(c.reason) << (c.watchedToEnd ? " watched" : " closed early");
}

class VideoADManagerRewards : public VideoADManagerTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(VideoADManagerRewards, OnlyAVideoWatchedToItsEndPays) {
    const RewardCase c = GetParam();
    VideoADManager* ads = Start(MarketRegion::Iran);
    // The first call names the reason, the second the network. Together they must show exactly one
    // video; the assert stops the test otherwise, since no handlers would have been stored to
    // fire.
    ads->ShowRewardVideo(c.reason);
    ads->ShowRewardOn(ADSystem::Tapsell);
    ASSERT_EQ(network->Count("show video"), 1);
    network->reward.opened();
    if (c.watchedToEnd) network->reward.rewarded();
    // Closing comes last in both cases, so a manager that paid on closed would fail the
    // closed-early rows, and one that paid on both events would pay twice.
    network->reward.closed();
    EXPECT_EQ(refills, c.refills);
    EXPECT_EQ(spins, c.spins);
    const std::string name(ADReasonName(c.reason));
    // The request tag counts videos that were asked for, the finish tag those watched to the end;
    // an early close raises the first alone.
    EXPECT_EQ(VeltraAnalytics::GetTag<int>("vid_req_" + name, 0), 1);
    EXPECT_EQ(VeltraAnalytics::GetTag<int>("vid_finish_" + name, 0), c.watchedToEnd ? 1 : 0);
    EXPECT_TRUE(ads->TapsellAvailable()) << "every shown video asks for the next";
}

// Gold is watched to the end and still expects 0 and 0: its reward must not go through the energy
// or wheel hook.
INSTANTIATE_TEST_SUITE_P(Cases, VideoADManagerRewards,
                         ::testing::Values(RewardCase{ADReason::Energy, true, 1, 0},
                                           RewardCase{ADReason::Energy, false, 0, 0},
                                           RewardCase{ADReason::SpinWheel, true, 0, 1},
                                           RewardCase{ADReason::SpinWheel, false, 0, 0},
                                           RewardCase{ADReason::Gold, true, 0, 0}));

// The interstitial comes once the scene loads since the last one reach the
// place's count, and only for a player who has answered the consent question;
// the counter restarts either way.
struct InterstitialCase {
    // The counter before the call, the count the place asks for, and the consent tag, where -1
    // stands for a question not answered yet.
    int counter, maxCount, consent;
    bool shown;
    // A call below the count leaves the counter alone, so 3 of 4 stays 3. Once the count is
    // reached it returns to 0, even when missing consent keeps the interstitial away.
    int counterAfter;
};

void PrintTo(const InterstitialCase& c, std::ostream* os) {
    *os << "counter " << c.counter << " of " << c.maxCount << ", consent " << c.consent;
}

class VideoADManagerInterstitials : public VideoADManagerTest,
                                    public ::testing::WithParamInterface<InterstitialCase> {};

TEST_P(VideoADManagerInterstitials, ShownOnTheConfiguredCountOnly) {
    const InterstitialCase c = GetParam();
    VideoADManager* ads = Start(MarketRegion::Iran);
    // Both values are set after Start, because starting writes consent 1 and counter 1000 over
    // them.
    VeltraAnalytics::SetTag("gdpr_consent", c.consent);
    VideoADManager::MissionPlayCounter = c.counter;
    ads->ShowInterstitial(c.maxCount);
    EXPECT_EQ(network->Count("show interstitial"), c.shown ? 1 : 0);
    EXPECT_EQ(VideoADManager::MissionPlayCounter, c.counterAfter);
    EXPECT_EQ(VeltraAnalytics::GetTag<int>("vid_req_Interstitial", 0), c.shown ? 1 : 0);
}

// 0 of 0 and 4 of 4 show that reaching the count is enough. Consent 0 is an answer and lets the
// interstitial through, while -1 does not.
INSTANTIATE_TEST_SUITE_P(Cases, VideoADManagerInterstitials,
                         ::testing::Values(InterstitialCase{3, 4, 1, false, 3}, InterstitialCase{4, 4, 1, true, 0},
                                           InterstitialCase{0, 0, 1, true, 0},
                                           InterstitialCase{1000, 4, 1, true, 0},
                                           InterstitialCase{4, 4, -1, false, 0},
                                           InterstitialCase{4, 4, 0, true, 0}));

TEST_F(VideoADManagerTest, TheFourthSceneLoadBringsTheHangarInterstitial) {
    VideoADManager* ads = Start(MarketRegion::Iran);
    ads->ShowInterstitial(4); // the start-up's 1000 passes at once
    ASSERT_EQ(network->Count("show interstitial"), 1);
    for (int load = 1; load <= 4; ++load) {
        // Plays the part of a scene load. Counters 1, 2 and 3 stay below 4 and are kept; the
        // fourth load makes 4, which shows the second interstitial and restarts the count.
        ++VideoADManager::MissionPlayCounter;
        ads->ShowInterstitial(4);
        EXPECT_EQ(network->Count("show interstitial"), load < 4 ? 1 : 2) << "after scene load " << load;
    }
}

TEST_F(VideoADManagerTest, AnInterstitialOnAnotherNetworkIsNotShownByTapsell) {
    // Changed before Start, so the manager never runs with the fixture's choice of network. The
    // counter still drops from 1000 to 0 although nothing is shown.
    CommonDB::AdConfigs[0].IntADSystem = ADSystem::AdMob;
    VideoADManager* ads = Start(MarketRegion::Iran);
    ads->ShowInterstitial(0);
    EXPECT_EQ(network->Count("show interstitial"), 0);
    EXPECT_EQ(VideoADManager::MissionPlayCounter, 0);
}

} // namespace
