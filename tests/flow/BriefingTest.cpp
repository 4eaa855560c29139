// The briefing screen over a bare mission: it decides when the pilot is ready,
// and the mission starts the fight on that mark, once.
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Overrides.h"
#include "flow/MissionLinks.h"
#include "tests/flow/MissionFixture.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "ui/WidgetStrikeBegin.h"
#include "ui/screens/ScreenBuilders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

namespace {

using mission_testing::MissionFixture;

class BriefingTest : public MissionFixture {
protected:
    void SetUp() override {
        MissionFixture::SetUp();
        // The tutorial stores its tag ciphered, like every stored setting.
        engine::Overrides::SetDefault("ServerManager.CipherPassword", "briefing-test");
        flow::WireMissionScreens();
        briefing = ui::screens::BuildStrikeBegin(engine::GameObject::Create("Sections"));
    }
    void TearDown() override {
        WidgetStrikeBegin::ReadMission = nullptr;
        WidgetStrikeBegin::MarkReady = nullptr;
        WidgetStrikeBegin::NoWait = nullptr;
        WidgetStrikeBegin::StartEngine = nullptr;
        WidgetStrikeBegin::ReadPlayers = nullptr;
        MissionManager::BriefingMarksReady = nullptr;
        MissionFixture::TearDown();
    }

    /// The game's hand-over: the briefing shows, then the mission is set up.
    void HandOver(int operation, int missionNo) {
        MissionManager::MatchPlayers.clear();
        if (operation >= 2) {
            // The player and one opponent; the briefing lists them in two columns.
            SharedPlayerData mine(me, "Me", 2, 0, 0, 0, -1, 50), theirs("bot-1", "Hawk", 3, 0, 0, 0, -1, 50);
            theirs.team = 4;
            MissionManager::MatchPlayers = {mine, theirs};
        }
        Build(operation, missionNo);
        mm->AutoReadyDelay = 1;
        briefing->gameObject()->SetActive(true);
        briefing->SetData("");
        mm->InitMission();
    }
    int StrikeSections() const {
        return static_cast<int>(std::count_if(sections.begin(), sections.end(),
                                               [](const auto& s) { return s.section == MissionSection::Strike; }));
    }

    WidgetStrikeBegin* briefing = nullptr;
};

struct BriefingCase {
    const char* name;
    int operation, missionNo;
    double atLeast, atMost;
};

void PrintTo(const BriefingCase& c, std::ostream* os) { *os << c.name; }

class BriefingKindTest : public BriefingTest, public testing::WithParamInterface<BriefingCase> {};

// For each kind of mission: the pilot is marked ready exactly once, at the end of its briefing,
// and the fight starts on the step after it, not before.
TEST_P(BriefingKindTest, MarksThePilotReadyOnceAndTheFightStartsAfterIt) {
    const BriefingCase& c = GetParam();
    HandOver(c.operation, c.missionNo);
    double readyAt = -1;
    for (int frame = 0; frame < 60 * 20; ++frame) {
        StepFrames(1);
        if (engine::Time::timeScale == 0) engine::Time::timeScale = 1; // a tutorial message, tapped away
        if (readyAt < 0 && briefing->ReadyMarks() > 0) {
            readyAt = mm->MissionTime();
            EXPECT_EQ(StrikeSections(), 0) << "the fight waits for the mark";
        }
    }
    EXPECT_EQ(briefing->ReadyMarks(), 1);
    EXPECT_GE(readyAt, c.atLeast);
    EXPECT_LE(readyAt, c.atMost);
    EXPECT_EQ(StrikeSections(), 1);
    ASSERT_FALSE(sections.empty());
    EXPECT_EQ(sections.front().section, MissionSection::Strike);
    EXPECT_GE(sections.front().at, readyAt);
}

INSTANTIATE_TEST_SUITE_P(Kinds, BriefingKindTest,
                         testing::Values(BriefingCase{"Endless", 1, 3, 6.0, 8.0},
                                         BriefingCase{"TeamOnline", 2, -1, 6.5, 8.0},
                                         BriefingCase{"Tutorial", 0, 15, 13.0, 15.5}),
                         [](const testing::TestParamInfo<BriefingCase>& info) { return info.param.name; });

// Allies fill the left column from the top, the others the right one from the bottom.
TEST_F(BriefingTest, TheTeamsFillTheirColumnsFromOppositeEnds) {
    std::vector<BriefingPlayer> players;
    for (bool ally : {true, false, true, false, false, true, false})
        players.push_back({ally ? "ally" : "enemy", 0, ally});
    EXPECT_EQ(BriefingRows(players), (std::vector<int>{0, 7, 1, 6, 5, 2, 4}));
    // A deathmatch's five opponents: past the right column the next free row is the left one's last.
    players.assign(1, BriefingPlayer{"me", 0, true});
    for (int i = 0; i < 5; ++i) players.push_back({"enemy", 0, false});
    EXPECT_EQ(BriefingRows(players), (std::vector<int>{0, 7, 6, 5, 4, 3}));
    // Nine players: the last finds no row.
    players.assign(9, BriefingPlayer{"ally", 0, true});
    EXPECT_EQ(BriefingRows(players).back(), -1);

    HandOver(2, -1);
    StepSeconds(3);
    const engine::ui::Label* left = briefing->Players[0].lblPlayerName.Get();
    const engine::ui::Label* right = briefing->Players[7].lblPlayerName.Get();
    ASSERT_TRUE(left && right);
    EXPECT_EQ(left->text, "Me");
    EXPECT_EQ(right->text, "Hawk");
    EXPECT_TRUE(briefing->Players[7].Root->gameObject()->activeSelf());
    EXPECT_FALSE(briefing->Players[4].Root->gameObject()->activeSelf());
    // Resting a column's width either side of the middle once the slide is over.
    EXPECT_LT(briefing->Players[0].Root->anchoredPosition.x, -100);
    EXPECT_GT(briefing->Players[7].Root->anchoredPosition.x, 100);
}

// A briefing shown again while it runs starts over: the mark still comes once, from the new showing.
TEST_F(BriefingTest, ShowingTheBriefingAgainStartsItOverAndStillMarksOnce) {
    HandOver(2, -1);
    StepSeconds(3);
    EXPECT_EQ(briefing->ReadyMarks(), 0);
    briefing->SetData("");
    StepSeconds(3);
    EXPECT_EQ(briefing->ReadyMarks(), 0) << "the second showing has its own five seconds";
    StepSeconds(10);
    EXPECT_EQ(briefing->ReadyMarks(), 1);
    EXPECT_EQ(StrikeSections(), 1);
}

// A story mission without a script of its own is started by the mission, not by its briefing.
TEST_F(BriefingTest, AStoryMissionIsStartedByTheMissionItself) {
    HandOver(0, 3);
    StepSeconds(10);
    EXPECT_EQ(briefing->ReadyMarks(), 0);
    EXPECT_EQ(StrikeSections(), 1);
}

} // namespace
