// Endless waves: when they come, what they bring, the booking of deaths, the score and the defeat.
#include "tests/flow/MissionFixture.h"

#include "combat/AIAirForce.h"
#include "combat/PlayerWeapons.h"

#include <gtest/gtest.h>

namespace {

using namespace mission_testing;

// Tests endless missions from the plan of a wave to the end of the fight. The plan tests call
// PlanWave() directly on the common tables, without a scene. The others start a mission through
// the fixture, step its clock past the wave delays or kill units by hand, and then compare the
// static counters of MissionManager with the units in its slots. A second group covers spawning:
// the boosters spent at the start, the support fighter and the limit on air slots.
struct WaveCase {
    int wave;
    int aircraft;
    int ground;
};

// The rows fit 1 + (wave - 1) / 4 aircraft in whole numbers, at most 8, and wave / 10 ground
// units, at most 3. Wave 28 gives 1 + 6 = 7 aircraft and wave 29 gives 1 + 7 = 8, while wave 90
// stays at both limits.
TEST(MissionWavePlan, AircraftAndGroundUnitsGrowWithTheWave) {
    if (auto text = CommonDB::BuiltInText()) CommonDB::LoadInfo(*text);
    for (const WaveCase c : {WaveCase{1, 1, 0}, WaveCase{4, 1, 0}, WaveCase{5, 2, 0}, WaveCase{10, 3, 1},
                             WaveCase{28, 7, 2}, WaveCase{29, 8, 2}, WaveCase{30, 8, 3}, WaveCase{90, 8, 3}}) {
        const auto plan = MissionManager::PlanWave(c.wave, 40, 1000);
        EXPECT_EQ(plan.aircraft, c.aircraft) << "wave " << c.wave;
        EXPECT_EQ(plan.ground, c.ground) << "wave " << c.wave;
        EXPECT_EQ(plan.fighterTypes.size(), static_cast<size_t>(c.aircraft));
    }
}

TEST(MissionWavePlan, FighterTypesFollowTheDivisorsTheSkinsAndTheRelease) {
    if (auto text = CommonDB::BuiltInText()) CommonDB::LoadInfo(*text);
    // The fighter table is shared by the whole program, so it is copied here and put back at the
    // end. Releases of 0 let every row pass for app release 10 until one is raised on purpose.
    auto saved = CommonDB::Fighters;
    for (auto& f : CommonDB::Fighters) f.Release = 0;
    // Wave 20: 20/5 = 4, 20/8 = 2, 20/16 = 1.
    EXPECT_EQ(MissionManager::PlanWave(20, 40, 10).fighterTypes, (std::vector<int>{4, 2, 1, 1, 0}));
    // Only three skins: no type above 2.
    EXPECT_EQ(MissionManager::PlanWave(20, 3, 10).fighterTypes, (std::vector<int>{2, 2, 1, 1, 0}));
    // A row newer than the app is skipped for the next one up.
    CommonDB::Fighters[4].Release = 11;
    // Type 4 now has release 11, above the app's 10, so the first aircraft becomes type 5.
    EXPECT_EQ(MissionManager::PlanWave(20, 40, 10).fighterTypes[0], 5);
    CommonDB::Fighters = saved;
}

TEST(MissionWavePlan, WeaponGradeFromTheDifficultyGlobals) {
    if (auto text = CommonDB::BuiltInText()) CommonDB::LoadInfo(*text);
    // The expected grades hold only for the three values set below, so the loaded ones are kept
    // and restored for later tests.
    const float m = CommonDB::DifficultyMltplyr, mm = CommonDB::DifficultyMissileMltplyr, p = CommonDB::DifficultyPower;
    CommonDB::DifficultyMltplyr = 1;
    CommonDB::DifficultyMissileMltplyr = 0.5f;
    CommonDB::DifficultyPower = 1;
    for (auto [wave, grade] : {std::pair{1, 0}, {4, 1}, {7, 2}, {10, 4}, {40, 4}})
        EXPECT_EQ(MissionManager::PlanWave(wave, 40, 1000).grade, grade) << "wave " << wave;
    CommonDB::DifficultyMltplyr = m;
    CommonDB::DifficultyMissileMltplyr = mm;
    CommonDB::DifficultyPower = p;
}

class MissionEndlessTest : public MissionFixture {};

TEST_F(MissionEndlessTest, FirstWaveComesAfterTheFirstWaveDelay) {
    Start(1);
    Armour();
    const double begun = mm->MissionTime();
    // The two runs end 0.1 seconds before and 0.1 seconds after the delay, so a wave that comes
    // early or late is caught.
    RunFor(mm->FirstWaveDelay - 0.1);
    EXPECT_EQ(MissionManager::EnemySpawned, 0);
    RunFor(0.2);
    EXPECT_EQ(MissionManager::WaveNo.Val(), 1);
    EXPECT_EQ(MissionManager::EnemyFighterSpawned, 1);
    EXPECT_EQ(LivingAir(1), 1);
    EXPECT_GE(mm->MissionTime() - begun, mm->FirstWaveDelay);
}

TEST_F(MissionEndlessTest, NextWaveFollowsAClearedWaveAndGrows) {
    profile->wave = 7; // the last wave finished: this mission starts at wave 8
    Start(1);
    Armour();
    RunFor(mm->FirstWaveDelay + 0.1);
    ASSERT_EQ(MissionManager::WaveNo.Val(), 8);
    ASSERT_EQ(LivingAir(1), 2);
    for (const auto& h : mm->AIAirForces)
        if (h && !h->IsDead) h->Kill(player()->MyPilot, player(), 0);
    EXPECT_EQ(MissionManager::RemainingEnemies(), 0);
    // The next wave is asked for at the next wave check and comes WaveDelay later.
    RunFor(mm->MissionCheckIntrvl + mm->WaveDelay + 0.1);
    EXPECT_EQ(MissionManager::WaveNo.Val(), 9);
    EXPECT_EQ(LivingAir(1), 3);
    // This counter runs on across waves: 2 aircraft from wave 8 and 3 from wave 9.
    EXPECT_EQ(MissionManager::EnemyFighterSpawned, 5);
}

TEST_F(MissionEndlessTest, EveryDeathIsBookedOnceWithCountersThatAgree) {
    Start(1);
    Armour();
    RunFor(mm->FirstWaveDelay + 0.1);
    AIAirForce* enemy = mm->AIAirForces[0].Get();
    ASSERT_TRUE(enemy);
    // Three blows in one step, and one more after the death.
    for (int i = 0; i < 3; ++i) enemy->ApplyDamage(player()->MyPilot, player(), 1e6f, 0);
    StepFixed(1);
    // Killing a unit that is already dead must leave the counters alone, or the remaining enemies
    // would fall below the true number.
    enemy->Kill(player()->MyPilot, player(), 0);
    EXPECT_EQ(MissionManager::EnemyKilled, 1);
    EXPECT_EQ(MissionManager::EnemyFighterKilled, 1);
    EXPECT_EQ(MissionManager::RemainingEnemies(), MissionManager::EnemySpawned - 1);
    EXPECT_EQ(MissionManager::AllyKilled, 0);
    // The last enemy aircraft's death starts the last-kill camera, once.
    EXPECT_EQ(lastKills, (std::vector<Instrument*>{enemy}));
}

struct ScoreCase {
    bool scoreEquipment;
    int expected;
};

// The target carries 500 in its props, which at 0.1 per kill fits the expected 50 points; the
// score equipment doubles that to 100.
TEST_F(MissionEndlessTest, AKillByThePlayerScoresItsStepWithTheBoost) {
    for (const ScoreCase c : {ScoreCase{false, 50}, ScoreCase{true, 100}}) {
        TearDown();
        SetUp();
        // The stock has to be set before Start(), because the boost is taken from it when the
        // player first spawns.
        profile->ammo_data[CommonDB::EqScoreId].Ammo = c.scoreEquipment ? 1 : 0;
        CommonDB::ScorePerKill = 0.1f;
        CommonDB::ScorePerDamage = 0; // the killing blow's own hit score aside
        Start(1);
        Armour();
        InstrumentProps props = InstrumentProps(0, 500, 0, 0, 10, 10, 20, true, false, false, true, 5, 30, 30, 30, 40,
                                                60, 150, 100);
        AIAirForce* target = mm->SpawnAIAirForce(MakePilot("t", "AIA1", 1, PILOT::AI), {0, 120, 0}, props);
        ASSERT_TRUE(target);
        target->Kill(player()->MyPilot, player(), 0);
        EXPECT_EQ(MissionManager::MissionScore.Val(), c.expected) << "score equipment " << c.scoreEquipment;
        // The equipment is spent at the first spawn.
        EXPECT_EQ(profile->ammo_data[CommonDB::EqScoreId].Ammo.Val(), 0);
    }
}

TEST_F(MissionEndlessTest, ThePlayersDeathEndsInDefeat) {
    Start(1);
    RunFor(mm->FirstWaveDelay + 0.1);
    AIAirForce* enemy = mm->AIAirForces[0].Get();
    ASSERT_TRUE(enemy);
    // Drops the request that opened the fight, so that only those made after the death are counted
    // below.
    sections.clear();
    player()->Kill(enemy->MyPilot, enemy, 0);
    const double died = mm->MissionTime();
    EXPECT_EQ(GameModeState::Current, GameMODE::StrikeEnding);
    EXPECT_TRUE(MissionManager::MissionEnded);
    // A second end of the same mission is ignored.
    mm->EndMission(END_REASON::Victory, END_CAM::FarCamera, 0);
    // Runs just past the one second between the death and the request for the end section. The
    // second call asked for no delay, so an accepted Victory would have had time to show up here
    // as well.
    RunFor(1.1);
    ASSERT_EQ(sections.size(), 1u);
    EXPECT_EQ(sections[0].section, MissionSection::StrikeEnd);
    EXPECT_EQ(sections[0].data, "Defeat");
    EXPECT_NEAR(sections[0].at - died, 1.0, 0.001);
    // The player's fighter is not an enemy loss.
    EXPECT_EQ(MissionManager::EnemyKilled, 0);
    EXPECT_EQ(MissionManager::AllyKilled, 0);
}

TEST_F(MissionEndlessTest, SameSeedSameMission) {
    auto run = [this] {
        TearDown();
        SetUp();
        // Has to follow SetUp(), which seeds the generator with its own fixed value.
        engine::Random::Seed(99);
        Start(1);
        RunFor(40);
        std::vector<float> state;
        for (const auto& h : mm->AIAirForces)
            if (h) {
                const auto p = h->transform()->position();
                state.insert(state.end(), {p.x, p.y, p.z, h->Hitpoint.Val()});
            }
        state.push_back(static_cast<float>(MissionManager::EnemyKilled));
        state.push_back(player()->Hitpoint.Val());
        return state;
    };
    const auto a = run();
    // The last two values are added even when the slots are empty, so more than two proves that at
    // least one aircraft was compared.
    EXPECT_GT(a.size(), 2u);
    // The floats are compared exactly, so even a tiny drift between the two runs fails the test.
    EXPECT_EQ(a, run());
}

} // namespace

namespace {

using namespace mission_testing;

class MissionSpawnTest : public MissionFixture {};

TEST_F(MissionSpawnTest, EquipmentBoostersAreSetAndSpentOnceAtTheFirstSpawn) {
    // Two of each are stocked, so a single use leaves 1 and can be told from both no use and a
    // double one. The score equipment is left out, and its stock must stay at 0.
    for (int id : {CommonDB::EqSpeedId, CommonDB::EqHealthId, CommonDB::EqFirePowerId, CommonDB::EqReloadId,
                   CommonDB::EqMoneyId})
        profile->ammo_data[static_cast<size_t>(id)].Ammo = 2;
    Start(1);
    EXPECT_FLOAT_EQ(Player::SpeedBoost, 1.2f);
    EXPECT_FLOAT_EQ(Player::HealthBoost, 1.5f);
    EXPECT_FLOAT_EQ(PlayerWeapons::ReloadBoost, 0.5f);
    EXPECT_EQ(MissionManager::ScoreBoost, 1); // no score equipment in stock
    EXPECT_EQ(MissionManager::MoneyBoost, 2);
    const float value = CommonDB::FighterValue(0, 1111, FighterValKind::FirePower);
    // The equipment's factor of 1.5 multiplies the fighter's own fire power value, so the expected
    // boost is worked out from the table.
    EXPECT_FLOAT_EQ(PlayerWeapons::FirePowerBoost, 1.5f * (1 + value));
    EXPECT_EQ(profile->ammo_data[CommonDB::EqSpeedId].Ammo.Val(), 1);
    EXPECT_EQ(profile->ammo_data[CommonDB::EqScoreId].Ammo.Val(), 0);
    // A respawn neither spends them again nor resets the boosts.
    mm->SpawnPlayer(player()->MyOnlinePlayer, true);
    EXPECT_EQ(profile->ammo_data[CommonDB::EqSpeedId].Ammo.Val(), 1);
    EXPECT_FLOAT_EQ(Player::SpeedBoost, 1.2f);
}

TEST_F(MissionSpawnTest, TheSupportFighterIsThePlayersTypeFiftyBehindOnTeamZero) {
    Start(1);
    Armour();
    const engine::Vector3 at = player()->transform()->position(), fwd = player()->transform()->forward();
    AIAirForce* s = mm->SpawnSupport();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->MyPilot->Team, 0);
    EXPECT_EQ(s->MyAIProps.UID, Player::FighterUID);
    // Searching backwards from position 0 can match only at the start, so this tests that the id
    // begins with "AIS". With a length of 9, six characters follow it.
    EXPECT_EQ(s->MyPilot->id.rfind("AIS", 0), 0u);
    EXPECT_EQ(s->MyPilot->id.size(), 9u);
    EXPECT_LT((s->transform()->position() - (at - fwd * 50.0f)).magnitude(), 0.01f);
    EXPECT_EQ(MissionManager::RemainingSupports(), 1);
    // The support fighter is on the player's side and must not raise the enemy count.
    EXPECT_EQ(MissionManager::EnemySpawned, 0);
}

TEST_F(MissionSpawnTest, FullSlotsSpawnNothingAndCountNothing) {
    Start(1);
    Armour();
    const InstrumentProps props(0, 100, 0, 0, 10, 10, 20, true, false, false, true, 5, 30, 30, 30, 40, 60, 150, 100);
    // No mission time passes while the slots are filled, so no wave can take one in between.
    for (int i = 0; i < MissionManager::kAirSlots; ++i)
        ASSERT_TRUE(mm->SpawnAIAirForce(MakePilot("a", "AIA" + std::to_string(i), 1, PILOT::AI), {0, 120, 0}, props));
    EXPECT_FALSE(mm->SpawnAIAirForce(MakePilot("a", "AIAx", 1, PILOT::AI), {0, 120, 0}, props));
    // The refused spawn must not be counted, or the remaining enemies would include one that does
    // not exist.
    EXPECT_EQ(MissionManager::EnemyFighterSpawned, MissionManager::kAirSlots);
    // A dead unit's slot is taken again.
    mm->AIAirForces[3]->Kill(nullptr, nullptr, -1);
    AIAirForce* again = mm->SpawnAIAirForce(MakePilot("a", "AIAy", 1, PILOT::AI), {0, 120, 0}, props);
    // Slot 3 is the only one whose unit has died, so the new aircraft can go nowhere else.
    EXPECT_EQ(again, mm->AIAirForces[3].Get());
}

} // namespace
