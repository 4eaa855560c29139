/*
 * Checks how the loop turns frame time into fixed steps. Scaled frame time collects in an
 * accumulator, and each whole fixedDeltaTime in it pays for one step; Counter sees the steps and
 * frames as a component does. The time settings are static, so the table test resets the engine
 * before each case.
 */
#include "engine/GameObject.h"
#include "engine/Loop.h"
#include "engine/Time.h"
#include "tests/common/SceneFixture.h"

using namespace engine;
using testing_support::SceneFixture;

namespace {
struct Counter : Component {
    int fixed = 0, frames = 0;
    void FixedUpdate() override { ++fixed; }
    void Update() override { ++frames; }
};
using LoopTest = SceneFixture;
} // namespace

TEST_F(LoopTest, AccumulatorGivesWholeFixedSteps) {
    struct Case {
        float timeScale;
        float fixedDelta;
        double seconds;
        long long steps;
    };
    // The expected steps are seconds * scale / step: 2 * 0.2 / 0.004 = 100, but only 20 with a
    // step of 0.02.
    const Case cases[] = {
        {1.0f, 0.02f, 5.0, 250},
        {0.2f, 0.004f, 2.0, 100}, // slow motion with the step shortened to match
        {0.2f, 0.02f, 2.0, 20},
        {3.0f, 0.02f, 1.0, 150},
        {0.0f, 0.02f, 3.0, 0},
    };
    for (const Case& c : cases) {
        testing_support::ResetEngine();
        Time::timeScale = c.timeScale;
        Time::fixedDeltaTime = c.fixedDelta;
        auto* counter = GameObject::Create("c")->AddComponent<Counter>();
        StepSeconds(c.seconds);
        EXPECT_EQ(Time::fixedStepCount, c.steps) << "scale " << c.timeScale << " step " << c.fixedDelta;
        EXPECT_EQ(counter->fixed, c.steps);
    }
}

TEST_F(LoopTest, AtMostEightStepsPerFrameAndClampedFrameTime) {
    auto* counter = GameObject::Create("c")->AddComponent<Counter>();
    StepFrames(1, 1.0); // a one-second hitch is clamped to 0.25 s: 12 steps due, 8 run
    EXPECT_EQ(Loop::fixedStepsLastFrame(), 8);
    EXPECT_FLOAT_EQ(Time::deltaTime, 0.25f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime, 1.0f);
    // An empty frame adds no time, so the 12 - 8 = 4 steps still owed would run here if they had
    // been kept.
    StepFrames(1, 0.0);
    EXPECT_LE(Loop::fixedStepsLastFrame(), 1); // the backlog was dropped
    EXPECT_EQ(counter->frames, 2);
}

TEST_F(LoopTest, PauseZeroesTheAccumulatorAndUnscaledTimeGoesOn) {
    StepFrames(1, 0.015); // 0.015 s banked, no step yet
    EXPECT_EQ(Time::fixedStepCount, 0);
    Time::timeScale = 0.0f;
    StepFrames(10, 0.1);
    EXPECT_EQ(Time::fixedStepCount, 0);
    EXPECT_NEAR(Time::unscaledTime, 1.015, 1e-9);
    Time::timeScale = 1.0f;
    // Had the pause kept the bank, 0.015 + 0.01 = 0.025 s would be enough for a step.
    StepFrames(1, 0.01); // the banked 0.015 s is gone: 0.01 < 0.02
    EXPECT_EQ(Time::fixedStepCount, 0);
}
