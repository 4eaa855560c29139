/*
 * Tests the flight of a bare player: spawning, speed, pitch limits, turning, the evasive roll and
 * the damage effects. The usual path is to spawn, write the static InputControls or a field of the
 * player, advance fixed steps of 0.02 s and read the transform or the speed. LimitPitch and
 * ThrottleFactor are also called directly, where exact numbers matter. Game mode, controls and the
 * energy callbacks are static state shared with other suites, so they are set up and cleared
 * around each test.
 */
#include "combat/Player.h"
#include "combat/AbstractMissile.h"
#include "combat/InputControls.h"

#include "core/GameMode.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/math/Mathf.h"
#include "tests/common/SceneFixture.h"

#include <cmath>

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

namespace {

// Player -> Fighters -> one fighter model -> its body, as the builder lays them out,
// without the generated meshes.
class PlayerTest : public testing_support::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // Strike is a mode in which the fighter moves. In the Hangar or StrikeEnding modes it
        // would only turn.
        GameModeState::Current = GameMODE::Strike;
        InputControls::ClearAll();
        Player::MaxAltitude = 100;
        GameObject* root = GameObject::Create("Player");
        player = root->AddComponent<Player>();
        GameObject* fightersObj = GameObject::Create("Fighters", root);
        fighters = fightersObj->AddComponent<PlayerFighters>();
        GameObject* model = GameObject::Create("Fighter 0", fightersObj);
        fighter = model->AddComponent<PlayerFighter>();
        fighter->FighterModel = GameObject::Create("FighterModel", model)->transform();
        // Per second: a step of 0.02 s may add at most 0.2 to the speed and, with the brake value
        // below, take off at most 0.3.
        fighter->Acceleration = 10;
        fighter->BrakeAcc = 15;
        fighter->RollChangeSpeed = 0.02f;
        fighter->PitchChangeSpeed = 1;
        fighters->Fighters.emplace_back(fighter);
        // The index matches the record used by Spawn, and the list must be filled before the spawn
        // below.
        fighters->Index = 0;
        player->Fighters = fighters;
        Spawn(Vector3(0, 50, 500));
    }
    // The energy callbacks capture locals of a test, so they must not outlive it.
    void TearDown() override {
        PlayerFighters::GetEnergy = nullptr;
        PlayerFighters::SetEnergy = nullptr;
        GameModeState::Current = GameMODE::Hangar;
        InputControls::ClearAll();
        SceneFixture::TearDown();
    }
    void Spawn(const Vector3& at) {
        SharedPlayerData record;
        record.fighter = 0;
        player->ResetFromDataBase(record, at);
    }
    /// Points the flight path so its vertical component is `fy`, heading north.
    void Climb(float fy) {
        // The vector has unit length: fy = 0.8 leaves 0.6 for north. fy must stay within -1 to 1,
        // or the root is not a number.
        player->transform()->SetRotation(Quaternion::LookRotation(Vector3(0, fy, std::sqrt(1 - fy * fy))));
    }
    float Heading() const { return player->transform()->eulerAngles().y; }

    Player* player = nullptr;
    PlayerFighters* fighters = nullptr;
    PlayerFighter* fighter = nullptr;
};

TEST_F(PlayerTest, TheSpawnLooksLevelAtTheOriginAndRightAboveItKeepsTheZeroRotation) {
    struct Case {
        Vector3 at;
        Vector3 forward;
    } cases[] = {{{0, 50, 500}, {0, 0, -1}}, {{300, 80, 0}, {-1, 0, 0}}, {{0, 60, 0}, {0, 0, 1}}};
    for (const Case& c : cases) {
        // A skewed start proves that the spawn replaces the old rotation, pitch and bank included.
        player->transform()->SetRotation(Quaternion::Euler(20, 70, 10));
        Spawn(c.at);
        SCOPED_TRACE(c.at.x);
        EXPECT_NEAR((player->transform()->forward() - c.forward).magnitude(), 0.0f, 1e-4f);
        EXPECT_EQ(player->transform()->position(), c.at);
    }
    // The last case is right above the origin, where no horizontal direction exists to look along.
    EXPECT_EQ(player->transform()->rotation(), Quaternion::identity);
    EXPECT_FLOAT_EQ(fighter->NormalSpeed, 30.0f); // the record's fighter with no tables: 300 x 0.1
}

// With NormalSpeed 30 the throttle targets are 30 at rest, 60 at full and 6 at full brake. The
// cases reach them from below and from above.
TEST_F(PlayerTest, SpeedSettlesOnTheThrottleTargetWithCappedAccelerationAndBraking) {
    struct Case {
        float throttle;
        float startSpeed;
        float settle; // in NormalSpeeds
    } cases[] = {{0, 0, 1.0f}, {1, 30, 2.0f}, {-1, 30, 0.2f}, {-1, 60, 0.2f}, {1, 0, 2.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.throttle);
        Spawn(Vector3(0, 50, 500));
        player->Speed = c.startSpeed;
        InputControls::UserAccBrake = c.throttle;
        float maxRise = 0, maxFall = 0;
        // Twenty seconds outlast the slowest case. From 0 to 60 the cap of 10 per second binds for
        // 5 s, and the rest of the gap then closes gradually.
        for (int i = 0; i < 1000; ++i) {
            const float before = player->Speed;
            StepFixed(1);
            maxRise = std::max(maxRise, player->Speed - before);
            maxFall = std::max(maxFall, before - player->Speed);
        }
        EXPECT_NEAR(player->Speed, c.settle * fighter->NormalSpeed, 0.01f);
        // The small margin covers float rounding only.
        EXPECT_LE(maxRise, fighter->Acceleration * 0.02f + 1e-4f);
        EXPECT_LE(maxFall, fighter->BrakeAcc * 0.02f + 1e-4f);
    }
}

// The gap to the target of 30 is 1, below the cap of 10, so the acceleration is 1 and one step
// adds 0.02.
TEST_F(PlayerTest, NearTheTargetTheSpeedClosesAtTheRemainingDifferencePerSecond) {
    player->Speed = 29;
    StepFixed(1);
    EXPECT_NEAR(player->Acceleration, 1.0f, 1e-4f);
    EXPECT_NEAR(player->Speed, 29.02f, 1e-4f);
}

TEST_F(PlayerTest, OutsideTheFightTheFighterTurnsButNeitherMovesNorSpeedsUp) {
    for (GameMODE mode : {GameMODE::Hangar, GameMODE::StrikeEnding}) {
        GameModeState::Current = mode;
        Spawn(Vector3(0, 50, 500));
        InputControls::RollAmount = 1;
        StepFixed(20);
        EXPECT_EQ(player->transform()->position(), Vector3(0, 50, 500));
        EXPECT_FLOAT_EQ(player->Speed, 0.0f);
        // The spawn at z = 500 faces the origin, which is heading 180. DeltaAngle keeps the
        // comparison valid across the wrap at 360.
        EXPECT_GT(std::fabs(engine::Mathf::DeltaAngle(180.0f, Heading())), 1.0f);
    }
}

// The limit lies at a forward.y of 0.8, about 53 degrees. Below it a full nose-up command works,
// at it the command is cancelled, and above it the nose comes down despite the command.
TEST_F(PlayerTest, ClimbingStopsAtTheSteepestSlopeAndBeyondItTheNoseIsPushedBack) {
    struct Case {
        float fy;
        float change; // sign of the change of forward.y under a full nose-up command
    } cases[] = {{0.5f, +1}, {0.8f, 0}, {0.9f, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fy);
        Spawn(Vector3(0, 50, 500));
        Climb(c.fy);
        // Negative pitch is nose up.
        InputControls::PitchAmount = -1;
        StepFixed(1);
        const float d = player->transform()->forward().y - c.fy;
        if (c.change == 0)
            EXPECT_NEAR(d, 0.0f, 1e-5f);
        else
            EXPECT_GT(d * c.change, 1e-4f);
    }
    // And mirrored for a dive.
    EXPECT_FLOAT_EQ(player->LimitPitch(1.0f, -0.8f, 50, 0.02f), 0.0f);
    // Height 50 is below the ceiling, so only the slope limit acts. The negative result raises the
    // nose although the command pushes it down.
    EXPECT_LT(player->LimitPitch(1.0f, -0.9f, 50, 0.02f), 0.0f);
}

// The push is fy * 10 * excess height * time step, with the excess capped at 50. At 120 the excess
// is 20, which gives 0.5 * 10 * 20 * 0.02 = 2, while 150 and 160 both give 5. The ceiling is the
// MaxAltitude of 100 from SetUp.
TEST_F(PlayerTest, TheCeilingPushIsCappedFiftyUnitsAboveTheMaximumAltitude) {
    struct Case {
        float fy, height, push;
    } cases[] = {
        {0.0f, 180, 0}, // level flight: no push at any height
        {0.5f, 90, 0},  // below the ceiling
        {0.5f, 120, 0.5f * 10 * 20 * 0.02f},
        {0.5f, 150, 0.5f * 10 * 50 * 0.02f},
        {0.5f, 160, 0.5f * 10 * 50 * 0.02f}, // 60 above: as 50 above
        {-0.5f, 160, 0},                     // diving: no push
    };
    for (const Case& c : cases)
        EXPECT_NEAR(player->LimitPitch(0.0f, c.fy, c.height, 0.02f), c.push, 1e-5f) << c.height;
}

TEST_F(PlayerTest, TheTurnRateFollowsTheBankAndFullAssistLeavesThirtyPercent) {
    // Returns the signed heading change of one step. Bank and assist are set after the spawn, so
    // that its reset cannot undo them.
    auto turn = [&](float bank, float assist) {
        Spawn(Vector3(0, 50, 500));
        fighters->transform()->SetLocalEulerAngles(Vector3(0, 0, bank));
        player->DFCPercent = assist;
        const float before = Heading();
        StepFixed(1);
        return engine::Mathf::DeltaAngle(before, Heading());
    };
    EXPECT_NEAR(turn(0, 0), 0.0f, 1e-4f);
    const float at40 = turn(40, 0), at20 = turn(20, 0);
    // This is -0.8 degrees for the step. Half the bank gives -0.4, the opposite bank +0.4, and
    // full assist leaves -0.24.
    EXPECT_NEAR(at40, -50 * 0.02f * 40 * fighter->RollChangeSpeed, 1e-3f); // a bank to the left turns left
    EXPECT_NEAR(at20, at40 / 2, 1e-3f);
    EXPECT_NEAR(turn(-20, 0), -at20, 1e-3f);
    EXPECT_NEAR(turn(40, 1), 0.3f * at40, 1e-3f);
}

// With full 2 and brake 0.2 the curve is 1 + 0.9u + 0.1u * u. It gives 0.2 at -1 and 2 at +1, and
// half throttle gives 1.475.
TEST_F(PlayerTest, TheThrottleParabolaPassesThroughBrakeCruiseAndFull) {
    struct Case {
        float u, factor;
    } cases[] = {{-1, 0.2f}, {0, 1}, {1, 2}, {0.5f, 1 + 0.5f * 0.9f + 0.25f * 0.1f}};
    for (const Case& c : cases)
        EXPECT_NEAR(Player::ThrottleFactor(c.u, 2, 0.2f), c.factor, 1e-6f) << c.u;
}

TEST_F(PlayerTest, TheEvasiveRollIsRefusedUntilTheEnergyIsRefilled) {
    float energy = 1;
    // The callbacks put the energy in a local variable, which lets the test drain and refill it at
    // will.
    PlayerFighters::GetEnergy = [&] { return energy; };
    PlayerFighters::SetEnergy = [&](float e) { energy = e; };
    // Far away, so neither reaches anything during the test.
    auto launch = [&](Instrument* goal) {
        auto* go = GameObject::Create("Missile");
        go->transform()->SetPosition(Vector3(0, 500, 3000));
        auto* m = go->AddComponent<AbstractMissile>();
        m->Gravity = 0;
        m->FireMissile(MakePilot("Enemy", "e1", 2, PILOT::AI), nullptr, 1, 40, 100, goal, nullptr, 10);
        return engine::Handle<AbstractMissile>(m);
    };
    auto* other = GameObject::Create("Dummy")->AddComponent<Instrument>();
    engine::Handle<AbstractMissile> homing = launch(player), elsewhere = launch(other);

    // An accepted roll spends the whole energy.
    ASSERT_TRUE(fighters->ManouverRoll(1));
    EXPECT_FLOAT_EQ(energy, 0.0f);
    StepFixed(1);
    EXPECT_EQ(fighters->Evading, 1);
    ASSERT_TRUE(homing && elsewhere);
    EXPECT_FALSE(homing->GoalBody);   // flies on unguided
    EXPECT_TRUE(elsewhere->GoalBody); // not homing on the player: keeps its target
    // Nearly full is still refused.
    energy = 0.98f;
    EXPECT_FALSE(fighters->ManouverRoll(-1));
    // The roll's duration in steps, with two more to absorb rounding.
    StepFixed(static_cast<int>(fighters->EvadeTime / 0.02f) + 2);
    EXPECT_EQ(fighters->Evading, 0);
    // The roll turns only the model, which must end upright again.
    EXPECT_NEAR(fighter->FighterModel->localEulerAngles().z, 0.0f, 1e-3f);
    energy = 1;
    EXPECT_TRUE(fighters->ManouverRoll(-1));
    StepFixed(1);
    EXPECT_EQ(fighters->Evading, -1);
}

TEST_F(PlayerTest, SmokeAtHalfHealthAndFireAtAQuarterAlsoOnTheFatalBlow) {
    GameObject* smoke = GameObject::Create("Smoke", fighter->gameObject());
    GameObject* fire = GameObject::Create("Fire", fighter->gameObject());
    fighter->Smoke = smoke;
    fighter->Fire = fire;
    // Spawning again after the effects are attached switches both off, which gives the test its
    // starting state.
    Spawn(Vector3(0, 50, 500));
    EXPECT_FALSE(smoke->activeSelf());
    const float max = player->MyAIProps.MaxHitpoint;
    // 55 % is left here, above the smoke limit. The next hit leaves 45 %, enough for smoke but not
    // for fire.
    player->ApplyDamage(nullptr, nullptr, 0.45f * max, 0);
    EXPECT_FALSE(smoke->activeSelf());
    player->ApplyDamage(nullptr, nullptr, 0.1f * max, 0);
    EXPECT_TRUE(smoke->activeSelf());
    EXPECT_FALSE(fire->activeSelf());
    // Goes from 45 % to dead in one blow, so the fire must be lit before the player's object is
    // switched off.
    player->ApplyDamage(nullptr, nullptr, max, 0);
    // activeSelf reads the fire's own flag, which still counts when its parents are inactive.
    EXPECT_TRUE(fire->activeSelf());
    EXPECT_TRUE(player->IsDead);
    EXPECT_FALSE(player->gameObject()->activeSelf());
    // A spawn also revives a dead player and clears both effects.
    Spawn(Vector3(0, 50, 500));
    EXPECT_TRUE(player->gameObject()->activeSelf());
    EXPECT_FALSE(smoke->activeSelf());
    EXPECT_FALSE(fire->activeSelf());
}

} // namespace
