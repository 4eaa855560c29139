// Matches against bots: slots, team scores, the tenth kill, deathmatch, and the naval battle's fleets.
#include "tests/flow/MissionFixture.h"

#include "combat/AIAirForce.h"
#include "combat/AIGroundForce.h"
#include "content/models/TerrainGen.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

using namespace mission_testing;

// The id doubles as the name, so a failure message or a lookup by id points straight at the
// participant.
SharedPlayerData Record(const std::string& id, int team, int fighter = 1) {
    SharedPlayerData d(id, id, 0, fighter, 0, 5, 10, 40);
    d.team = team;
    return d;
}

// Match fills MissionManager::MatchPlayers and starts the operation. The tests then kill through
// KillOne or Kill and read the outcome from MissionManager's statics and from the fixture's
// sections and lastKills.
class MissionMatchTest : public MissionFixture {
protected:
    // The bots hold their fire: the kills of these tests are the tests' own.
    void SetUp() override {
        MissionFixture::SetUp();
        // The interval is a static that outlives the test, so its value is kept for TearDown to
        // put back.
        m_weaponCheck = AIForce::EnemyWeaponCheckPerFixedUpdate;
        AIForce::EnemyWeaponCheckPerFixedUpdate = 1 << 30;
    }
    void TearDown() override {
        // Some tests call TearDown and SetUp inside their loops. Without this line the next SetUp
        // could save 1 << 30 as the value to restore.
        AIForce::EnemyWeaponCheckPerFixedUpdate = m_weaponCheck;
        MissionFixture::TearDown();
    }
    int m_weaponCheck = 10;

    /// The player and `perTeam` - 1 bots on team `mine`, `perTeam` bots on each of `others`.
    void Match(int operation, int mine, const std::vector<int>& others, int perTeam = 3) {
        // The player goes in first, then the bots of its team, then the other teams. Match(2, 0,
        // {4}) lists me, bot-m1, bot-m2, bot-4-0, bot-4-1, bot-4-2, and the slot test relies on
        // that order.
        MissionManager::MatchPlayers.push_back(Record(me, mine));
        // Counting starts at 1 because the player fills one of the team's places; with perTeam 1,
        // as in deathmatch, no bot joins the player.
        for (int i = 1; i < perTeam; ++i) MissionManager::MatchPlayers.push_back(Record("bot-m" + std::to_string(i), mine));
        for (int t : others)
            for (int i = 0; i < perTeam; ++i)
                MissionManager::MatchPlayers.push_back(Record("bot-" + std::to_string(t) + "-" + std::to_string(i), t));
        Start(operation, -1);
        Armour();
    }

    // Gives the first aircraft in list order that is present, alive and active, or null when there
    // is none. With onTeam false it looks for anyone outside the team: LivingOf(0, false) in a 0
    // against 4 match finds a bot of team 4.
    AIAirForce* LivingOf(int team, bool onTeam) {
        for (const auto& h : mm->AIAirForces)
            if (h && !h->IsDead && h->gameObject()->activeSelf() && (h->MyPilot->Team == team) == onTeam) return h.Get();
        return nullptr;
    }

    /// Kills a living aircraft not of `killerTeam`, by a pilot of `killerTeam`, waiting for respawns.
    void KillOne(int killerTeam) {
        // Victims can run out for a while, so each miss lets the mission run on by 1 and looks
        // again, up to 200 times.
        for (int tries = 0; tries < 200; ++tries) {
            if (AIAirForce* v = LivingOf(killerTeam, false)) {
                // This pilot is none of the match's participants; its team is what decides where
                // the score goes.
                auto killer = MakePilot("k", "bot-killer", killerTeam, PILOT::AI);
                v->Kill(killer, nullptr, 0);
                return;
            }
            RunFor(1);
        }
        // FAIL leaves only this helper. The calling test carries on, and its own score checks then
        // fail as well.
        FAIL() << "nobody left to kill";
    }
};

TEST_F(MissionMatchTest, ParticipantsTakeTheirTeamSlots) {
    Match(2, 0, {4});
    EXPECT_EQ(MissionManager::OnlinePlayers.size(), 6u);
    // The player is not counted among the allies: three on the team give 2 here, while the enemy's
    // three bots give 3.
    EXPECT_EQ(MissionManager::AllyFighterSpawned, 2);
    EXPECT_EQ(MissionManager::EnemyFighterSpawned, 3);
    std::vector<int> slots;
    for (const auto& p : MissionManager::OnlinePlayers) slots.push_back(p->pos);
    // Slots count from 0 again for each team, they do not run on through the whole match.
    EXPECT_EQ(slots, (std::vector<int>{0, 1, 2, 0, 1, 2}));
    // Bots fly with the AI; slot 1 is 15 to the side of its team's base.
    const AIAirForce* bot = mm->AIAirForces[0].Get();
    ASSERT_TRUE(bot);
    EXPECT_EQ(bot->MyPilot->PilotMode, PILOT::AI);
    const auto base = MissionManager::TeamPos(0, 0), slot1 = MissionManager::TeamPos(0, 1);
    EXPECT_NEAR(slot1.z - base.z, 15.0f, 1e-3f);
    EXPECT_NEAR(MissionManager::TeamPos(4, 0).x, -200.0f, 0.1f);
}

// One row of the table: which side scores, and the end as the player on team 0 sees it.
struct TenthKillCase {
    int operation;
    bool myTeamKills;
    END_REASON expected;
};

TEST_F(MissionMatchTest, TheTenthKillOfATeamEndsTheMatch) {
    for (const TenthKillCase c : {TenthKillCase{2, true, END_REASON::Victory}, TenthKillCase{2, false, END_REASON::Defeat},
                                  TenthKillCase{3, true, END_REASON::Victory}, TenthKillCase{3, false, END_REASON::Defeat}}) {
        // The framework has already run SetUp once, so each case closes the scene it finds and
        // opens a fresh one. The last case leaves a scene open for the framework's own TearDown.
        TearDown();
        SetUp();
        // Deathmatch: everyone on a team of their own.
        if (c.operation == 3) Match(3, 0, {1, 2, 3}, 1);
        else Match(2, 0, {4});
        // The player is on team 0 in each case. The opponent that scores is team 2 in the
        // deathmatch and team 4 in the two-team match.
        const int killerTeam = c.myTeamKills ? 0 : (c.operation == 3 ? 2 : 4);
        // Nine kills are more than the three opponents a side starts with, so KillOne has to wait
        // for respawns on the way.
        for (int k = 0; k < 9; ++k) KillOne(killerTeam);
        EXPECT_EQ(MissionManager::TeamScore[static_cast<size_t>(killerTeam)].Val(), 9);
        EXPECT_FALSE(MissionManager::MissionEnded);
        EXPECT_TRUE(lastKills.empty());
        if (!c.myTeamKills) {
            // The tenth kill may fall on the player's fighter: it still ends the match.
            auto killer = MakePilot("k", "bot-killer", killerTeam, PILOT::AI);
            player()->Hitpoint = player()->MyAIProps.MaxHitpoint;
            player()->Kill(killer, nullptr, 0);
        } else {
            KillOne(killerTeam);
        }
        EXPECT_EQ(lastKills.size(), 1u);
        ASSERT_TRUE(MissionManager::MissionEnded);
        EXPECT_EQ(MissionManager::EndReason, c.expected) << "operation " << c.operation;
        // Sections announced up to the ending kill are dropped, so the count of two below covers
        // only what follows it.
        sections.clear();
        RunFor(3.6);
        ASSERT_EQ(sections.size(), 2u);
        EXPECT_EQ(sections[0].section, MissionSection::StrikeEnding);
        EXPECT_EQ(sections[1].section, MissionSection::StrikeEnd);
        EXPECT_EQ(sections[1].data, EndReasonName(c.expected));
    }
}

TEST_F(MissionMatchTest, AShotDownBotReturnsAtItsTeamsFirstSlotAfterItsDeathsTimesTheDelay) {
    CommonDB::RespawnDelay = 2;
    Match(2, 0, {4});
    AIAirForce* v = LivingOf(0, false);
    ASSERT_TRUE(v);
    // The id is copied because the returning bot is looked up by id, not through the pointer to
    // the aircraft that was shot down.
    const std::string id = v->MyPilot->id;
    v->Kill(MakePilot("k", "bot-killer", 0, PILOT::AI), nullptr, 0);
    EXPECT_EQ(v->MyOnlinePlayer->Deaths, 1);
    auto back = [&] {
        for (const auto& h : mm->AIAirForces)
            if (h && !h->IsDead && h->MyPilot->id == id) return h.Get();
        // The cast gives both returns of the lambda the same type; a bare nullptr would not match
        // the pointer above.
        return static_cast<AIAirForce*>(nullptr);
    };
    // One death times a delay of 2 makes a wait of 2: at 1.9 the bot is still away, at 2.1 it is
    // back.
    RunFor(1.9);
    EXPECT_FALSE(back());
    RunFor(0.2);
    ASSERT_TRUE(back());
}

TEST_F(MissionMatchTest, PositionsGoOutEveryTenthStepAndADeadPlayerWaitsToRespawn) {
    std::vector<long> sends;
    long step = 0;
    // The callback writes into this test's locals and reads the loop counter itself, so each entry
    // is the step at which the send happened. A bot's id here fails the test.
    MissionManager::SendPosition = [&](const std::string& id, const engine::Vector3&) {
        EXPECT_EQ(id, me);
        sends.push_back(step);
    };
    Match(2, 0, {4});
    for (step = 1; step <= 40; ++step) StepFixed(1);
    // Cleared before the first ASSERT, which may return early and would leave the static pointing
    // at dead locals.
    MissionManager::SendPosition = nullptr;
    ASSERT_EQ(sends.size(), 4u);
    // Only the spacing is fixed, not the step of the first send.
    EXPECT_EQ(sends[1] - sends[0], 10);
    // Online, the player's death is not the end: the respawn screen comes a second later.
    player()->Hitpoint = player()->MyAIProps.MaxHitpoint;
    player()->Kill(MakePilot("k", "bot-killer", 4, PILOT::AI), nullptr, 0);
    sections.clear();
    RunFor(1.05);
    EXPECT_FALSE(MissionManager::MissionEnded);
    ASSERT_EQ(sections.size(), 1u);
    EXPECT_EQ(sections[0].section, MissionSection::Wait4Spawn);
}

// The text is spelled out, not taken from EndReasonName, so a changed name shows up here.
struct LeaveCase {
    END_REASON reason;
    const char* data;
};

TEST_F(MissionMatchTest, LeavingAndALostConnectionEndWithTheFarCamera) {
    for (const LeaveCase c : {LeaveCase{END_REASON::ToHangar, "ToHangar"}, LeaveCase{END_REASON::LostConnection, "LostConnection"}}) {
        TearDown();
        SetUp();
        Match(2, 0, {4});
        sections.clear();
        mm->EndMission(c.reason, END_CAM::FarCamera, 0);
        mm->EndMission(END_REASON::Defeat, END_CAM::FarCamera, 0); // the check firing again next frame
        // The state changes within the call itself, before any time has run.
        EXPECT_EQ(GameModeState::Current, GameMODE::StrikeEnding);
        RunFor(1.05);
        ASSERT_EQ(sections.size(), 2u);
        EXPECT_EQ(sections[0].section, MissionSection::StrikeEnding);
        // The first reason stands: the later Defeat neither replaces it nor adds a section.
        EXPECT_EQ(sections[1].data, c.data);
        // The AI aircraft stop with the end.
        for (const auto& h : mm->AIAirForces)
            if (h) {
                EXPECT_FALSE(h->gameObject()->activeSelf());
            }
    }
}

// Adds nothing to the fixture; it gives the naval tests a suite name of their own.
class MissionNavalTest : public MissionMatchTest {};

TEST_F(MissionNavalTest, FourShipsPerFleetOnTeamsZeroAndFourWhateverThePlayersTeam) {
    for (int mine : {0, 4}) {
        TearDown();
        SetUp();
        // 4 - mine is the opposite side: 0 faces 4, and 4 faces 0.
        Match(4, mine, {4 - mine});
        std::map<int, int> ships;
        std::set<std::string> ids;
        for (const auto& h : mm->AIGroundForces)
            if (h) {
                ++ships[h->MyPilot->Team];
                ids.insert(h->MyPilot->id);
                EXPECT_EQ(h->transform()->position().y, 0.0f);
            }
        // Comparing the whole map also catches a ship on any third team.
        EXPECT_EQ(ships, (std::map<int, int>{{0, 4}, {4, 4}})) << "player on team " << mine;
        // Kills are matched by pilot id: every ship has its own.
        EXPECT_EQ(ids.size(), 8u);
        EXPECT_GT(MissionManager::MaxNavyOnlineShipHealth, 0.0f);
    }
}

TEST_F(MissionNavalTest, EveryShipOfBothFleetsFloatsOverTheNavalLevelsSeaFloor) {
    constexpr int kNavalLevel = 15;
    Match(4, 0, {4});
    int ships = 0;
    for (const auto& h : mm->AIGroundForces)
        if (h) {
            ++ships;
            // The hull reaches out from the ship's place: the ground all round it is under water too.
            const engine::Vector3 p = h->transform()->position();
            // Nine points a ship, 30 apart, and at each the ground must lie more than 5 below the
            // water level.
            for (float dx : {-30.0f, 0.0f, 30.0f})
                for (float dz : {-30.0f, 0.0f, 30.0f})
                    EXPECT_LT(content::TerrainHeightAt(kNavalLevel, p.x + dx, p.z + dz), content::WaterLevel(kNavalLevel) - 5.0f)
                        << h->MyPilot->id << " team " << h->MyPilot->Team << " at " << p.x + dx << ", " << p.z + dz;
        }
    // Without this count the test would pass when no ship had spawned.
    EXPECT_EQ(ships, 8);
}

TEST_F(MissionNavalTest, TheFourthSunkShipEndsItAndAircraftDoNotCount) {
    Match(4, 0, {4});
    KillOne(0); // an aircraft
    EXPECT_EQ(MissionManager::TeamScore[0].Val(), 0);
    auto killer = MakePilot("k", "bot-killer", 0, PILOT::AI);
    int sunk = 0;
    for (const auto& h : mm->AIGroundForces)
        if (h && h->MyPilot->Team == 4 && sunk < 4) {
            // Checked before each sinking, so the first three must leave the mission running and
            // only the fourth may end it.
            EXPECT_FALSE(MissionManager::MissionEnded);
            h->Kill(killer, nullptr, 0);
            ++sunk;
        }
    EXPECT_EQ(MissionManager::TeamScore[0].Val(), 4);
    ASSERT_TRUE(MissionManager::MissionEnded);
    EXPECT_EQ(MissionManager::EndReason, END_REASON::Victory);
    // Unlike the tenth kill of an aircraft match, which leaves one entry, the last sinking leaves
    // none.
    EXPECT_TRUE(lastKills.empty());
}

} // namespace
