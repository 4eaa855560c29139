// The last-kill camera: game time bends with its curve while physics keeps its
// real-time rate, the effect lasts its real-time duration however slow the game
// runs, time is whole again afterwards, and the camera stands and turns where
// its placement says.
#include "combat/LastKillManager.h"

#include "tests/combat/CombatFixture.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace {

using engine::Vector3;
using Effect = LastKillManager::Effect;

// The clock as one physics step saw it. The real time is kept as well, because the curve runs on
// real time and not on the slowed game time.
struct StepSample {
    double unscaled;
    float timeScale;
    float fixedDeltaTime;
};

// Made after the manager, so in each step it sees what the manager set in that step.
class StepProbe : public engine::Component {
public:
    // Belongs to the test and must be set before the first fixed step, since FixedUpdate uses it
    // without a check.
    std::vector<StepSample>* samples = nullptr;
    void FixedUpdate() override {
        samples->push_back({engine::Time::unscaledTime, engine::Time::timeScale, engine::Time::fixedDeltaTime});
    }
};

float AngleBetween(const Vector3& a, const Vector3& b) {
    // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN,
    // hence the clamp on the next line.
    const float c = Vector3::Dot(a.normalized(), b.normalized());
    return std::acos(std::clamp(c, -1.0f, 1.0f)) * 57.29578f;
}

class LastKillManagerTest : public combat_testing::CombatFixture {
protected:
    void SetUp() override {
        CombatFixture::SetUp();
        // Player and victim are on different teams, and the victim is about 300 units ahead,
        // offset to the side and upwards, so that wrong axes in a placement show up.
        player = Unit(FORCE_KIND::Air, 0, Vector3(0, 100, 0), 100, PILOT::Player);
        victim = Unit(FORCE_KIND::Air, 1, Vector3(40, 120, 300));
        victim->Speed = 100;
        auto* fighterCamObj = engine::GameObject::Create("FighterCamera");
        fighterCamObj->transform()->SetPosition(Vector3(0, 103, -12));
        fighterCamera = fighterCamObj->AddComponent<engine::Camera>();
        fighterCamera->fieldOfView = 60;
        manager = engine::GameObject::Create("LastKillManager")->AddComponent<LastKillManager>();
        // Three real seconds; the waiting times in the tests below are chosen around this length.
        manager->AnimationDuration = 3;
        StepFrames(1);
    }

    /// Starts effects until one uses `placement`.
    void StartWith(Effect placement) {
        for (int i = 0; i < 200; ++i) {
            LastKillManager::StartEffect(victim, fighterCamera);
            if (manager->Placement() == placement) return;
        }
        FAIL() << "placement " << static_cast<int>(placement) << " never came up";
    }

    Vector3 CameraPos() const { return manager->LastKillCamera->transform()->position(); }
    Vector3 CameraForward() const { return manager->LastKillCamera->transform()->forward(); }

    Instrument* player = nullptr;
    Instrument* victim = nullptr;
    engine::Camera* fighterCamera = nullptr;
    LastKillManager* manager = nullptr;
};

TEST_F(LastKillManagerTest, TimeScaleFollowsTheCurveWithThePhysicsStepScaledAndIsWholeAfter) {
    // The keys are fractions of the duration: with 3 s, time slows until 0.9 s, stays at a quarter
    // speed until 2.1 s and is back to normal at 3 s.
    manager->TimeScaleAnimation = engine::AnimationCurve({{0.0f, 1.0f}, {0.3f, 0.25f}, {0.7f, 0.25f}, {1.0f, 1.0f}});
    std::vector<StepSample> samples;
    engine::GameObject::Create("Probe")->AddComponent<StepProbe>()->samples = &samples;
    StepFrames(1);
    // Drops the steps taken before the effect, which do not follow the curve.
    samples.clear();

    const double start = engine::Time::unscaledTime;
    LastKillManager::StartEffect(victim, fighterCamera);
    ASSERT_TRUE(manager->IsRunning());
    EXPECT_TRUE(manager->LastKillCamera->gameObject()->activeSelf());
    StepSeconds(2.9);
    // At 50 steps a real second, 2.9 s give about 145 samples. Were the physics step not scaled
    // along with time, there would be far fewer.
    ASSERT_GT(samples.size(), 100u);
    float lowest = 1;
    for (const StepSample& s : samples) {
        // The share of the duration that has passed, worked out from the time left: 1.5 s after
        // the start it is 1 - 1.5 / 3 = 0.5, where the scale is 0.25 and the physics step 0.005 s.
        const float t = static_cast<float>(1.0 - (start + 3.0 - s.unscaled) / 3.0);
        ASSERT_NEAR(s.timeScale, manager->TimeScaleAnimation.Evaluate(t), 1e-4f) << "t " << t;
        ASSERT_NEAR(s.fixedDeltaTime, 0.02f * s.timeScale, 1e-6f) << "t " << t;
        lowest = std::min(lowest, s.timeScale);
    }
    // Guards against a run in which the samples match the curve but miss its slow part.
    EXPECT_NEAR(lowest, 0.25f, 1e-3f);

    StepSeconds(0.3);
    EXPECT_FALSE(manager->IsRunning());
    EXPECT_FALSE(manager->LastKillCamera->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime, 0.02f);
}

// At a scale of 0.2 one real second holds 0.2 s of game time, and steps of 0.02 * 0.2 = 0.004 s
// divide that into 50.
TEST_F(LastKillManagerTest, SlowMotionKeepsFiftyStepsARealSecondAndLastsItsRealDuration) {
    manager->TimeScaleAnimation = engine::AnimationCurve::Constant(0, 1, 0.2f);
    LastKillManager::StartEffect(victim, fighterCamera);
    StepSeconds(1.0);
    EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime, 0.004f);
    const long long before = engine::Time::fixedStepCount;
    const double gameBefore = engine::Time::time;
    StepSeconds(1.0);
    EXPECT_NEAR(static_cast<double>(engine::Time::fixedStepCount - before), 50.0, 1.0);
    EXPECT_NEAR(engine::Time::time - gameBefore, 0.2, 0.01);
    // 2.9 real seconds have now passed and the effect still runs; 0.2 s later it must be over.
    // Measured in game time, it would last 15 real seconds.
    StepSeconds(0.9);
    EXPECT_TRUE(manager->IsRunning());
    StepSeconds(0.2);
    EXPECT_FALSE(manager->IsRunning());
}

TEST_F(LastKillManagerTest, LeavingTheMissionInSlowMotionRestoresTimeAndStep) {
    manager->TimeScaleAnimation = engine::AnimationCurve::Constant(0, 1, 0.2f);
    LastKillManager::StartEffect(victim, fighterCamera);
    StepSeconds(1.0);
    ASSERT_FLOAT_EQ(engine::Time::timeScale, 0.2f);
    // Switched off a third of the way through, the manager gets no further steps in which to end
    // the effect, so disabling it must itself restore the global time values.
    manager->gameObject()->SetActive(false);
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime, 0.02f);
}

TEST_F(LastKillManagerTest, EnemyPlayerStandsBeyondTheVictimAsSeenFromBehindThePlayerAndFollows) {
    StartWith(Effect::EnemyPlayer);
    // Works out the place anew on each call, so the same check holds after the victim has moved.
    // With the player facing +z, the view starts at (0, 100, -50), and the camera stands 30 units
    // past the victim, near (43.4, 121.7, 329.8).
    auto expected = [&] {
        const Vector3 p = victim->transform()->position();
        const Vector3 q = player->transform()->position() - player->transform()->forward() * 50.0f;
        return p + (p - q).normalized() * 30.0f;
    };
    EXPECT_LT(Vector3::Distance(CameraPos(), expected()), 1e-3f);
    victim->transform()->SetPosition(Vector3(-60, 90, 200));
    StepFixed(1);
    EXPECT_LT(Vector3::Distance(CameraPos(), expected()), 1e-3f);
}

TEST_F(LastKillManagerTest, BackOfPlaneRidesWithTheFighterCamera) {
    StartWith(Effect::BackOfPlane);
    EXPECT_LT(Vector3::Distance(CameraPos(), fighterCamera->transform()->position()), 1e-4f);
    // Moved after the start, so a camera that had merely copied the position once would be left
    // behind.
    fighterCamera->transform()->SetPosition(Vector3(5, 110, 20));
    StepFixed(1);
    EXPECT_LT(Vector3::Distance(CameraPos(), Vector3(5, 110, 20)), 1e-4f);
}

TEST_F(LastKillManagerTest, FrontPosStandsAheadOfTheVictimAlongItsFlightAndStays) {
    // Facing the victim along +z makes d.z the distance along its flight, d.x the sideways offset
    // and d.y the height.
    victim->transform()->SetForward(Vector3::forward);
    const Vector3 p = victim->transform()->position();
    // The spot is random, so the limits are tried on 20 draws: 100 to 500 units ahead with a
    // scatter of up to 20, which never goes below the victim's height.
    for (int i = 0; i < 20; ++i) {
        StartWith(Effect::FrontPos);
        const Vector3 d = CameraPos() - p;
        EXPECT_GE(d.z, 100.0f - 20.0f - 1e-3f);
        EXPECT_LE(d.z, 500.0f + 20.0f + 1e-3f);
        EXPECT_GE(d.y, -1e-3f);
        EXPECT_LE(d.y, 20.0f + 1e-3f);
        EXPECT_LE(std::abs(d.x), 20.0f + 1e-3f);
    }
    const Vector3 placed = CameraPos();
    // Unlike the other two placements, this one must not follow when the victim flies on.
    victim->transform()->SetPosition(p + Vector3(0, 0, 30));
    StepFixed(3);
    EXPECT_LT(Vector3::Distance(CameraPos(), placed), 1e-4f);
}

TEST_F(LastKillManagerTest, ZoomFollowsTheFighterCameraAndTheSwingTurnsOffTheVictim) {
    // With a single constant curve in each list, the random choice of curves and the moment of
    // reading cannot change the result.
    manager->CameraFOVAnimations = {engine::AnimationCurve::Constant(0, 1, 0.5f)};
    manager->CameraXAngleAnimations = {engine::AnimationCurve::Constant(0, 1, 1.0f)};
    manager->CameraYAngleAnimations = {engine::AnimationCurve::Constant(0, 1, 0.0f)};
    manager->MaxAngle = 4;
    // Differs from the 60 given in SetUp, so the expected 35 = 70 * 0.5 has to come from the
    // camera's present setting.
    fighterCamera->fieldOfView = 70;
    StartWith(Effect::BackOfPlane);
    StepFixed(2);
    EXPECT_FLOAT_EQ(manager->LastKillCamera->fieldOfView, 35.0f);
    // The horizontal curve of 1 times MaxAngle gives 4 degrees, and the vertical curve of 0 adds
    // nothing.
    EXPECT_NEAR(AngleBetween(CameraForward(), victim->transform()->position() - CameraPos()), 4.0f, 0.05f);
}

TEST_F(LastKillManagerTest, TheVerticalSwingMayUseAnyOfItsCurves) {
    manager->CameraXAngleAnimations = {engine::AnimationCurve::Constant(0, 1, 0.0f)};
    manager->CameraYAngleAnimations = {engine::AnimationCurve::Constant(0, 1, 0.0f),
                                       engine::AnimationCurve::Constant(0, 1, 0.5f),
                                       engine::AnimationCurve::Constant(0, 1, 1.0f)};
    std::set<int> xs, ys;
    // The curves are drawn at random, so 100 starts are gathered in sets. A choice that left out
    // the last curve, or used the horizontal list's length for the vertical one, would leave a gap
    // in ys.
    for (int i = 0; i < 100; ++i) {
        LastKillManager::StartEffect(victim, fighterCamera);
        xs.insert(manager->XCurve());
        ys.insert(manager->YCurve());
    }
    EXPECT_EQ(xs, std::set<int>({0}));
    EXPECT_EQ(ys, std::set<int>({0, 1, 2}));
}

} // namespace
