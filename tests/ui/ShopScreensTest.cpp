// The shop's screens one rule at a time, on the menu layer as the game builds
// it: where the shop's list opens, when the home screen shows a sale, how typed
// codes are compared, where the gift channel button leads, what sharing an
// invitation puts on the desktop's clipboard, and the home screen's daily box.
#include "core/CommonDB.h"
#include "core/GameClient.h"
#include "core/GameDic.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Overrides.h"
#include "engine/Prefs.h"
#include "engine/Shell.h"
#include "engine/World.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiSystem.h"
#include "net/PacketManager.h"
#include "services/AndroidPlugin.h"
#include "tests/common/SceneFixture.h"
#include "ui/GUIManager.h"
#include "ui/Screens.h"
#include "ui/WidgetChangeName.h"
#include "ui/WidgetGiftCode.h"
#include "ui/WidgetGiftCodePopup.h"
#include "ui/WidgetHome.h"
#include "ui/WidgetInviteCode.h"
#include "ui/WidgetShop.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// A fixed clock lets a test state a deadline as an offset from it, so a countdown text comes out
// the same on each run.
constexpr int kNow = 1'000'000'000;

// Writes down what would be opened or copied and reports success to the caller. The prefix tells
// the two kinds of call apart in one list, which also keeps their order.
struct RecordingShell : engine::Shell {
    std::vector<std::string> calls;
    bool OpenURL(const std::string& url) override {
        calls.push_back("open " + url);
        return true;
    }
    bool SetClipboardText(const std::string& text) override {
        calls.push_back("clipboard " + text);
        return true;
    }
};

class ShopScreens : public testing_support::SceneFixture {
protected:
    // The order matters: the built-in tables are loaded before the default client is rebuilt, and
    // the client is created after that. The hooks are in place before the menu layer, which may
    // ask them for the client or the time.
    void SetUp() override {
        SceneFixture::SetUp();
        engine::Files::SetPersistentDataPath(m_dir.path());
        engine::Prefs::Reset();
        engine::Overrides::SetDefault("ServerManager.CipherPassword", "shop-test-password");
        engine::ui::UiSystem::Install();
        engine::ui::UiSystem::Reset();
        CommonDB::LoadInfo(*CommonDB::BuiltInText());
        GameClient::RebuildDefaultClient();
        client = std::make_unique<GameClient>(false);
        client->gold = 100;
        PacketManager::Client = [this] { return client.get(); };
        PacketManager::Now = [this] { return now; };
        MenuLinks::Client = [this] { return client.get(); };
        MenuLinks::CurrentTimeRough = [this] { return now; };
        auto s = std::make_unique<RecordingShell>();
        // The plain pointer is taken before the move, because Install takes over ownership. It
        // stays usable until TearDown installs another shell.
        shell = s.get();
        engine::Shell::Install(std::move(s));
        {
            engine::World::Batch batch;
            auto* dic = engine::GameObject::Create("GameDic")->AddComponent<GameDic>();
            dic->LoadBuiltIn();
            dic->Init();
            engine::GameObject::Create("Queue")->AddComponent<PacketManager>();
            engine::GameObject::Create("AndroidPlugin")->AddComponent<AndroidPlugin>();
            nav = ui::BuildMenuLayer(nullptr);
        }
        StepFrames(1);
        StepSeconds(0.6);
        GUIManager::GoToSection(SECTION::Home, "");
        StepSeconds(1.5);
    }
    // The scene goes first, while the hooks still have a client to answer with. The hooks are
    // cleared next because they capture this fixture, and the current section and popup because
    // they are static and would carry over into the next test.
    void TearDown() override {
        engine::World::Clear();
        PacketManager::Clear();
        PacketManager::Client = nullptr;
        PacketManager::Now = nullptr;
        MenuLinks::Client = nullptr;
        MenuLinks::CurrentTimeRough = nullptr;
        GUIManager::CurrentSection = SECTION::None;
        GUIManager::CurrentPopup = POPUP::None;
        engine::Shell::Install(std::make_unique<engine::Shell>());
        engine::Overrides::Clear();
        engine::Prefs::Reset();
        SceneFixture::TearDown();
    }
    WidgetShop* shop() { return nav->BuyGold->GetComponent<WidgetShop>(); }
    static bool Press(const std::string& path) {
        std::string error;
        engine::ui::Widget* w = engine::ui::UiSystem::FindByPath(path);
        return w && engine::ui::UiSystem::Click(w, error);
    }
    void Open(POPUP popup, const std::string& data) {
        GUIManager::ShowPopupMessage(popup, data);
        StepSeconds(0.6);
    }
    void Close() {
        GUIManager::GoBacK();
        StepSeconds(0.6);
    }

    GUIManager* nav = nullptr;
    std::unique_ptr<GameClient> client;
    RecordingShell* shell = nullptr;
    int now = kNow;

private:
    testing_support::TempDir m_dir;
};

TEST_F(ShopScreens, TheListOpensWhereItsDataSays) {
    // A position away from both ends, so that "Gold" is seen to restore this stored value and not
    // simply to scroll to 0 or 1.
    shop()->GoldScrollPos = 0.25f;
    struct Case {
        const char* data;
        float value;
    };
    // Any other text leaves the list where the last showing left it.
    for (Case c : {Case{"Money", 1.0f}, Case{"Elsewhere", 1.0f}, Case{"Gold", 0.25f}, Case{"", 0.25f}}) {
        // The cases run in order on one shop: "Elsewhere" keeps the 1.0 that "Money" set, and the
        // empty text keeps the 0.25 that "Gold" set. Reordering them would change the expected
        // values.
        Open(POPUP::Shop, c.data);
        EXPECT_FLOAT_EQ(shop()->scrList->scrollValue(), c.value) << '"' << c.data << '"';
        Close();
    }
}

TEST_F(ShopScreens, TheHomeShowsASaleWhileAnOfferBeyondTheFirstIsCheaperThanItWas) {
    // The offers are static, so each case starts from this copy and the last line puts it back.
    // The checks are EXPECTs, which let the test run on to that line after a failure.
    const std::vector<CommonDB::ExMoneyData> saved = CommonDB::ExMoneyItems;
    struct Case {
        int changed; ///< the offer whose price differs from its first price; -1: none
        bool sale;
    };
    for (Case c : {Case{-1, false}, Case{0, false}, Case{1, true}, Case{2, true}}) {
        CommonDB::ExMoneyItems = saved;
        // Makes each offer's first price equal to its present one, which clears any sale; the case
        // then sets one of them to 999. Changing offer 0 shows no sale, since the first offer does
        // not count; changing 1 or 2 does.
        for (auto& offer : CommonDB::ExMoneyItems) offer.InitGoldAmount = offer.GoldAmount.Val();
        if (c.changed >= 0) CommonDB::ExMoneyItems[static_cast<size_t>(c.changed)].InitGoldAmount = 999;
        StepSeconds(1.1); // the home screen's refresh
        EXPECT_EQ(nav->SaleGUI->activeSelf(), c.sale) << "home " << c.changed;
        Open(POPUP::Shop, "Money");
        EXPECT_EQ(nav->SaleGUI->activeSelf(), c.sale) << c.changed;
        // The old price is checked on offer 1 alone: it shows in case 1 and stays hidden in case
        // 2, where a sale is on but concerns another offer.
        EXPECT_EQ(shop()->Offers[1].lblOldGold->gameObject()->activeSelf(), c.changed == 1);
        Close();
    }
    CommonDB::ExMoneyItems = saved;
}

// Line breaks go wherever they stand, so "AB\nCD" becomes "abcd", while a blank between words
// stays. " \n " needs both rules to end up empty.
TEST_F(ShopScreens, TypedCodesLoseLineBreaksOuterBlanksAndCapitals) {
    struct Case {
        const char* typed;
        const char* code;
    };
    for (Case c : {Case{"AirFight", "airfight"}, Case{"  gift2024 \n", "gift2024"}, Case{"\r\nAB\nCD\r\n", "abcd"},
                   Case{"two words", "two words"}, Case{" \n ", ""}})
        EXPECT_EQ(WidgetGiftCode::NormaliseCode(c.typed), c.code) << c.typed;
}

TEST_F(ShopScreens, TheChannelButtonOpensTheChannelTheDataNames) {
    // The {0} is replaced by the channel's id, so the recorded call ends in "airfight_tg" or
    // "airfight_ig". Channel names are compared with their capitals: "telegram" opens nothing,
    // though the button still takes the press.
    engine::Overrides::Set("AndroidPlugin.TelegramUrl", "https://t.example/{0}");
    engine::Overrides::Set("AndroidPlugin.InstagramUrl", "https://i.example/{0}");
    CommonDB::TelegramChannelID = "airfight_tg";
    CommonDB::InstagramID = "airfight_ig";
    struct Case {
        const char* channel;
        std::vector<std::string> calls;
    };
    const Case cases[] = {{"Telegram", {"open https://t.example/airfight_tg"}},
                          {"Instagram", {"open https://i.example/airfight_ig"}},
                          {"telegram", {}},
                          {"none", {}}};
    for (const Case& c : cases) {
        CommonDB::GiftChannel = c.channel;
        shell->calls.clear();
        Open(POPUP::GiftCodePopup, "");
        EXPECT_TRUE(Press("GiftCodePopup/Main/Box/Channel"));
        EXPECT_EQ(shell->calls, c.calls) << c.channel;
        Close();
    }
    // Redeem leads from the announcement to the code entry.
    Open(POPUP::GiftCodePopup, "");
    EXPECT_TRUE(Press("GiftCodePopup/Main/Box/Redeem"));
    StepSeconds(0.6);
    EXPECT_EQ(GUIManager::CurrentPopup, POPUP::GiftCode);
    EXPECT_FALSE(nav->gameObject()->GetComponentInChildren<WidgetGiftCodePopup>(true)->gameObject()->activeSelf());
}

TEST_F(ShopScreens, SharingPutsTheInvitationWithTheOwnCodeOnTheClipboard) {
    // Fixes the number the own code is made from, so that decoding has a known answer. The code is
    // shown without small letters and NormaliseCode lowers it, as it would a typed one; it must
    // still decode to 4711.
    GameClient::SetMainNo(4711);
    const std::string code = WidgetInviteCode::MyCode();
    // An empty code would pass the loop below unchecked and would be found in any text by the
    // search at the end.
    ASSERT_FALSE(code.empty());
    for (char ch : code) EXPECT_FALSE(std::islower(static_cast<unsigned char>(ch))) << code;
    EXPECT_EQ(GameClient::InvID2ClientNo(WidgetGiftCode::NormaliseCode(code)), 4711) << "the shown code decodes";
    Open(POPUP::InviteCode, "");
    EXPECT_EQ(engine::ui::UiSystem::FindByPath("InviteCode/Main/Box/Mine/Code")->GetComponent<engine::ui::Label>()->text,
              code);
    EXPECT_TRUE(Press("InviteCode/Main/Box/Mine/Share"));
    ASSERT_FALSE(shell->calls.empty());
    const std::string& shared = shell->calls.front();
    EXPECT_EQ(shared, "clipboard " + WidgetInviteCode::InvitationText());
    for (const std::string& part : {CommonDB::GameName, code, CommonDB::BundleID})
        EXPECT_NE(shared.find(part), std::string::npos) << part << " in " << shared;
}

TEST_F(ShopScreens, TheDailyBoxSaysCollectWhileTheRewardIsDueAndOpensOnlyThen) {
    WidgetHome* home = nav->wdgHome.Get();
    struct Case {
        int finishIn; ///< reward_finish - now
        bool ready;
        const char* countdown;
    };
    // The reward is due from the very second of reward_finish on, so 0 counts as ready and 1 does
    // not. 3723 is 1 * 3600 + 2 * 60 + 3, hence "01:02:03".
    for (Case c : {Case{0, true, ""}, Case{-30, true, ""}, Case{1, false, "00:00:01"}, Case{3723, false, "01:02:03"}}) {
        client->reward_finish = now + c.finishIn;
        StepSeconds(1.1);
        EXPECT_EQ(home->lblDailyReady->gameObject()->activeSelf(), c.ready) << c.finishIn;
        EXPECT_EQ(home->lblDailyReward->gameObject()->activeSelf(), !c.ready) << c.finishIn;
        if (!c.ready) {
            EXPECT_EQ(home->lblDailyReward->text, c.countdown);
        }
        EXPECT_TRUE(Press("Home/Right/DailyReward"));
        StepSeconds(0.6);
        EXPECT_EQ(nav->DailyReward->gameObject()->activeSelf(), c.ready) << c.finishIn;
        if (c.ready) Close();
        // Opening a due reward collects it and advances the day, so the day is set back for the
        // next case.
        client->reward_day = 0;
    }
}

} // namespace

namespace {

// The limit counts letters, not bytes: the Persian letter takes two bytes in UTF-8, so a limit of
// twenty bytes would refuse persian20. The cases stand on both sides of each bound: 0 and 1, 20
// and 21.
TEST(ChangeNameRule, OneToTwentyCharactersAsDisplayed) {
    std::string persian20, persian21;
    for (int i = 0; i < 20; ++i) persian20 += "ب";
    persian21 = persian20 + "ب";
    struct Case {
        std::string name;
        bool fits;
    };
    const Case cases[] = {{"", false},
                          {"A", true},
                          {"ABCDEFGHIJKLMNOPQRST", true},
                          {"ABCDEFGHIJKLMNOPQRSTU", false},
                          {persian20, true}, // forty bytes, twenty letters
                          {persian21, false}};
    for (const Case& c : cases) EXPECT_EQ(WidgetChangeName::NameFits(c.name), c.fits) << c.name;
}

} // namespace
