// The screens around a mission: the results book once and lead back to the
// hangar or into the same mission again, the early respawn is offered only to
// a player who can pay for it, and the pause menu stops an offline mission and
// sells ammunition only for the gold the player has.
#include "tests/nav/NavTestSupport.h"

#include "core/GameMode.h"
#include "engine/Time.h"
#include "engine/math/Mathf.h"
#include "net/PacketManager.h"
#include "ui/WidgetLoadScene.h"
#include "ui/WidgetPause.h"
#include "ui/WidgetPauseAmmo.h"
#include "ui/WidgetPauseSetting.h"
#include "ui/WidgetStrikeEnded.h"
#include "ui/WidgetWaiting4Spawn.h"

#include <array>
#include <string>
#include <vector>

using namespace navtest;

namespace {

class MissionScreens : public LayerFixture {
protected:
    void SetUp() override {
        LayerFixture::SetUp();
        PacketManager::Clear();
        PacketManager::Client = [this] { return client.get(); };
        // Keeps the fields of each load that gets as far as being fully shown, so tests can tell
        // where a mission leads and how often a load was started.
        WidgetLoadScene::OnFullyShown = [this](const std::vector<std::string>& f) { loads.push_back(f); };
        BuildLayer();
    }
    void TearDown() override {
        // These static hooks capture locals of the test body, which are gone by now. They are
        // cleared before the base takes the screens down, so no screen can call into them.
        WidgetStrikeEnded::ReadOutcome = nullptr;
        WidgetStrikeEnded::MissionRun = nullptr;
        WidgetWaiting4Spawn::SpawnDelay = nullptr;
        WidgetWaiting4Spawn::Respawn = nullptr;
        WidgetPauseAmmo::SlotUIDs = nullptr;
        WidgetLoadScene::OnFullyShown = nullptr;
        PacketManager::Client = nullptr;
        PacketManager::Clear();
        GameModeState::Current = GameMODE::Hangar;
        // A test that ends while paused would otherwise leave the next one with its clock standing
        // still.
        engine::Time::timeScale = 1;
        LayerFixture::TearDown();
    }
    // An unset handle counts as not visible, and so does a button whose parent is switched off.
    static bool Visible(const engine::Handle<engine::ui::Button>& b) {
        return b && b->gameObject()->activeInHierarchy();
    }

    std::vector<std::vector<std::string>> loads;
};

/// Counts the physics steps that run.
class StepCounter : public engine::Component {
public:
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};

TEST_F(MissionScreens, ResultsBookOnceWhateverThePlayerTapsAndPlayAgainLoadsTheSameMission) {
    MissionOutcome outcome;
    outcome.OperationUID = 1;
    outcome.MissionNo = 3;
    outcome.Score = 1200;
    outcome.WaveNo = 4;
    // Identifies the mission run. The results are booked once per value, so repeated requests
    // under the same number add nothing.
    long run = 1;
    WidgetStrikeEnded::ReadOutcome = [&] { return outcome; };
    WidgetStrikeEnded::MissionRun = [&] { return run; };
    client->trophy = 0;
    client->money = 0;

    GUIManager::GoToSection(SECTION::StrikeEnd, "Victory");
    StepSeconds(0.5);
    WidgetStrikeEnded* results = WidgetStrikeEnded::Me;
    ASSERT_NE(results, nullptr);
    EXPECT_FALSE(Visible(results->btnPlayAgain)) << "no way out before the result has been shown";
    // The end asked for again, and taps on the screen while it plays.
    GUIManager::GoToSection(SECTION::StrikeEnd, "Victory");
    results->SetData("Victory");
    // A tap this early must not leave the screen; the empty load list below shows that it was
    // ignored.
    results->btnToHangar_Clicked();
    EXPECT_TRUE(loads.empty());
    // Long enough for the results to play through and for the buttons to appear.
    StepSeconds(12);
    ASSERT_TRUE(Visible(results->btnPlayAgain));
    EXPECT_EQ(results->Bookings(), 1);
    // The balance started at 0 and the score is 1200, so a second booking would show as 2400.
    EXPECT_EQ(client->trophy.Val(), 1200);
    EXPECT_EQ(client->money.Val(), results->Prize + results->LeaguePrize);

    // Of three taps the first decides: a single load follows, and the late tap for the hangar
    // cannot redirect it.
    results->btnPlayAgain_Clicked();
    results->btnPlayAgain_Clicked();
    results->btnToHangar_Clicked();
    StepSeconds(2);
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0], (std::vector<std::string>{"1", "3"}));

    // The new run of the mission is booked in its turn.
    ++run;
    GUIManager::GoToSection(SECTION::StrikeEnd, "Defeat");
    StepSeconds(0.5);
    EXPECT_EQ(results->Bookings(), 2);
    EXPECT_EQ(client->trophy.Val(), 2400);
}

TEST_F(MissionScreens, StoryResultsCannotBePlayedAgain) {
    MissionOutcome outcome;
    outcome.OperationUID = 0;
    outcome.MissionNo = 2;
    WidgetStrikeEnded::ReadOutcome = [&] { return outcome; };
    GUIManager::GoToSection(SECTION::StrikeEnd, "Victory");
    StepSeconds(12);
    WidgetStrikeEnded* results = WidgetStrikeEnded::Me;
    ASSERT_TRUE(Visible(results->btnPlayAgain));
    EXPECT_FALSE(results->btnPlayAgain->interactable);
    // The handler is called directly, past the disabled button, so it has to refuse by itself.
    // Only the hangar load may follow.
    results->btnPlayAgain_Clicked();
    results->btnToHangar_Clicked();
    StepSeconds(2);
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0], (std::vector<std::string>{"Hangar"}));
}

TEST_F(MissionScreens, EarlyRespawnCostsItsShareOfTheDelayAndOnlyWhatThePlayerHas) {
    const float delay = CommonDB::RespawnDelay;
    ASSERT_GT(delay, 0);
    const int full = CommonDB::RespawnCost.Val();
    // A cost above 1 keeps the balance of one less than the cost positive in the refused case, so
    // it tests a shortage and not an empty purse.
    ASSERT_GT(full, 1);
    int respawns = 0;
    WidgetWaiting4Spawn::Respawn = [&] { ++respawns; };
    float spawnDelay = delay;
    WidgetWaiting4Spawn::SpawnDelay = [&] { return spawnDelay; };
    struct Case {
        float delayShare;
        int money;
        int cost;
        bool offered;
    } cases[] = {
        {1.0f, full, full, true},
        {0.5f, full, engine::Mathf::RoundToInt(0.5f * static_cast<float>(full)), true},
        {1.0f, full - 1, full, false}, // as written the balance went below zero here
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.money);
        spawnDelay = delay * k.delayShare;
        client->money = k.money;
        respawns = 0;
        // Asking for the section that is already current does nothing, so each round passes
        // through Strike to enter the waiting screen afresh.
        GUIManager::GoToSection(SECTION::Strike, "");
        StepSeconds(1);
        GUIManager::GoToSection(SECTION::Wait4Spawn, "");
        StepSeconds(0.5);
        WidgetWaiting4Spawn* wait = WidgetWaiting4Spawn::Me;
        ASSERT_NE(wait, nullptr);
        EXPECT_EQ(wait->RespawnCost, k.cost);
        EXPECT_EQ(Visible(wait->btnRespawnPaid), k.offered);
        // Called even when the button is hidden: the handler must check the money itself and
        // neither respawn the player nor charge anything.
        wait->btnSpawnedPaid_Clicked();
        EXPECT_EQ(respawns, k.offered ? 1 : 0);
        // With exactly the full cost in hand the respawn is granted and the balance ends at 0.
        EXPECT_EQ(client->money.Val(), k.offered ? k.money - k.cost : k.money);
        EXPECT_GE(client->money.Val(), 0);
    }
}

TEST_F(MissionScreens, FreeRespawnComesWhenTheCountdownEnds) {
    int respawns = 0;
    WidgetWaiting4Spawn::Respawn = [&] { ++respawns; };
    WidgetWaiting4Spawn::SpawnDelay = [] { return 2.0f; };
    client->money = 0;
    GUIManager::GoToSection(SECTION::Wait4Spawn, "");
    StepFrames(2);
    WidgetWaiting4Spawn* wait = WidgetWaiting4Spawn::Me;
    // A tap before the two seconds are up is ignored, and it must not use up the respawn that
    // comes later.
    wait->btnSpawnedFree_Clicked();
    EXPECT_EQ(respawns, 0);
    EXPECT_FALSE(Visible(wait->btnRespawnFree));
    StepSeconds(2.2);
    ASSERT_TRUE(Visible(wait->btnRespawnFree));
    wait->btnSpawnedFree_Clicked();
    // The second tap falls on a respawn already taken, so the count stays at 1.
    wait->btnSpawnedFree_Clicked();
    EXPECT_EQ(respawns, 1);
}

TEST_F(MissionScreens, PauseStopsThePhysicsOfAnOfflineMissionOnly) {
    auto* counter = engine::GameObject::Create("Counter")->AddComponent<StepCounter>();
    // Both rounds share one clock. If the offline round did not restore the time scale, the online
    // round would begin frozen.
    for (bool offline : {true, false}) {
        SCOPED_TRACE(offline ? "offline" : "online");
        MenuLinks::IsOfflineOperation = [offline] { return offline; };
        GUIManager::GoToSection(SECTION::Strike, "");
        StepSeconds(0.5);
        GUIManager::ShowPopupMessage(POPUP::PauseMenu, "");
        // The pause takes hold during this frame, so the count is read after it and then has to
        // stand still for a whole second.
        StepFrames(1);
        const int before = counter->steps;
        StepSeconds(1);
        if (offline)
            EXPECT_EQ(counter->steps, before);
        else
            EXPECT_GT(counter->steps, before + 40);
        GUIManager::GoBacK();
        StepSeconds(1);
        EXPECT_EQ(engine::Time::timeScale, 1);
        const int resumed = counter->steps;
        StepSeconds(0.5);
        EXPECT_GT(counter->steps, resumed);
    }
}

TEST_F(MissionScreens, ThePauseSettingsKeepAnOfflineMissionStillAndBackReturnsToThePauseMenu) {
    auto* counter = engine::GameObject::Create("Counter")->AddComponent<StepCounter>();
    MenuLinks::IsOfflineOperation = [] { return true; };
    // Finds a popup by its id and gives null if it has no row; the casts keep that null, and the
    // assertions below stop the test on it.
    auto widget = [this](POPUP id) -> MenuWidget* {
        for (auto& p : nav->PopupStructs)
            if (p.Popup == id) return p.PopupWidget.Get();
        return nullptr;
    };
    auto* pause = dynamic_cast<WidgetPause*>(widget(POPUP::PauseMenu));
    auto* settings = dynamic_cast<WidgetPauseSetting*>(widget(POPUP::Pause_Setting));
    ASSERT_NE(pause, nullptr);
    ASSERT_NE(settings, nullptr);
    GUIManager::GoToSection(SECTION::Strike, "");
    StepSeconds(0.5);
    GUIManager::ShowPopupMessage(POPUP::PauseMenu, "");
    StepSeconds(0.5);
    pause->btnSetting_Clicked();
    StepSeconds(0.5);
    EXPECT_EQ(GUIManager::CurrentPopup, POPUP::Pause_Setting);
    const int before = counter->steps;
    StepSeconds(1);
    EXPECT_EQ(counter->steps, before) << "the mission stands still under the settings";
    settings->btnBack_Clicked();
    StepSeconds(1);
    EXPECT_EQ(GUIManager::CurrentPopup, POPUP::PauseMenu);
    // A popup that is fading out is still active, so being open needs both the active object and a
    // last state of shown.
    EXPECT_TRUE(pause->gameObject()->activeSelf() && pause->LastStateIsShow);
    EXPECT_FALSE(settings->gameObject()->activeSelf() && settings->LastStateIsShow);
    // This is the count taken under the settings, so it also covers the change back: a single step
    // between the two popups would fail here.
    EXPECT_EQ(counter->steps, before) << "back on the pause menu the mission is still paused";
    GUIManager::GoBacK();
    StepSeconds(1);
    EXPECT_GT(counter->steps, before);
}

TEST_F(MissionScreens, PauseAmmunitionIsRefusedWithoutTheGold) {
    GameModeState::Current = GameMODE::Strike;
    MenuLinks::IsOfflineOperation = [] { return true; };
    // Only the first slot carries ammunition, of kind 3; -1 marks an empty slot.
    WidgetPauseAmmo::SlotUIDs = [] { return std::array<int, 3>{3, -1, -1}; };
    const int packCost = CommonDB::Ammos.at(3).AmmoCost.Val();
    ASSERT_GT(packCost, 0);
    GUIManager::GoToSection(SECTION::Strike, "");
    GUIManager::ShowPopupMessage(POPUP::PauseMenu, "");
    GUIManager::ShowPopupMessage(POPUP::Pause_BuyAmmo, "");
    StepFrames(2);
    // Takes the last row of the popup table, so the ammunition shop has to stay registered last.
    // The cast and the assertion catch any other popup there.
    auto* shop = nav->PopupStructs.back().PopupWidget.Get();
    auto* buy = dynamic_cast<WidgetPauseAmmo*>(shop);
    ASSERT_NE(buy, nullptr);
    buy->StepLine(0, 1);
    buy->StepLine(1, 1); // an empty slot takes nothing
    // One step up gives two packs, so a filled line starts at one.
    ASSERT_EQ(buy->Packs(0), 2);
    EXPECT_EQ(buy->Packs(1), 0);
    ASSERT_EQ(buy->TotalBuyGold(), 2 * packCost);

    const int stock = client->ammo_data[3].Ammo.Val();
    // One gold short of the total: at 50 a pack, two packs cost 100 and the player holds 99.
    client->gold = 2 * packCost - 1;
    buy->btnBuy_Clicked();
    EXPECT_EQ(client->ammo_data[3].Ammo.Val(), stock);
    EXPECT_EQ(client->gold.Val(), 2 * packCost - 1);
    // A refusal must also leave no request waiting to be sent, besides leaving stock and gold
    // alone.
    EXPECT_TRUE(PacketManager::PacketQueue.empty());
    // Time enough for a closing fade to show, had the refused purchase started one.
    StepSeconds(1);
    EXPECT_TRUE(buy->gameObject()->activeSelf() && buy->LastStateIsShow) << "a refused purchase stays open";

    client->gold = 2 * packCost;
    buy->btnBuy_Clicked();
    // Stock grows by packs and not by single rounds: with 10 in a pack, two packs add 20.
    EXPECT_EQ(client->ammo_data[3].Ammo.Val(), stock + 2 * CommonDB::Ammos[3].MinAmmo.Val());
    // The exact price leaves 0 when this ammunition sells for gold; otherwise the gold stays
    // untouched.
    EXPECT_EQ(client->gold.Val(), CommonDB::Ammos[3].BuyWithGold ? 0 : 2 * packCost);
}

} // namespace
