// The mission selection and ranking screens on the real menu layer: where the
// operation buttons lead, the energy every start needs, the endless map's
// selection, and how a leaderboard reply fills the rows.
#include "core/BotRecords.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiSystem.h"
#include "net/PacketManager.h"
#include "tests/nav/NavTestSupport.h"
#include "ui/GUITop.h"
#include "ui/WidgetEndlessInfo.h"
#include "ui/WidgetFighterNeeded.h"
#include "ui/WidgetFillEnergy.h"
#include "ui/WidgetEndlessSelectMission.h"
#include "ui/WidgetLoadScene.h"
#include "ui/WidgetOnlineSearch.h"
#include "ui/WidgetOperations.h"
#include "ui/WidgetRanking.h"
#include "ui/WidgetStrikeEnded.h"

#include <gtest/gtest.h>

namespace {

using navtest::ProbeScreen;

// Drives the menu screens inside the test process: a test opens a section or popup through
// GUIManager, calls a button's handler directly, and checks the current section, popup, data
// fields and the client's energy or gold. SetUp routes PacketManager to the fixture's client and
// clock, so both are under the test's control. Navigation takes frames to finish, so Settle
// usually stands between an action and the checks on where it led. The hooks are static and shared
// by the whole process, which is why TearDown resets them.
class MissionSelection : public navtest::LayerFixture {
protected:
    // Stands in for the shop popup and records the data it was opened with. SetUp fills it while
    // the layer is built, so it is null before that.
    ProbeScreen* shop = nullptr;

    void SetUp() override {
        LayerFixture::SetUp();
        // These lambdas capture the fixture, so they must not outlive it; TearDown sets them back
        // to null.
        PacketManager::Client = [this] { return client.get(); };
        PacketManager::Now = [this] { return now; };
        // The probe has to be added while the layer is being built, so that the Shop popup can
        // already be reached when a test begins.
        BuildLayer([this](engine::GameObject* root) {
            shop = AddProbePopup(root, POPUP::Shop);
        });
        GUIManager::GoToSection(SECTION::Home, "");
        Settle();
    }
    // Undoes what any of the tests may have set: the results case installs ReadOutcome and the
    // practice activates BotRecords. The base fixture goes last, after nothing refers to this one
    // any more.
    void TearDown() override {
        PacketManager::Clear();
        PacketManager::Client = nullptr;
        PacketManager::Now = nullptr;
        WidgetLoadScene::OnFullyShown = nullptr;
        WidgetStrikeEnded::ReadOutcome = nullptr;
        BotRecords::Clear();
        LayerFixture::TearDown();
    }

    /// `points` of energy at the fixture's clock.
    void SetEnergy(int points) { client->energy_time = now - points * CommonDB::EnergyRecharge; }
    // Energy is not stored as a count. energy_time is the moment the bar was empty, and the points
    // follow from the time passed since: SetEnergy(3) puts that moment three recharge periods
    // before `now`, which reads back as 3.
    int Energy() const { return CommonDB::EnergyCurrentAmount(client->energy_time.Val(), now); }
    WidgetOperations* operations() { return GUIManager::Popup<WidgetOperations>(); }
    WidgetLoadScene* load() { return nav->LoadMissionScreen.Get(); }
    /// The data the load screen was sent to, "" when it is not the current section.
    std::string LoadData() {
        if (GUIManager::CurrentSection != SECTION::LoadScene) return "";
        // Puts the data fields back into one string with # between them, so "2" and "1" compare as
        // "2#1".
        std::string joined;
        for (const std::string& f : load()->widgetData)
            joined += (joined.empty() ? "" : "#") + f;
        return joined;
    }
    // Being active is not enough: the widget's last transition must also have been a show. Null
    // counts as not open.
    bool Open(MenuWidget* w) { return w && w->gameObject()->activeSelf() && w->LastStateIsShow; }
    /// The operation the match search was last opened for.
    std::string OnlineSearchData() { return GUIManager::Popup<WidgetOnlineSearch>()->DataField(0); }
    /// The data the energy refill was last opened with.
    std::string FillEnergyData() { return GUIManager::Popup<WidgetFillEnergy>()->DataField(0); }
    /// Back until no popup is open (a few at most).
    void CloseAllPopups() {
        // The limit of six rounds keeps a popup that will not close from hanging the test. The
        // struct is tested for null before its widget is used.
        for (int i = 0; i < 6 && GUIManager::CurrentPopupStruct() &&
                        GUIManager::CurrentPopupStruct()->PopupWidget->gameObject()->activeSelf();
             ++i) {
            GUIManager::GoBacK();
            Settle();
        }
    }
};

// ---- operations popup --------------------------------------------------------------------

struct OperationCase {
    const char* name;
    int operation; // -1: the practice against bots
    int fighterNo; // display number of the equipped fighter
    SECTION section;
    // None means that no popup is expected and that the operations popup has closed.
    POPUP popup;
    // Either the load screen's joined data or the operation given to the match search, depending
    // on where the case leads.
    const char* data;
    int energySpent;
};

TEST_F(MissionSelection, OperationButtonsLeadWhereTheirOperationGoes) {
    // The fighter decides operations 3 and 4: number 0 is too weak for 3, while number 2 may enter
    // 3 but not 4. Only the practice goes straight to the load screen, so only it spends energy;
    // opening the match search costs nothing yet.
    const OperationCase cases[] = {
        {"story", 0, 0, SECTION::SelectMissionCareer, POPUP::None, "", 0},
        {"endless", 1, 0, SECTION::SelectMissionEndless, POPUP::None, "", 0},
        {"team battle", 2, 0, SECTION::Home, POPUP::OnlineSearch, "2", 0},
        {"deathmatch, fighter too weak", 3, 0, SECTION::Home, POPUP::FighterNeeded, "", 0},
        {"deathmatch", 3, 2, SECTION::Home, POPUP::OnlineSearch, "3", 0},
        {"naval, fighter too weak", 4, 2, SECTION::Home, POPUP::FighterNeeded, "", 0},
        {"practice against bots", -1, 0, SECTION::LoadScene, POPUP::None, "2#1", 1},
    };
    for (const OperationCase& c : cases) {
        SCOPED_TRACE(c.name);
        GUIManager::GoToSection(SECTION::Home, "");
        Settle();
        client->fighter_id = CommonDB::FighterNo2ID(c.fighterNo);
        // Reset for each case, so the expected remainder is 3 minus that case's own cost.
        SetEnergy(3);
        GUIManager::ShowPopupMessage(POPUP::Operations, "");
        Settle();
        ASSERT_TRUE(Open(operations()));
        // -1 is not a valid operation index, so the practice has its own button and handler.
        c.operation < 0 ? operations()->btnPractice_Clicked()
                        : operations()->btnOperation_Clicked(c.operation);
        Settle();
        EXPECT_EQ(GUIManager::CurrentSection, c.section);
        EXPECT_EQ(Energy(), 3 - c.energySpent);
        if (c.section == SECTION::LoadScene) {
            EXPECT_EQ(LoadData(), c.data);
        }
        if (c.popup == POPUP::OnlineSearch) {
            EXPECT_EQ(OnlineSearchData(), c.data);
        }
        if (c.popup == POPUP::FighterNeeded) {
            // Derived from the operation's own minimum rather than written out, so changed balance
            // data does not break the test. The cast is valid because the rows that expect this
            // popup have operation 3 or 4.
            const int needed = CommonDB::FighterNo2ID(CommonDB::ValidFighterNo(
                CommonDB::Operations[static_cast<size_t>(c.operation)].MinFighterNo.Val()));
            EXPECT_EQ(GUIManager::Popup<WidgetFighterNeeded>()->DataField(0), std::to_string(needed));
            EXPECT_TRUE(Open(operations())) << "the operations stay open under the explanation";
        }
        if (c.popup != POPUP::None) {
            EXPECT_EQ(GUIManager::CurrentPopup, c.popup);
        } else {
            EXPECT_FALSE(Open(operations()));
        }
        // The next case starts from Home with nothing open; a popup left over would blur what its
        // button did.
        CloseAllPopups();
    }
    // The practice is the last row, so its bot records are still in place when the loop ends.
    EXPECT_TRUE(BotRecords::Active()) << "the practice is a match against bots";
}

TEST_F(MissionSelection, ConnectionLampsStayRedUntilTheChannelIsConnected) {
    bool connected = false;
    int connects = 0;
    MenuLinks::ConnectRealtime = [&] { ++connects; };
    MenuLinks::RealtimeConnected = [&] { return connected; };
    GUIManager::ShowPopupMessage(POPUP::Operations, "");
    Settle();
    // An empty list would let both loops over the lamps pass without checking anything.
    ASSERT_FALSE(operations()->GreenIcons.empty());
    // Opening the popup asks for the connection exactly once, even after the frames that Settle
    // runs.
    EXPECT_EQ(connects, 1);
    for (auto& lamp : operations()->GreenIcons)
        EXPECT_EQ(lamp->color, operations()->colRed);
    connected = true;
    // The popup stays open and nothing is clicked: the lamps have to notice the change by
    // themselves within two frames.
    StepFrames(2);
    for (auto& lamp : operations()->GreenIcons)
        EXPECT_EQ(lamp->color, operations()->colGreen);
    // These hooks capture local variables by reference and TearDown does not reset them, so they
    // are cleared before the locals go out of scope.
    MenuLinks::ConnectRealtime = nullptr;
    MenuLinks::RealtimeConnected = nullptr;
}

// ---- the energy every start needs ---------------------------------------------------------

struct StartCase {
    const char* name;
    // Only brings up the screen that holds the start button. The button is pressed later in the
    // loop, after the wait and after the energy is set.
    std::function<void(MissionSelection&)> press;
    const char* loadData; // where the start goes with energy ("" for the match search)
    // False for the match search, which checks for a point but leaves it unspent when it opens.
    bool books;           // spends the point at once
};

TEST_F(MissionSelection, EveryStartNeedsOneEnergyElseTheRefillOpens) {
    const StartCase cases[] = {
        {"endless info",
         [](MissionSelection&) {
             GUIManager::GoToSection(SECTION::SelectMissionEndless, "");
             // The first field is the mission number, so starting it must send "1#2" to the load
             // screen: operation 1, mission 2.
             GUIManager::ShowPopupMessage(POPUP::EndlessInfo, "2#100#100");
         },
         "1#2", true},
        {"operations: team battle",
         [](MissionSelection&) { GUIManager::ShowPopupMessage(POPUP::Operations, ""); }, "", false},
        {"operations: practice",
         [](MissionSelection&) { GUIManager::ShowPopupMessage(POPUP::Operations, ""); }, "2#1", true},
        {"results: play again",
         [](MissionSelection&) {
             WidgetStrikeEnded::ReadOutcome = [] {
                 MissionOutcome o;
                 // The outcome names operation 1 and mission 2, and playing again has to lead back
                 // to the same pair, "1#2".
                 o.OperationUID = 1;
                 o.MissionNo = 2;
                 return o;
             };
             GUIManager::GoToSection(SECTION::StrikeEnd, "Defeat");
         },
         "1#2", true},
    };
    client->trophy = 1000; // every endless mission open
    for (bool withEnergy : {false, true}) {
        for (const StartCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (withEnergy ? ", one point of energy" : ", no energy"));
            GUIManager::GoToSection(SECTION::Home, "");
            Settle();
            c.press(*this);
            StepSeconds(12); // the results present themselves first
            // Set after the wait and right before the press, so the amount is exact at the
            // fixture's clock when the button checks it.
            SetEnergy(withEnergy ? 1 : 0);
            const std::string name = c.name;
            // The button is picked by the case's name, and any other name falls through to Play
            // again. A new or renamed row therefore needs its branch here too.
            if (name == "endless info")
                GUIManager::Popup<WidgetEndlessInfo>()->btnStart_Clicked();
            else if (name == "operations: team battle")
                operations()->btnOperation_Clicked(2);
            else if (name == "operations: practice")
                operations()->btnPractice_Clicked();
            else
                GUIManager::Section<WidgetStrikeEnded>()->btnPlayAgain_Clicked();
            Settle();
            if (!withEnergy) {
                EXPECT_EQ(FillEnergyData(), "5") << "the refill opens";
                EXPECT_EQ(GUIManager::CurrentPopup, POPUP::FillEnergy);
                EXPECT_NE(GUIManager::CurrentSection, SECTION::LoadScene);
                EXPECT_EQ(Energy(), 0) << "never below zero";
            } else {
                EXPECT_NE(GUIManager::CurrentPopup, POPUP::FillEnergy);
                EXPECT_EQ(Energy(), c.books ? 0 : 1) << "the start is booked";
                // An empty loadData marks the match search: there is no load screen to check, so
                // the operation it was opened for is compared instead.
                if (*c.loadData) {
                    EXPECT_EQ(LoadData(), c.loadData);
                } else {
                    EXPECT_EQ(OnlineSearchData(), "2");
                }
            }
            CloseAllPopups();
        }
    }
}

// ---- endless map -------------------------------------------------------------------------

TEST_F(MissionSelection, ANewPlayerSeesTheFirstMissionAndTappingBetweenIconsDeselects) {
    CommonDB::EndlessMissions.at(1).Score = 40; // the second mission waits for trophies
    client->trophy = 0;
    nav->TopWidget->gameObject()->SetActive(true);
    GUIManager::GoToSection(SECTION::SelectMissionEndless, "");
    Settle();
    auto* map = GUIManager::Section<WidgetEndlessSelectMission>();
    auto* info = GUIManager::Popup<WidgetEndlessInfo>();
    ASSERT_TRUE(Open(info)) << "mission 0's info opens once the map has settled";
    EXPECT_EQ(info->MissionNo, 0);
    EXPECT_TRUE(map->Icon(0)->IsSelected);
    EXPECT_TRUE(map->Icon(0)->EnoughScore);
    EXPECT_FALSE(map->Icon(1)->EnoughScore) << "40 trophies needed";
    EXPECT_FALSE(map->Icon(0)->Effect->activeSelf()) << "the glows wait while the info is open";
    // Closes the info popup and stays on the map, where the selection and the glows have to
    // follow.
    GUIManager::GoBacK();
    Settle();
    EXPECT_FALSE(map->Icon(0)->IsSelected) << "Back on the map deselects";
    EXPECT_TRUE(map->Icon(0)->Effect->activeSelf()) << "the glows of open missions return";
    EXPECT_FALSE(map->Icon(1)->Effect->activeSelf());
    // Red marks a mission still short of trophies and yellow an open one; with 0 trophies only the
    // first of these two is open.
    EXPECT_EQ(map->Icon(1)->sprDot->spriteName, "icon Mission Dot Red");
    EXPECT_EQ(map->Icon(0)->sprDot->spriteName, "icon Mission Dot Yellow");

    // Taps are matched against screen positions, so the icons need their rectangles computed
    // before any centre is taken.
    engine::ui::UiSystem::LayoutAll(1280, 720);
    auto centre = [](GUIMissionIcon* icon) {
        const engine::ui::Rect r = icon->gameObject()->GetComponent<engine::ui::Widget>()->screenRect();
        return engine::Vector3(r.x + r.width / 2, r.y + r.height / 2, 0);
    };
    // With 0 trophies this mission is locked, yet it can still be selected: its info opens with
    // the unlock button in place of Start.
    map->User_Taped(centre(map->Icon(3)));
    Settle();
    EXPECT_TRUE(map->Icon(3)->IsSelected);
    ASSERT_TRUE(Open(info));
    EXPECT_EQ(info->MissionNo, 3);
    EXPECT_TRUE(info->btnUnlockSooner->activeSelf()) << "100 trophies needed";
    EXPECT_FALSE(info->btnStart->activeSelf());
    GUIManager::GoBacK();
    Settle();
    // Half way between icons 3 and 4: nothing is hit.
    map->Icon(3)->SetSelected(true);
    const engine::Vector3 a = centre(map->Icon(3)), b = centre(map->Icon(4));
    map->User_Taped((a + b) * 0.5f);
    Settle();
    for (auto& icon : map->MissionIcons)
        EXPECT_FALSE(icon->IsSelected) << icon->MissionNo;
    EXPECT_FALSE(Open(info));
    engine::ui::UiSystem::Reset();
}

TEST_F(MissionSelection, UnlockSoonerPaysTheGoldOrSendsToTheShop) {
    client->trophy = 0;
    GUIManager::GoToSection(SECTION::SelectMissionEndless, "");
    Settle();
    auto* info = GUIManager::Popup<WidgetEndlessInfo>();
    const int cost = CommonDB::EndlessMissions.at(3).Cost.Val();
    // A cost of 0 would make the next line set -1 gold and leave nothing to refuse.
    ASSERT_GT(cost, 0);
    // One gold short, the closest amount that must still fail: the shop opens on gold and the
    // mission's Level stays 0.
    client->gold = cost - 1;
    GUIManager::ShowPopupMessage(POPUP::EndlessInfo, "3#0#0");
    Settle();
    info->btnUnlockSooner_Clicked();
    Settle();
    EXPECT_EQ(shop->lastData, "Gold");
    EXPECT_EQ(client->missions_data[3].Level, 0);
    GUIManager::GoBacK();
    Settle();
    // Exactly the price has to be enough, and it leaves 0.
    client->gold = cost;
    GUIManager::ShowPopupMessage(POPUP::EndlessInfo, "3#0#0");
    Settle();
    info->btnUnlockSooner_Clicked();
    // Read without a Settle in between: the payment, the new Level and the Start button must all
    // be in place when the handler returns.
    EXPECT_EQ(client->gold.Val(), 0);
    EXPECT_EQ(client->missions_data[3].Level, 1);
    EXPECT_TRUE(info->btnStart->activeSelf()) << "unlocked: it can be flown";
    // The icon on the map behind the popup changes too, without the section being opened again.
    EXPECT_EQ(GUIManager::Section<WidgetEndlessSelectMission>()->Icon(3)->sprDot->spriteName,
              "icon Mission Dot Yellow");
}

// ---- ranking ------------------------------------------------------------------------------

TEST_F(MissionSelection, ALeaderboardReplyFillsItsRowsAndKeepsTheRest) {
    navtest::ScopedLang lang;
    GUIManager::ShowPopupMessage(POPUP::Ranking, "TopWaves");
    Settle();
    auto* ranking = GUIManager::Popup<WidgetRanking>();
    // The popup's data picks the board, so "TopWaves" opens on waves and the trophy board stays
    // hidden.
    ASSERT_EQ(ranking->Active, WidgetRanking::Board::Wave);
    EXPECT_TRUE(ranking->wdgTopWave->gameObject()->activeSelf());
    EXPECT_FALSE(ranking->wdgLeaderBoard->gameObject()->activeSelf());
    auto& rows = ranking->TopWaves;
    ASSERT_GE(rows.size(), 3u);
    // Given a known avatar first, so that a reply without one can be seen to leave it alone.
    rows[1]->sprAvatar->spriteName = "Pilot 7";

    // The first element carries the player's own rank and the following ones fill the rows in
    // order. A rank of -1 is shown as "-", and a score of 1234 gets a thousands separator.
    ranking->HandleReply(WidgetRanking::Board::Wave,
                         std::string(R"([{"myRank":-1},)"
                                     R"({"name":"Ace","score":1234,"xp":0,"league_no":3,"avatar_no":4},)"
                                     R"({"name":"Rook","score":12,"xp":0,"league_no":0,"avatar_no":-1}])"));
    EXPECT_EQ(ranking->lblMyRankWave->text, "-");
    EXPECT_EQ(rows[0]->lblName->text, "Ace");
    EXPECT_EQ(rows[0]->lblScore->text, "1,234");
    EXPECT_EQ(rows[0]->lblLevel->text, std::to_string(CommonDB::XPtoLevel(0)));
    EXPECT_EQ(rows[0]->sprLeague->spriteName, "Rank 3");
    EXPECT_EQ(rows[0]->sprAvatar->spriteName, "Pilot 4");
    EXPECT_EQ(rows[1]->sprAvatar->spriteName, "Pilot 7") << "no avatar keeps the row's previous one";
    EXPECT_FALSE(rows[1]->objWaiting->activeSelf());
    EXPECT_TRUE(rows[2]->objWaiting->activeSelf()) << "rows past the reply keep their spinners";

    struct Bad {
        const char* why;
        const char* body;
    };
    // The last body is the subtle one: its name is valid and comes before the bad score, so a row
    // written field by field would already read "Zed". The reply has to be checked before row 0 is
    // touched.
    for (Bad bad : {Bad{"not JSON", "<html>"}, Bad{"no array", R"({"myRank":2})"},
                    Bad{"a score of text", R"([{"myRank":5},{"name":"Zed","score":"many"}])"}}) {
        ranking->HandleReply(WidgetRanking::Board::Wave, std::string(bad.body));
        EXPECT_EQ(rows[0]->lblName->text, "Ace") << bad.why;
        EXPECT_EQ(rows[0]->lblScore->text, "1,234") << bad.why << ": filled rows stay";
    }
    // More players than rows: the rows there are are filled, the rest is dropped.
    std::string many = R"([{"myRank":1})";
    // Five entries more than there are rows; writing past the last row would be an out of range
    // access.
    for (size_t i = 0; i < rows.size() + 5; ++i)
        many += R"(,{"name":"P","score":1,"xp":0,"league_no":0,"avatar_no":0})";
    ranking->HandleReply(WidgetRanking::Board::Wave, many + "]");
    EXPECT_EQ(ranking->lblMyRankWave->text, "1");
    // The last row shows that filling went all the way to the end and did not stop early because
    // of the surplus.
    EXPECT_EQ(rows.back()->lblName->text, "P");
    EXPECT_EQ(ranking->lblMyRankScore->text, "-") << "the other board is untouched";
}

} // namespace
