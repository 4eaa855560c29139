// The tutorial's script on a bare mission scene: a stand-in for the message box
// stops the game the way the real one does and is tapped by the test.
#include "combat/AIAirForce.h"
#include "combat/InputControls.h"
#include "combat/PlayerWeapons.h"
#include "core/GameDic.h"
#include "core/TextShaper.h"
#include "core/VeltraAnalytics.h"
#include "engine/Overrides.h"
#include "engine/Time.h"
#include "flow/TutorialMissions.h"
#include "tests/flow/MissionFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using mission_testing::MissionFixture;

class TutorialTest : public MissionFixture {
protected:
    void SetUp() override {
        MissionFixture::SetUp();
        // The tags are stored ciphered, like every stored setting.
        engine::Overrides::SetDefault("ServerManager.CipherPassword", "tutorial-test");
        VeltraAnalytics::SetTag("tut_finished", 0);
        InputControls::RollAmount = InputControls::PitchAmount = 0;
        Missions::View.ShowMessage = [this](const std::string& text) {
            shown.push_back(text);
            engine::Time::timeScale = 0;
        };
        Missions::View.ShowObjective = [this](const std::string& text) { objectives.push_back(text); };
        Missions::View.ShowHand = [this](bool on) { hand = on; };
        Missions::View.ShowMissileHints = [this](bool on) { hints = on; };
        Missions::View.OpenNameChange = [this] { ++namePopups; };
    }
    void TearDown() override {
        Missions::View = {};
        engine::Time::timeScale = 1;
        InputControls::RollAmount = InputControls::PitchAmount = 0;
        MissionFixture::TearDown();
    }

    void Begin() {
        Build(0, Missions::kTutorialMission);
        mm->InitMission();
        script = mm->gameObject()->GetComponent<Missions>();
        ASSERT_NE(script, nullptr);
    }
    bool MessageUp() const { return engine::Time::timeScale == 0; }
    void Tap() { engine::Time::timeScale = 1; }
    /// Frames (taps included) until the script reaches `step`; false when it does not within `seconds`.
    bool RunTo(int step, double seconds = 30) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && script->Step < step; ++i) {
            if (MessageUp()) Tap();
            StepFrames(1);
        }
        return script->Step >= step;
    }
    AIAirForce* Enemy() const { return script->Enemy.Get(); }
    Missions* script = nullptr;
    std::vector<std::string> shown, objectives;
    bool hand = false, hints = false;
    int namePopups = 0;
};

TEST_F(TutorialTest, TheWholeScriptRunsInOrderAndEndsAsAVictory) {
    Begin();
    EXPECT_EQ(VeltraAnalytics::GetTag<int>("tut_finished", 0), 1) << "set at the first step";
    ASSERT_NE(player(), nullptr);
    EXPECT_TRUE(player()->gameObject()->activeSelf()) << "the script spawns the player";
    Armour();

    std::vector<int> steps{script->Step};
    double killedAt = -1, step10At = -1;
    for (int frame = 0; frame < 60 * 120 && !MissionManager::MissionEnded; ++frame) {
        if (MessageUp()) {
            // The game stands still under a message: no step, no mission time, no script.
            const double t = mm->MissionTime();
            const int s = script->Step;
            StepFrames(30);
            EXPECT_EQ(mm->MissionTime(), t);
            EXPECT_EQ(script->Step, s);
            Tap();
        }
        if (script->Step == 5) InputControls::RollAmount = InputControls::PitchAmount = 0.3f;
        if (script->Step == 8 && Enemy()) Enemy()->LockTimePassed = Missions::kLockHeld;
        if (script->Step == 9 && Enemy() && !Enemy()->IsDead) {
            EXPECT_TRUE(hints);
            Enemy()->ApplyDamage(player()->MyPilot, player(), 1e6f, 6);
            killedAt = mm->MissionTime();
        }
        StepFrames(1);
        if (script->Step != steps.back()) {
            steps.push_back(script->Step);
            if (script->Step == 10) step10At = mm->MissionTime();
        }
    }
    EXPECT_EQ(steps, (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(shown, (std::vector<std::string>{"%tut_1%", "%tut_2%", "%tut_3%", "%tut_4%", "%tut_5%", "%tut_6%",
                                               "%tut_7%", "%tut_8%"}));
    EXPECT_EQ(objectives,
              (std::vector<std::string>{"%tut_obj_1%", "%tut_obj_2%", "%tut_obj_3%", "%tut_obj_4%"}));
    EXPECT_FALSE(hand);
    EXPECT_FALSE(hints);
    EXPECT_EQ(namePopups, 1);
    // Six seconds after the kill, then the next message.
    EXPECT_NEAR(step10At - killedAt, 6.0, 0.05);
    ASSERT_TRUE(MissionManager::MissionEnded);
    EXPECT_EQ(MissionManager::EndReason, END_REASON::Victory);
    StepSeconds(2);
    ASSERT_FALSE(sections.empty());
    EXPECT_EQ(sections.back().section, MissionSection::StrikeEnd);
    EXPECT_EQ(sections.back().data, "Victory");
}

TEST_F(TutorialTest, TheHandStaysUntilBothAxesHaveMovedInAnyOrder) {
    struct Move {
        float roll, pitch;
    };
    const std::vector<std::vector<Move>> cases{
        {{0.3f, 0}, {0, 0}, {0, -0.3f}},  // roll, let go, then pitch
        {{0, 0.06f}, {-0.06f, 0}},        // pitch then roll, just past the travel that counts
        {{0.3f, 0.3f}},                   // both at once
    };
    for (size_t c = 0; c < cases.size(); ++c) {
        SCOPED_TRACE(c);
        Begin();
        ASSERT_TRUE(RunTo(5));
        ASSERT_TRUE(hand);
        for (size_t i = 0; i < cases[c].size(); ++i) {
            InputControls::RollAmount = cases[c][i].roll;
            InputControls::PitchAmount = cases[c][i].pitch;
            StepFrames(20);
            if (i + 1 < cases[c].size()) {
                EXPECT_TRUE(hand) << "move " << i;
            }
        }
        EXPECT_FALSE(hand);
        EXPECT_TRUE(RunTo(6));
        InputControls::RollAmount = InputControls::PitchAmount = 0;
        TearDown();
        SetUp();
    }
}

TEST_F(TutorialTest, OneAxisOrATinyMoveKeepsTheHand) {
    Begin();
    ASSERT_TRUE(RunTo(5));
    InputControls::RollAmount = -0.9f;
    InputControls::PitchAmount = 0.05f; // not past the travel that counts
    StepFrames(300);
    EXPECT_TRUE(hand);
    EXPECT_EQ(script->Step, 5);
}

TEST_F(TutorialTest, AShortLockDoesNotAdvanceAndTheEnemyNeverFightsBack) {
    Begin();
    Armour();
    InputControls::RollAmount = InputControls::PitchAmount = 0.3f;
    ASSERT_TRUE(RunTo(8));
    ASSERT_NE(Enemy(), nullptr);
    InputControls::RollAmount = InputControls::PitchAmount = 0;
    Park(player()->transform()->position());
    const InstrumentProps& props = Enemy()->MyAIProps;
    EXPECT_FALSE(props.HasTurret || props.HasBomb || props.HasMissile || props.CanEvade);
    EXPECT_EQ(Enemy()->MyPilot->Team, 1);
    EXPECT_EQ(Enemy()->MyPilot->id.rfind("AIS", 0), 0u);
    const float health = player()->Hitpoint;
    // A lock that keeps breaking just short of the time it needs.
    for (int i = 0; i < 600; ++i) {
        if (MessageUp()) Tap();
        Enemy()->LockTimePassed = Missions::kLockHeld - 0.05f;
        StepFrames(1);
    }
    EXPECT_EQ(script->Step, 8);
    EXPECT_EQ(player()->Hitpoint, health) << "ten seconds beside a harmless enemy";
    Enemy()->LockTimePassed = Missions::kLockHeld;
    EXPECT_TRUE(RunTo(9, 2));
}

// A new pilot owns no missiles, yet the lesson is about them: a few are lent for the flight,
// spent before the stock and never stored; a pilot with missiles of their own flies with those.
TEST_F(TutorialTest, TheMissileLessonIsFlownWithLentMissilesThatNeverReachTheProfile) {
    PlayerWeapons::Profile = [this] { return profile.get(); };
    const int practice = Missions::PracticeMissile(-1);
    ASSERT_GE(practice, 0);
    ASSERT_EQ(CommonDB::Ammos[static_cast<size_t>(practice)].SlotNo, 2) << "a missile row";
    profile->slot_2 = -1;
    profile->ammo_data[static_cast<size_t>(practice)].Ammo = 0;
    Begin();
    EXPECT_EQ(Player::Slot3UID, practice);
    EXPECT_EQ(PlayerWeapons::StockOf(practice), Missions::kPracticeMissiles);
    ASSERT_NE(PlayerWeapons::Me, nullptr);
    PlayerWeapons::Me->LaunchMissile(practice);
    EXPECT_EQ(PlayerWeapons::StockOf(practice), Missions::kPracticeMissiles - 1);
    EXPECT_EQ(profile->ammo_data[static_cast<size_t>(practice)].Ammo.Val(), 0) << "the stored stock is untouched";
    EXPECT_EQ(profile->slot_2.Val(), -1);

    // The next mission's set-up takes back what is left of the loan.
    MissionManager::Context.OperationUID = 1;
    mm->InitMission();
    EXPECT_EQ(PlayerWeapons::StockOf(practice), 0);
    MissionManager::Context.OperationUID = 0;

    // Missiles of the pilot's own: no loan, and the lesson spends from the stock.
    const int own = practice + 1;
    profile->slot_2 = own;
    profile->ammo_data[static_cast<size_t>(own)].Ammo = 3;
    mm->InitMission();
    StepFrames(1);
    EXPECT_EQ(Player::Slot3UID, own);
    EXPECT_EQ(PlayerWeapons::Lent.Count, 0);
    PlayerWeapons::Me->LaunchMissile(own);
    EXPECT_EQ(profile->ammo_data[static_cast<size_t>(own)].Ammo.Val(), 2);
    PlayerWeapons::Profile = nullptr;
}

// The lesson's enemy carries its name shaped for the screen, as every pilot does: the markers and
// the kill feed show pilots' names as they are.
TEST_F(TutorialTest, TheEnemysNameIsShapedForTheScreenLikeEveryPilots) {
    const std::string saved = CommonDB::Fighters.at(0).Name;
    CommonDB::Fighters[0].Name = "\u0639\u0642\u0627\u0628"; // a Persian fighter name
    GameLang fa;
    fa.EnumLang = EnumLangs::fa;
    GameDic::Lang = &fa;
    Begin();
    InputControls::RollAmount = InputControls::PitchAmount = 0.3f;
    const bool reached = RunTo(8);
    const std::string shaped = TextShaper::LangFix(CommonDB::Fighters[0].Name);
    GameDic::Lang = nullptr;
    CommonDB::Fighters[0].Name = saved;
    ASSERT_TRUE(reached);
    ASSERT_NE(Enemy(), nullptr);
    EXPECT_NE(shaped, "\u0639\u0642\u0627\u0628");
    EXPECT_EQ(Enemy()->MyPilot->Name, shaped);
}

TEST_F(TutorialTest, AMissionEndStopsTheScript) {
    Begin();
    InputControls::RollAmount = InputControls::PitchAmount = 0.3f;
    ASSERT_TRUE(RunTo(6));
    mm->EndMission(END_REASON::ToHangar, END_CAM::FarCamera, 0);
    EXPECT_FALSE(script->IsRunning());
    const size_t messages = shown.size();
    StepSeconds(5);
    EXPECT_EQ(shown.size(), messages);
    EXPECT_EQ(MissionManager::EndReason, END_REASON::ToHangar);
}

} // namespace
