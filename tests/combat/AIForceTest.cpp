/*
 * Checks how AI units choose enemies, time their bursts, launch missiles, obey direct commands and
 * report damage. It works through ground units, which hold their place, so the distances and
 * angles set up by a test stay exact. The fixture lets weapons decide on every tenth fixed step,
 * and Recording notes the time of each gun shot; tests step the field and then read those times or
 * the live bullets and missiles. Cases that share a test clear the battlefield lists and destroy
 * their units before the next one.
 */
#include "combat/AIForce.h"

#include "core/VeltraDebug.h"
#include "engine/math/Mathf.h"
#include "tests/combat/AIFixture.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <tuple>

namespace {

using namespace combat_testing;
using engine::Vector3;

class AIForceTest : public AIFixture {
protected:
    /// Where shot i of a burst is due, and the bursts as runs of shots closer than 0.2 s.
    static std::vector<std::vector<double>> Bursts(const std::vector<double>& shots) {
        std::vector<std::vector<double>> out;
        for (double t : shots) {
            // Each shot is compared with the last one of the current run, so the times must be
            // ascending. Shots at 1.0, 1.1 and 1.9 give the runs {1.0, 1.1} and {1.9}. The empty
            // test has to come first, since there is no last run to look at yet.
            if (out.empty() || t - out.back().back() > 0.2) out.emplace_back();
            out.back().push_back(t);
        }
        return out;
    }
};

TEST_F(AIForceTest, GunFiresOnlyAtEnemiesStrictlyInsideItsRangeAndCone) {
    // Gun range 150, cone 40 degrees; (distance, degrees off the nose, fires)
    for (auto [distance, off, fires] : {std::tuple{149.0f, 0.0f, true}, {150.0f, 0.0f, false}, {100.0f, 39.0f, true},
                                        {100.0f, 41.0f, false}, {100.0f, 180.0f, false}, {20.0f, 90.0f, false}}) {
        SCOPED_TRACE(testing::Message() << distance << " at " << off);
        const float a = off * engine::Mathf::Deg2Rad;
        auto* gun = GroundUnit<Recording<AIGroundForce>>(1, {0, 0, 0}, AIProps(5, 40, 150));
        // The gun faces +z, so the sine goes to x and the cosine to z: 100 away at 39 degrees is
        // about (63, 0, 78). The cone's 40 degrees count from the nose to either side, so 39 fires
        // and 41 does not.
        Instrument* enemy = Unit(FORCE_KIND::Air, 2, {distance * std::sin(a), 0, distance * std::cos(a)});
        StepFixed(10); // the first weapon step
        EXPECT_EQ(!gun->shots.empty(), fires);
        EXPECT_EQ(gun->EnemyToTurret.Get() == enemy, fires);
        // An enemy left in the list could be picked by the next case's gun and make it fire when
        // it should not.
        Battlefield::AIAirForces.clear();
        Battlefield::AIGroundForces.clear();
        engine::Object::Destroy(gun->gameObject());
        engine::Object::Destroy(enemy->gameObject());
        StepFixed(1);
    }
}

TEST_F(AIForceTest, BurstsStartOnlyOnWeaponStepsAtTheTablesIntervals) {
    auto* gun = GroundUnit<Recording<AIGroundForce>>(1, {0, 0, 0}, AIProps(2, 40, 150));
    Unit(FORCE_KIND::Air, 2, {0, 0, 100}, 1e9f);
    std::vector<long long> startSteps;
    // NextTurretTime is drawn anew when a burst starts, so a change in it marks the start. Taking
    // the value set by the reset as the first one keeps the reset itself from counting as a burst.
    double next = gun->NextTurretTime;
    for (int i = 0; i < 50 * 60; ++i) {
        StepFixed(1);
        if (gun->NextTurretTime != next) {
            next = gun->NextTurretTime;
            startSteps.push_back(gun->StrikeSteps);
        }
    }
    // Gaps of at most 2.2 s leave room for at least 27 of them in 60 s, so the bound holds
    // whatever intervals are drawn.
    ASSERT_GT(startSteps.size(), 25u);
    for (size_t i = 0; i < startSteps.size(); ++i) {
        EXPECT_EQ(startSteps[i] % 10, 0) << "burst " << i << " off a weapon step";
        if (i == 0) continue;
        // TurrIntrvl 2 x [0.5, 1], rounded up to the next weapon step (10 steps = 0.2 s).
        const double gap = static_cast<double>(startSteps[i] - startSteps[i - 1]) * 0.02;
        EXPECT_GE(gap, 1.0 - 1e-9);
        EXPECT_LE(gap, 2.2 + 1e-9);
    }
}

TEST_F(AIForceTest, ABurstHasFiveToFourteenShotsAFifthOfASecondApartAndLongOnesAreRarer) {
    auto* gun = GroundUnit<Recording<AIGroundForce>>(1, {0, 0, 0}, AIProps(5, 40, 150));
    Unit(FORCE_KIND::Air, 2, {0, 0, 100}, 1e9f);
    StepFixed(50 * 400);
    auto bursts = Bursts(gun->shots);
    bursts.pop_back(); // the last may still be under way
    // With 2.5 to 5 s between bursts, plus up to 0.2 s of waiting for a weapon step, 400 s hold
    // about 76 bursts or more.
    ASSERT_GT(bursts.size(), 60u);
    std::vector<int> sizes;
    for (const auto& b : bursts) {
        sizes.push_back(static_cast<int>(b.size()));
        for (size_t i = 1; i < b.size(); ++i) {
            // Each shot on the first step at or after its due time (steps of 0.02 s).
            const double due = b.front() + AIForce::kBurstSpacing * static_cast<double>(i);
            EXPECT_GE(b[i], due - 1e-6);
            EXPECT_LT(b[i], due + 0.02);
        }
    }
    EXPECT_EQ(*std::min_element(sizes.begin(), sizes.end()), 5);
    EXPECT_LE(*std::max_element(sizes.begin(), sizes.end()), 14);
    EXPECT_GE(*std::max_element(sizes.begin(), sizes.end()), 9);
    // Each further shot survives a fresh draw: 5 shots one time in ten, 12 or more about one in fifty.
    const auto five = std::count(sizes.begin(), sizes.end(), 5);
    const auto twelvePlus = std::count_if(sizes.begin(), sizes.end(), [](int n) { return n >= 12; });
    // One in ten against one in fifty is a ratio of five; asking only for two leaves room for
    // chance in a sample of this size.
    EXPECT_GT(five, 2 * twelvePlus);
}

TEST_F(AIForceTest, ABurstKeepsItsAimWhenTheTargetMovesAndFiresWithTripleTableDamage) {
    auto* gun = GroundUnit<Recording<AIGroundForce>>(1, {0, 0, 0}, AIProps(5, 40, 150));
    Instrument* enemy = Unit(FORCE_KIND::Air, 2, {0, 0, 100}, 1e9f);
    StepFixed(10);
    ASSERT_EQ(gun->shots.size(), 1u);
    const Vector3 aim = (enemy->transform()->position() - gun->PrimMissileTrans->position()).normalized();
    // The new place is still 100 away but 53 degrees off the nose, so a burst that followed its
    // target would miss the 0.6 degree limit by far. The aim above has to be taken before this
    // move.
    enemy->transform()->SetPosition({80, 0, 60});
    StepFixed(20);
    ASSERT_GE(TurretBullet::Live().size(), 3u);
    for (const TurretBullet* b : TurretBullet::Live()) {
        EXPECT_LT(Vector3::Angle(b->transform()->forward(), aim), 0.6f);
        // The props carry a gun damage of 10, and the burst triples it.
        EXPECT_FLOAT_EQ(b->Damage, 30.0f);
        EXPECT_TRUE(b->GoalBody == enemy);
        EXPECT_FALSE(b->PlayerFiredMe);
    }
}

TEST_F(AIForceTest, MissilesFlyOnlyWithAMissileRowAtEnemiesInTheirConeAndRange) {
    // (missile row, distance, degrees off the nose, launches)
    for (auto [row, distance, off, launches] : {std::tuple{kMissile, 90.0f, 0.0f, true}, {0, 90.0f, 0.0f, false},
                                                {kMissile, 101.0f, 0.0f, false}, {kMissile, 90.0f, 61.0f, false}}) {
        SCOPED_TRACE(testing::Message() << row << " " << distance << " " << off);
        InstrumentProps p = AIProps(5, 40, 150, 30, 60, 100, true);
        // The unit is allowed missiles in all four cases, so row 0 alone is what stops the second
        // one. The gun is switched off to leave the missile as the only weapon.
        p.HasTurret = false;
        p.MissileID = row;
        const float a = off * engine::Mathf::Deg2Rad;
        auto* unit = GroundUnit(1, {0, 0, 0}, p);
        Instrument* enemy = Unit(FORCE_KIND::Air, 2, {distance * std::sin(a), 0, distance * std::cos(a)});
        StepFixed(10);
        ASSERT_EQ(AbstractMissile::Live().size(), launches ? 1u : 0u);
        if (launches) {
            EXPECT_TRUE(AbstractMissile::Live().front()->GoalBody == enemy);
        }
        // The count above covers all live missiles, so one left over would spoil the next case.
        for (AbstractMissile* m : AbstractMissile::Live()) engine::Object::Destroy(m->gameObject());
        Battlefield::AIAirForces.clear();
        Battlefield::AIGroundForces.clear();
        engine::Object::Destroy(unit->gameObject());
        engine::Object::Destroy(enemy->gameObject());
        StepFixed(1);
    }
}

TEST_F(AIForceTest, EnemiesAreOtherTeamsLivingAircraftThenGroundUnitsThenThePlayerDeadOrAlive) {
    auto* me = GroundUnit(1, {0, 0, 0});
    Instrument* friendAir = Unit(FORCE_KIND::Air, 1, {0, 0, 10});
    Instrument* deadAir = Unit(FORCE_KIND::Air, 2, {0, 0, 20});
    deadAir->Kill(nullptr, nullptr, -1);
    Instrument* ground = Unit(FORCE_KIND::Ground, 3, {0, 0, 30});
    Instrument* air = Unit(FORCE_KIND::Air, 2, {0, 0, 40});
    Instrument* player = Unit(FORCE_KIND::Air, 2, {0, 0, 50}, 100, PILOT::Player);
    player->Kill(nullptr, nullptr, -1);
    me->RefreshEnemyList();
    std::vector<Instrument*> got;
    for (const auto& h : me->AllEnemies) got.push_back(h.Get());
    // The ground unit was created before the aircraft, yet comes after it: the order follows the
    // kind of unit and not the time of creation. The dead aircraft drops out while the dead player
    // stays.
    EXPECT_EQ(got, (std::vector<Instrument*>{air, ground, player}));
    (void)friendAir;
}

TEST_F(AIForceTest, OnlyLivingAIPilotsDecideAndOnlyInTheFight) {
    // (pilot mode, dead, game mode, fires)
    for (auto [mode, dead, game, fires] :
         {std::tuple{PILOT::AI, false, GameMODE::Strike, true}, {PILOT::Human, false, GameMODE::Strike, false},
          {PILOT::AI, true, GameMODE::Strike, false}, {PILOT::AI, false, GameMODE::StrikeBegining, false}}) {
        SCOPED_TRACE(static_cast<int>(mode));
        GameModeState::Current = game;
        auto* gun = GroundUnit<Recording<AIGroundForce>>(1, {0, 0, 0}, AIProps(5, 40, 150));
        // GroundUnit() builds every unit with an AI pilot, so the other modes have to be set
        // afterwards, before the first step.
        gun->MyPilot->PilotMode = mode;
        if (dead) gun->Kill(nullptr, nullptr, -1);
        Instrument* enemy = Unit(FORCE_KIND::Air, 2, {0, 0, 100});
        // Thirty steps hold three weapon steps, so a unit that stays silent has passed up more
        // than one chance.
        StepFixed(30);
        EXPECT_EQ(!gun->shots.empty(), fires);
        GameModeState::Current = GameMODE::Strike;
        Battlefield::AIAirForces.clear();
        Battlefield::AIGroundForces.clear();
        engine::Object::Destroy(gun->gameObject());
        engine::Object::Destroy(enemy->gameObject());
        StepFixed(1);
    }
}

TEST_F(AIForceTest, RealtimeCommandsFireOneShotAMissileOrWriteTheFlaresLine) {
    auto* unit = GroundUnit<Recording<AIGroundForce>>(1, {0, 0, 0});
    unit->MyPilot->PilotMode = PILOT::Human;
    Instrument* enemy = Unit(FORCE_KIND::Air, 2, {50, 0, 0});
    unit->Shoot(enemy, 1);
    ASSERT_EQ(TurretBullet::Live().size(), 1u);
    // The single shot takes the unit's own heading, not the direction to the target.
    EXPECT_LT(Vector3::Angle(TurretBullet::Live().front()->transform()->forward(), Vector3::forward), 0.6f);
    // The enemy stands 90 degrees off the nose, outside the missile cone of 60, and the props have
    // hasMissile false. A direct command launches all the same, so these limits bind only the
    // unit's own decisions.
    unit->Shoot(enemy, 2);
    ASSERT_EQ(AbstractMissile::Live().size(), 1u);
    EXPECT_TRUE(AbstractMissile::Live().front()->GoalBody == enemy);
    VeltraDebug::DebugMode = DebugMODE::DefaultDebug;
    unit->Shoot(enemy, 4);
    VeltraDebug::DebugMode = DebugMODE::NoDebug;
    unit->Shoot(enemy, 3);
    // Commands 4 and 3 add neither a bullet nor a missile, so both counts stay where commands 1
    // and 2 left them.
    EXPECT_EQ(TurretBullet::Live().size(), 1u);
    EXPECT_EQ(AbstractMissile::Live().size(), 1u);
    EXPECT_NE(std::find_if(logLines.begin(), logLines.end(),
                           [](const std::string& l) { return l.find("Flares") != std::string::npos; }),
              logLines.end());
}

TEST_F(AIForceTest, DamageByTheLocalPlayerIsReportedForTheScore) {
    std::vector<float> reported;
    AIForce::PlayerHitSth = [&](float d) { reported.push_back(d); };
    auto* unit = GroundUnit(1, {0, 0, 0});
    Instrument* player = Unit(FORCE_KIND::Air, 2, {0, 0, 50}, 100, PILOT::Player);
    Instrument* other = Unit(FORCE_KIND::Air, 2, {0, 0, 60});
    unit->ApplyDamage(player->MyPilot, player, 12, kGun);
    unit->ApplyDamage(other->MyPilot, other, 7, kGun);
    // The hook holds a reference to the local vector, so it must be taken out before the test
    // returns.
    AIForce::PlayerHitSth = nullptr;
    EXPECT_EQ(reported, std::vector<float>{12.0f});
}

} // namespace
