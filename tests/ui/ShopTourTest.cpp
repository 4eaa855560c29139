// A round of the shop's screens as a player makes it, against the real server
// in this process: each step presses what a player presses and names what the
// screens trace, the toast that answers and what the profile holds after it.
// At the end the server's copy of the profile is the one on the device.
#include "tests/net/NetFixture.h"

#include "core/CommonDB.h"
#include "core/GameClient.h"
#include "core/GameDic.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Overrides.h"
#include "engine/Prefs.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiSystem.h"
#include "ui/GUIManager.h"
#include "ui/Screens.h"
#include "ui/WidgetGiftCode.h"
#include "ui/WidgetInviteCode.h"
#include "ui/WidgetShop.h"
#include "ui/WidgetToast.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kNow = 1'000'000'000;

class ShopTour : public nettest::NetFixture {
protected:
    void SetUp() override {
        NetFixture::SetUp();
        // When the base fixture has skipped the test, no scene or account is made here. TearDown
        // still runs, so it cannot count on them.
        if (IsSkipped()) return;
        BuildScene(false);
        if (!GameDic::Lang && GameDic::Me) GameDic::Me->Init();
        engine::ui::UiSystem::Install();
        engine::ui::UiSystem::Reset();
        PacketManager::Now = [] { return kNow; };
        MenuLinks::CurrentTimeRough = [] { return kNow; };
        // Notices raised by the packet layer are kept as keys and not displayed. A toast that a
        // screen shows by itself does not pass through here but appears in the trace, as with the
        // refused exchange; that is why a step lists both.
        PacketManager::ShowToast = [this](Dic key) { toasts.push_back(key); };
        PacketManager::ShowToastValue = [this](Dic key, int) { toasts.push_back(key); };
        engine::Trace::Enable("shop,section");
        // Keeps a line from its category tag on and drops whatever stands before it, so the steps
        // can compare whole strings. Lines of other categories are ignored.
        m_sink = engine::Trace::AddSink([this](std::string_view line) {
            for (const char* cat : {"[shop] ", "[section] "})
                if (size_t at = line.find(cat); at != std::string_view::npos) trace.emplace_back(line.substr(at));
        });
        client = &Profile();
        MenuLinks::Client = [this] { return client; };
        // The test computes its expected balances from these same 60 gold and 500 money. The
        // reward is five seconds overdue on day 0, so the first step can collect it.
        client->gold = 60;
        client->money = 500;
        client->reward_day = 0;
        client->reward_finish = kNow - 5;
        client->name = "Pilot";
        CreateAccount();
        {
            engine::World::Batch batch;
            nav = ui::BuildMenuLayer(nullptr);
        }
        StepFrames(1);
        StepSeconds(0.6);
        GUIManager::GoToSection(SECTION::Home, "");
        StepSeconds(1.5);
        trace.clear();
    }
    // The sink goes first: it captures this fixture, and nothing the closing scene traces should
    // reach the list. The hooks are cleared after the scene, and the static section and popup are
    // reset so that the next test does not inherit them.
    void TearDown() override {
        engine::Trace::RemoveSink(m_sink);
        engine::World::Clear();
        PacketManager::Now = nullptr;
        MenuLinks::Client = nullptr;
        MenuLinks::CurrentTimeRough = nullptr;
        PacketManager::ShowToastValue = nullptr;
        GUIManager::CurrentSection = SECTION::None;
        GUIManager::CurrentPopup = POPUP::None;
        NetFixture::TearDown();
    }

    // Comes back once the reply has been stored, so the menus are built for a client that has an
    // id; "-" counts as having none. `done` is captured by reference, which holds while RunUntil
    // waits in this function.
    void CreateAccount() {
        bool done = false;
        PacketManager::ClientNew([&](const PacketReply& r) {
            PacketManager::StoreNewClientReply(r);
            done = true;
        });
        ASSERT_TRUE(RunUntil([&] { return done; }));
        ASSERT_NE(GameClient::MainId(), "-");
    }

    /// Presses the widget at the end of `path`; false when it cannot be pressed.
    static bool Press(const std::string& path) {
        engine::ui::Widget* w = engine::ui::UiSystem::FindByPath(path);
        std::string error;
        return w && engine::ui::UiSystem::Click(w, error);
    }
    // Empties the field first because it may hold text from an earlier showing, then types, so
    // that the field's own input rules apply: this is how a 21st letter is left out. The function
    // is void because gtest's ASSERT macros return without a value.
    static void Type(const std::string& path, const std::string& text) {
        auto* field = dynamic_cast<engine::ui::InputField*>(engine::ui::UiSystem::FindByPath(path));
        ASSERT_TRUE(field) << path;
        field->SetValue("");
        engine::ui::UiSystem::Type(field, text);
    }
    // Empty when there is no toast widget or when it is not showing.
    std::string ToastText() const {
        WidgetToast* toast = nav->ToastScreen.Get();
        return toast && toast->gameObject()->activeSelf() ? toast->lblContent->text : "";
    }

    GUIManager* nav = nullptr;
    GameClient* client = nullptr;
    std::vector<std::string> trace;
    std::vector<Dic> toasts;

private:
    int m_sink = 0;
};

TEST_F(ShopTour, ExchangeDailyRewardGiftAndInviteCodesAndTheName) {
    if (IsSkipped()) return;
    ASSERT_GE(CommonDB::ExMoneyItems.size(), 3u);
    const CommonDB::ExMoneyData& cheap = CommonDB::ExMoneyItems[0];
    const CommonDB::ExMoneyData& dear = CommonDB::ExMoneyItems[2];
    int reward = 0;
    bool rewardIsGold = false;
    // What day 0 pays in the player's league, and whether in gold or in money. The expected sums
    // follow the tables, not fixed numbers.
    CommonDB::DailyReward(CommonDB::TrophyToLeague(client->trophy.Val()), 0, reward, rewardIsGold);
    const std::string gift = CommonDB::GiftCode;
    ASSERT_FALSE(gift.empty());
    ASSERT_NE(gift, "none");
    std::string upperGift = gift;
    for (char& c : upperGift) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const std::string ownCode = WidgetInviteCode::MyCode();
    const std::string name21 = "ABCDEFGHIJKLMNOPQRSTU";
    const std::string goldText = GameDic::tr(Dic::not_enough_gold);

    int gold = 60, money = 500;
    (rewardIsGold ? gold : money) += reward;
    // The expected balances follow the order of the steps: reward, exchange, gift. If the reward
    // were 100 money, gold would still be 60 before the exchange and money 600. The exchange then
    // takes the cheap offer's gold and adds its money, and the gift adds gold alone.
    const int goldAfterExchange = gold - cheap.GoldAmount.Val();
    const int moneyAfterExchange = money + cheap.MoneyAmount.Val();
    const int goldAfterGift = goldAfterExchange + CommonDB::GiftGold.Val();
    ASSERT_LT(goldAfterExchange, dear.GoldAmount.Val()) << "the dear offer must be out of reach after the cheap one";

    const std::string shop = "Popups/Shop/Main/Box/";
    const std::string money0 = shop + "List/Content/MoneyPage/Offer0/Buy";
    const std::string money2 = shop + "List/Content/MoneyPage/Offer2/Buy";
    // One thing the player does. `act` runs first, then `trace` and `toasts` must match entry for
    // entry and in order, and `check` looks at the profile last; an empty `check` is skipped.
    struct Step {
        const char* what;
        std::function<void()> act;
        std::vector<std::string> trace;
        std::vector<Dic> toasts;
        std::function<void()> check;
    };
    // The steps are one story: each starts with the popup, page and balances the one before left,
    // so none can be moved or dropped alone. The expected strings are built here, before the first
    // step runs, which is why the sums and texts above are computed first.
    const Step steps[] = {
        {"the hangar opens the due daily reward; it pays by itself",
         [] { GUIManager::ShowPopupMessage(POPUP::DailyRewardPopup, ""); },
         {"[section] popup DailyRewardPopup",
          "[shop] daily reward " + std::to_string(reward) + (rewardIsGold ? " gold" : " money")},
         {},
         [&] {
             EXPECT_EQ(client->reward_day.Val(), 1);
             // The next reward counts from the moment of collecting, not from the old
             // reward_finish, which lay five seconds earlier.
             EXPECT_EQ(client->reward_finish.Val(), kNow + CommonDB::DailyRewardInterval);
             EXPECT_EQ(client->gold.Val(), gold);
             EXPECT_EQ(client->money.Val(), money);
         }},
        {"OK closes it", [] { EXPECT_TRUE(Press("DailyReward/Main/Box/OK")); }, {"[section] close DailyRewardPopup"}, {},
         {}},
        {"the home box opens no second reward", [] { EXPECT_TRUE(Press("Home/Right/DailyReward")); }, {}, {},
         [&] { EXPECT_EQ(client->reward_day.Val(), 1); }},
        {"opened anyway before it is due, it pays nothing and shows the time left",
         [&] {
             // Goes round the home box, which would not open the popup, to show that the popup
             // checks the time as well.
             GUIManager::ShowPopupMessage(POPUP::DailyRewardPopup, "");
             StepSeconds(0.6);
             EXPECT_TRUE(Press("DailyReward/Main/Box/OK"));
         },
         {"[section] popup DailyRewardPopup", "[shop] daily reward not due", "[section] close DailyRewardPopup"}, {},
         [&] {
             EXPECT_EQ(client->reward_day.Val(), 1);
             EXPECT_EQ(client->gold.Val(), gold);
             EXPECT_EQ(client->money.Val(), money);
         }},
        {"the top bar's plus opens the shop on its gold page", [] { EXPECT_TRUE(Press("Gold/Plus")); },
         {"[section] popup Shop"}, {},
         [&] { EXPECT_FLOAT_EQ(nav->BuyGold->GetComponent<WidgetShop>()->scrList->scrollValue(), 0.0f); }},
        {"the money tab, and the cheap offer is exchanged",
         [&] {
             // Changing the tab leaves no line in the trace. The exchange closes the shop by
             // itself, so the next step has to open it again.
             EXPECT_TRUE(Press(shop + "MoneyTab"));
             EXPECT_TRUE(Press(money0));
         },
         {"[shop] exchange 0", "[section] close Shop"}, {},
         [&] {
             EXPECT_EQ(client->gold.Val(), goldAfterExchange);
             EXPECT_EQ(client->money.Val(), moneyAfterExchange);
         }},
        {"the dear offer with too little gold: a toast and the gold page",
         [&] {
             GUIManager::ShowPopupMessage(POPUP::Shop, "Money");
             StepSeconds(0.5);
             EXPECT_TRUE(Press(money2));
             StepFrames(2);
             // Read here and not in `check`, which runs after a further 2.5 seconds, when a toast
             // of two seconds has gone.
             EXPECT_EQ(ToastText(), goldText);
         },
         {"[section] popup Shop", "[shop] exchange 2 refused", "[section] toast " + goldText}, {},
         [&] {
             EXPECT_EQ(client->gold.Val(), goldAfterExchange);
             // The list has moved from the money page to 0, the gold page, and the shop was not
             // closed, so the next step can press a button of the gold page at once.
             EXPECT_FLOAT_EQ(nav->BuyGold->GetComponent<WidgetShop>()->scrList->scrollValue(), 0.0f);
         }},
        {"the gold page's gift code, typed in capitals with a line break",
         [&] {
             EXPECT_TRUE(Press(shop + "List/Content/GoldPage/GiftCode"));
             StepSeconds(0.5);
             // The blanks and capitals are there to be removed: the trace must show the code as
             // the tables hold it. On success the entry closes by itself and the shop comes back.
             Type("GiftCode/Main/Box/Code", "  " + upperGift + " ");
             EXPECT_TRUE(Press("GiftCode/Main/Box/Redeem"));
         },
         {"[section] popup GiftCode", "[shop] gift code " + gift, "[section] close GiftCode", "[section] popup Shop"},
         {Dic::gift_success},
         [&] {
             EXPECT_EQ(client->gold.Val(), goldAfterGift);
             EXPECT_EQ(client->gift_code, gift);
         }},
        {"the same code again is refused and the entry stays open",
         [&] {
             EXPECT_TRUE(Press(shop + "List/Content/GoldPage/GiftCode"));
             StepSeconds(0.5);
             Type("GiftCode/Main/Box/Code", gift);
             EXPECT_TRUE(Press("GiftCode/Main/Box/Redeem"));
             StepFrames(2);
             // A refused code leaves the entry open, so the close in the trace comes from the
             // press on the next line. The trace therefore equals that of the accepted code; the
             // toast and the unchanged gold tell the two apart.
             EXPECT_TRUE(engine::ui::UiSystem::FindByPath("GiftCode/Main/Box/Redeem")->gameObject()->activeInHierarchy());
             EXPECT_TRUE(Press("GiftCode/Main/Box/Close"));
         },
         {"[section] popup GiftCode", "[shop] gift code " + gift, "[section] close GiftCode", "[section] popup Shop"},
         {Dic::gift_used}, [&] { EXPECT_EQ(client->gold.Val(), goldAfterGift); }},
        {"the player's own invite code is refused on the device",
         [&] {
             EXPECT_TRUE(Press(shop + "List/Content/GoldPage/InviteCode"));
             StepSeconds(0.5);
             Type("InviteCode/Main/Box/Code", ownCode + "\n");
             // Unlike the gift entry after a refusal, this one closes by itself and returns to the
             // shop, so no Close is pressed. The line break typed after the code is gone in the
             // trace.
             EXPECT_TRUE(Press("InviteCode/Main/Box/Redeem"));
         },
         {"[section] popup InviteCode",
          "[shop] invite code " + WidgetGiftCode::NormaliseCode(ownCode), "[section] close InviteCode", "[section] popup Shop"},
         {Dic::inv_my_code},
         [&] {
             EXPECT_FALSE(client->inv_redeem);
             EXPECT_EQ(client->gold.Val(), goldAfterGift);
         }},
        {"an empty name cannot be confirmed, a 21st letter is not taken",
         [&] {
             EXPECT_TRUE(Press(shop + "Close"));
             GUIManager::ShowPopupMessage(POPUP::ChangeName, "");
             StepSeconds(0.5);
             Type("ChangeName/Main/Box/Name", "");
             // Gives the popup a frame to bring its OK button in line with the field; with nothing
             // typed the press must fail.
             StepFrames(1);
             EXPECT_FALSE(Press("ChangeName/Main/Box/OK"));
             // Of the letters A to U the field takes A to T, so OK can be pressed and the name
             // becomes those twenty.
             Type("ChangeName/Main/Box/Name", name21);
             StepFrames(1);
             EXPECT_TRUE(Press("ChangeName/Main/Box/OK"));
         },
         {"[section] close Shop", "[section] popup ChangeName", "[section] close ChangeName"}, {},
         [&] { EXPECT_EQ(client->name, name21.substr(0, 20)); }},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // Cleared before each action, so a step is compared with its own lines. What a step sets
        // off must finish within the wait below; anything later would be lost or count towards the
        // next step.
        trace.clear();
        toasts.clear();
        s.act();
        StepSeconds(2.5); // a toast is on screen for two seconds; the next one waits for it
        EXPECT_EQ(trace, s.trace);
        EXPECT_EQ(toasts, s.toasts);
        if (s.check) s.check();
    }

    // The server got every change: its copy is the device's.
    ASSERT_TRUE(RunUntil([] { return PacketManager::PacketQueue.empty(); }));
    EXPECT_EQ(ServerRequests("PUT /api/airfight/client_inv"), 0) << "the own code never reaches the server";
    // A fresh client, so that the values compared below come from the server's answer and not from
    // the device's profile. The queue had to be empty first, or the load could overtake a change
    // still waiting.
    auto loaded = std::make_shared<GameClient>(false);
    bool done = false;
    PacketManager::ClientLoad(GameClient::MainId(), loaded, [&](const PacketReply&) { done = true; });
    ASSERT_TRUE(RunUntil([&] { return done; }));
    EXPECT_EQ(loaded->gold.Val(), client->gold.Val());
    EXPECT_EQ(loaded->money.Val(), client->money.Val());
    EXPECT_EQ(loaded->reward_day.Val(), client->reward_day.Val());
    EXPECT_EQ(loaded->reward_finish.Val(), client->reward_finish.Val());
    EXPECT_EQ(loaded->gift_code, client->gift_code);
    EXPECT_EQ(loaded->name, client->name);
    EXPECT_EQ(loaded->inv_redeem, client->inv_redeem);
}

} // namespace

namespace {

// The name popup in Persian, where what the field shows differs from what it holds.
class NameInPersian : public testing_support::SceneFixture {
protected:
    // The dictionary's setting is made before the dictionary is initialised, and the test asserts
    // that Persian came out of it. The tables are loaded unless an earlier test has done so. The
    // batch lasts to the end of this function, so the test steps the first frame itself.
    void SetUp() override {
        SceneFixture::SetUp();
        engine::Files::SetPersistentDataPath(m_dir.path());
        engine::Prefs::Reset();
        engine::Overrides::Set("GameDic.EnumStoreSet", "CafeBazaar");
        engine::Overrides::SetDefault("ServerManager.CipherPassword", "name-test-password");
        engine::ui::UiSystem::Install();
        engine::ui::UiSystem::Reset();
        if (CommonDB::DefaultUserRow.empty()) CommonDB::LoadInfo(*CommonDB::BuiltInText());
        GameClient::RebuildDefaultClient();
        client = std::make_unique<GameClient>(false);
        PacketManager::Client = [this] { return client.get(); };
        MenuLinks::Client = [this] { return client.get(); };
        engine::World::Batch batch;
        auto* dic = engine::GameObject::Create("GameDic")->AddComponent<GameDic>();
        dic->LoadBuiltIn();
        dic->Init();
        engine::GameObject::Create("Queue")->AddComponent<PacketManager>();
        ui::BuildMenuLayer(nullptr);
    }
    void TearDown() override {
        engine::World::Clear();
        PacketManager::Clear();
        PacketManager::Client = nullptr;
        MenuLinks::Client = nullptr;
        GUIManager::CurrentSection = SECTION::None;
        GUIManager::CurrentPopup = POPUP::None;
        engine::Overrides::Clear();
        engine::Prefs::Reset();
        SceneFixture::TearDown();
    }
    std::unique_ptr<GameClient> client;

private:
    testing_support::TempDir m_dir;
};

TEST_F(NameInPersian, TheFieldHoldsTheNameAndShowsItShaped) {
    ASSERT_EQ(GameDic::Lang->EnumLang, EnumLangs::fa);
    const std::string name = "علی رضا";
    client->name = name;
    StepFrames(1);
    StepSeconds(0.6);
    GUIManager::ShowPopupMessage(POPUP::ChangeName, "");
    StepSeconds(0.5);
    // This pointer is used again after the popup has been closed and reopened, which relies on the
    // popup keeping its widgets between showings.
    auto* field = dynamic_cast<engine::ui::InputField*>(engine::ui::UiSystem::FindByPath("ChangeName/Main/Box/Name"));
    ASSERT_TRUE(field);
    EXPECT_EQ(field->value, name) << "the field holds the name as typed; only its display is shaped";
    std::string error;
    EXPECT_TRUE(engine::ui::UiSystem::Click(engine::ui::UiSystem::FindByPath("ChangeName/Main/Box/OK"), error)) << error;
    EXPECT_EQ(client->name, name) << "confirming an unchanged name keeps it";

    // Twenty Persian letters fit (forty bytes), a twenty-first is not taken.
    GUIManager::ShowPopupMessage(POPUP::ChangeName, "");
    StepSeconds(1.5);
    field->SetValue("");
    std::string letters;
    for (int i = 0; i < 21; ++i) letters += "ب";
    engine::ui::UiSystem::Type(field, letters);
    StepFrames(1);
    EXPECT_TRUE(engine::ui::UiSystem::Click(engine::ui::UiSystem::FindByPath("ChangeName/Main/Box/OK"), error)) << error;
    // Twenty-one letters of two bytes each are 42 bytes; the first forty are exactly twenty
    // letters, so the cut does not split one.
    EXPECT_EQ(client->name, letters.substr(0, 40));
}

} // namespace
