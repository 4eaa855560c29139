/*
 * Flies AI aircraft through fixed steps of 0.02 s and checks how they engage, patrol, evade, keep
 * their goals in bounds, follow remote positions, crash and fly in formation. The tests steer them
 * from outside: the fixture's hooks hand the AI the values of locked and online, and the AI's own
 * calls to break a lock are written down with their times. Player::MaxAltitude is a static, so
 * SetUp keeps the old value and TearDown puts it back for the tests that follow.
 */
#include "combat/AIAirForce.h"

#include "combat/Player.h"
#include "engine/math/Mathf.h"
#include "tests/combat/AIFixture.h"

#include <cmath>
#include <tuple>

namespace {

using namespace combat_testing;
using engine::Quaternion;
using engine::Vector3;

class AIAirForceTest : public AIFixture {
protected:
    void SetUp() override {
        AIFixture::SetUp();
        m_savedCeiling = Player::MaxAltitude;
        Player::MaxAltitude = 400;
    }
    void TearDown() override {
        Player::MaxAltitude = m_savedCeiling;
        AIFixture::TearDown();
    }
    static float NoseAngleTo(const Instrument& from, const Instrument& to) {
        return Vector3::Angle(from.transform()->forward(),
                              to.transform()->position() - from.transform()->position());
    }

private:
    float m_savedCeiling = 0;
};

TEST_F(AIAirForceTest, AFreshAircraftEngagesAtOnceTurnsOntoItsTargetAndFires) {
    auto* ai = Aircraft<Recording<AIAirForce>>(1, {0, 100, 0}, AIProps(5, 40, 150));
    // The enemy starts 31 degrees off the nose (120 to the side, 200 ahead) and 233 away, beyond
    // the gun's 150, so the aircraft has to turn and close in before it can fire.
    Instrument* enemy = Unit(FORCE_KIND::Air, 2, {120, 100, 200}, 1e9f);
    const float before = NoseAngleTo(*ai, *enemy);
    StepFixed(1);
    EXPECT_EQ(ai->MyPilot->AIMode, AI_MODE::Engauging);
    EXPECT_TRUE(ai->CandidatedEnemy == enemy);
    EXPECT_EQ(ai->GoalPos, enemy->transform()->position());
    StepFixed(60);
    EXPECT_LT(NoseAngleTo(*ai, *enemy), before - 15);
    // Once the nose is within 40 degrees and the enemy within 150, a weapon step fires.
    StepFixed(200);
    EXPECT_FALSE(ai->shots.empty());
    EXPECT_TRUE(ai->EnemyToTurret == enemy);
}

TEST_F(AIAirForceTest, PatrolAndEngageTakeTurnsForTheTablesDurations) {
    auto* ai = Aircraft(1, {0, 100, 0}); // patrol 10 s, engage 20 s
    Unit(FORCE_KIND::Air, 2, {0, 100, 900}, 1e9f);
    StepFixed(1);
    EXPECT_EQ(ai->MyPilot->AIMode, AI_MODE::Engauging);
    // At 50 steps a second, 20 s are 1000 steps; the extra one carries the clock past the end of
    // the engagement, so the check does not hang on the exact step of the switch.
    StepFixed(50 * 20 + 1);
    EXPECT_EQ(ai->MyPilot->AIMode, AI_MODE::Patroling);
    StepFixed(50 * 10 + 1);
    EXPECT_EQ(ai->MyPilot->AIMode, AI_MODE::Engauging);
}

TEST_F(AIAirForceTest, ALockByThePlayerBreaksTheEngagementOfflineButNotOnline) {
    for (bool isOnline : {false, true}) {
        SCOPED_TRACE(isOnline);
        online = isOnline;
        // The default props have canEvade false, so no roll breaks the lock and it holds for the
        // whole round.
        auto* ai = Aircraft(1, {0, 100, 0});
        Unit(FORCE_KIND::Air, 2, {0, 100, 300}, 1e9f);
        StepFixed(1);
        ASSERT_EQ(ai->MyPilot->AIMode, AI_MODE::Engauging);
        locked = ai;
        // The next switch: patrolling for the patrol time, or the turn to patrol anyway after the engagement.
        StepFixed(50 * 20 + 2);
        if (isOnline) {
            EXPECT_EQ(ai->MyPilot->AIMode, AI_MODE::Patroling);
            StepFixed(50 * 10 + 1);
            // Only this second check tells the two cases apart: patrol follows the engagement
            // either way, but online the lock is ignored and the aircraft engages again.
            EXPECT_EQ(ai->MyPilot->AIMode, AI_MODE::Engauging);
        } else {
            EXPECT_EQ(ai->MyPilot->AIMode, AI_MODE::Patroling);
            StepFixed(50 * 10 + 1);
            EXPECT_EQ(ai->MyPilot->AIMode, AI_MODE::Patroling) << "still locked: breaks off again";
        }
        // The next round must start unlocked and with an empty list, or its aircraft would share
        // the field with this one.
        locked.Reset();
        Battlefield::AIAirForces.clear();
        engine::Object::Destroy(ai->gameObject());
        StepFixed(1);
    }
}

TEST_F(AIAirForceTest, ALockedAircraftEvadesTheMissileAndBreaksTheLockOnlyMidRoll) {
    auto* ai = Aircraft(1, {0, 100, 0}, AIProps(5, 40, 150, 30, 60, 100, false, true, 1));
    Instrument* player = Unit(FORCE_KIND::Air, 2, {0, 100, -300}, 100, PILOT::Player);
    auto* go = engine::GameObject::Create("Missile");
    go->transform()->SetPosition({0, 100, -250});
    auto* m = go->AddComponent<AbstractMissile>();
    m->Gravity = 0;
    m->MisAlignAmount = 0;
    m->Lifetime = 20;
    m->FireMissile(player->MyPilot, player, 1, 40, 100, ai, nullptr, kMissile);
    // Held in the lock all through: the roll breaks it, the test's lock takes it again.
    std::vector<double> starts;
    // Four seconds give back 0.8 of energy, less than the 0.99 that the next test expects between
    // two rolls.
    for (int i = 0; i < 50 * 4; ++i) {
        locked = ai;
        const int before = ai->Evading;
        StepFixed(1);
        if (before == 0 && ai->Evading != 0) starts.push_back(engine::Time::time);
    }
    ASSERT_EQ(starts.size(), 1u) << "one roll: the energy refills at 0.2 per second";
    EXPECT_FALSE(m->GoalBody) << "the missile flies on unguided";
    ASSERT_FALSE(lockBreakTimes.empty());
    for (double t : lockBreakTimes) {
        // The lock is retaken before each step, so one roll can break it many times, and all of
        // those times must fall inside the window. For a roll of 2 s, the fractions 0.4 and 0.7
        // would be 0.8 s and 1.4 s after its start.
        const double f = (t - starts[0]) / ai->EvadeDuration;
        EXPECT_GT(f, 0.4);
        EXPECT_LT(f, 0.7);
    }
    EXPECT_EQ(ai->Evading, 0);
}

TEST_F(AIAirForceTest, EvasionsAreAtLeastTheEnergyRefillApart) {
    auto* ai = Aircraft(1, {0, 100, 0}, AIProps(5, 40, 150, 30, 60, 100, false, true, 0.5f));
    locked = ai;
    std::vector<double> starts;
    for (int i = 0; i < 50 * 30; ++i) {
        locked = ai;
        const int before = ai->Evading;
        StepFixed(1);
        if (before == 0 && ai->Evading != 0) starts.push_back(engine::Time::time);
    }
    ASSERT_GE(starts.size(), 3u);
    // Refilling 0.99 at 0.2 per second takes 4.95 s, and one step of 0.02 s is allowed for
    // rounding, which leaves 4.93 s. The evade interval of 0.5 s is far shorter, so the energy
    // sets the pace.
    for (size_t i = 1; i < starts.size(); ++i) EXPECT_GE(starts[i] - starts[i - 1], 0.99 / 0.2 - 0.02);
}

TEST_F(AIAirForceTest, AnUnlockedAircraftNeverEvades) {
    auto* ai = Aircraft(1, {0, 100, 0}, AIProps(5, 40, 150, 30, 60, 100, false, true, 0.5f));
    int rolls = 0;
    for (int i = 0; i < 50 * 10; ++i) {
        StepFixed(1);
        rolls += ai->Evading != 0;
    }
    EXPECT_EQ(rolls, 0);
}

TEST_F(AIAirForceTest, GoalsStayInsideTheAreaOverTheGroundAndUnderTheCeiling) {
    // Flat ground at 50 and a margin of 40 give a floor of 90. The fixture's TerrainSize of 1000
    // bounds x and z on both sides, so -1500 becomes -1000.
    Battlefield::TerrainY = [](float, float) { return 50.0f; };
    // (goal, clamped)
    for (auto [goal, want] : {std::tuple{Vector3(0, 60, 0), Vector3(0, 90, 0)}, {Vector3(0, 900, 0), Vector3(0, 400, 0)},
                              {Vector3(2000, 200, -1500), Vector3(1000, 200, -1000)},
                              {Vector3(10, 200, 20), Vector3(10, 200, 20)}}) {
        EXPECT_EQ(AIAirForce::ClampGoal(goal, {0, 100, 0}), want);
    }
    // A ceiling under the ground's margin gives way to the ground.
    Player::MaxAltitude = 70;
    EXPECT_EQ(AIAirForce::ClampGoal({0, 60, 0}, {0, 100, 0}).y, 90.0f);
}

TEST_F(AIAirForceTest, ARemotePlayersAircraftGlidesTowardsTheNewestPositionKeepingItsHeading) {
    auto* remote = Aircraft(2, {0, 100, 0}, AIProps(), PILOT::Human);
    const Quaternion heading = remote->transform()->rotation();
    remote->ReceiveRemotePosition(2.0, {100, 100, 0});
    remote->ReceiveRemotePosition(1.0, {-500, 100, 0}); // late: dropped
    EXPECT_EQ(remote->GoalPos, Vector3(100, 100, 0));
    StepFixed(1);
    // One step: 1 % of the way (dt x 0.5), plus the forward flight.
    EXPECT_NEAR(remote->transform()->position().x, 1.0f, 1e-3f);
    EXPECT_GT(remote->transform()->position().z, 0.0f);
    StepFixed(200);
    // The gap on x shrinks by 1 % a step, so after 201 steps about 13 % of it is left and x is
    // near 87.
    EXPECT_GT(remote->transform()->position().x, 80.0f);
    EXPECT_TRUE(remote->transform()->rotation() == heading);
}

TEST_F(AIAirForceTest, AShotDownAircraftTumblesIntoADiveSmokesAndIsRemovedTenSecondsLater) {
    auto* ai = Aircraft(1, {0, 300, 0});
    // The handle turns empty once the aircraft is removed, whereas the plain pointer would dangle.
    engine::Handle<AIAirForce> handle = ai;
    auto* smoke = engine::GameObject::Create("Smoke", ai->gameObject());
    ai->Smoke1 = smoke;
    smoke->SetActive(false);
    StepFixed(5);
    ai->ApplyDamage(nullptr, nullptr, 60, -1);
    EXPECT_TRUE(smoke->activeSelf()) << "below half the hit points";
    ai->ApplyDamage(nullptr, nullptr, 60, -1);
    ASSERT_TRUE(ai->IsDead);
    EXPECT_GE(std::fabs(ai->RollSpeedAfterDeath), 200.0f);
    StepFixed(50 * 6);
    ASSERT_TRUE(handle);
    // A forward y of -0.5 means a nose 30 degrees below the horizon.
    EXPECT_NEAR(ai->transform()->forward().y, -0.5f, 0.05f);
    StepFixed(50 * 5);
    EXPECT_FALSE(handle);
}

TEST_F(AIAirForceTest, AlliesTakeTheFirstFreeFormationSlotAndFreeItWhenShotDown) {
    auto* pgo = engine::GameObject::Create("Player");
    auto* player = pgo->AddComponent<Player>();
    player->ResetFromDataBase(SharedPlayerData(), {0, 100, -50});
    player->MyPilot->Team = 1;
    // The player and its slots must stand before the aircraft are made, because Aircraft() resets
    // each unit and an ally takes its slot during that reset.
    Battlefield::LocalPlayer = player;
    std::vector<SupportPosition*> slots;
    for (float x : {-20.0f, 20.0f}) {
        auto* s = engine::GameObject::Create("Slot", pgo)->AddComponent<SupportPosition>();
        s->transform()->SetLocalPosition({x, 0, 0});
        player->SupportPositions.emplace_back(s);
        slots.push_back(s);
    }
    auto* a = Aircraft(1, {0, 100, 0});
    auto* b = Aircraft(1, {0, 100, 0});
    auto* c = Aircraft(1, {0, 100, 0});
    auto* enemy = Aircraft(2, {0, 100, 0});
    EXPECT_TRUE(slots[0]->MyFighter == a);
    EXPECT_TRUE(slots[1]->MyFighter == b);
    EXPECT_FALSE(c->MySupportPos);
    EXPECT_FALSE(enemy->MySupportPos);
    // The intro puts them on their slots.
    GameModeState::Current = GameMODE::StrikeBegining;
    StepFixed(1);
    EXPECT_EQ(b->transform()->position(), slots[1]->transform()->position());
    GameModeState::Current = GameMODE::Strike;
    a->Kill(nullptr, nullptr, -1);
    EXPECT_FALSE(slots[0]->MyFighter);
    // No step runs after the kill, so c has to ask for itself; the search begins at the front and
    // finds slot 0.
    c->FindSupportPosition();
    EXPECT_TRUE(slots[0]->MyFighter == c);
}

} // namespace
