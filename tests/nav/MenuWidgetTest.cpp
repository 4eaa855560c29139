/*
 * Runs a single probe screen without the manager to pin down the rules of its show and hide queue:
 * which requests are dropped, when data is applied, and how long a fade takes. Show and Hide add
 * requests, and the frames that follow work them off from the head. A new screen starts out shown,
 * so tests of showing hide it first.
 */
#include "tests/nav/NavTestSupport.h"

#include "engine/Time.h"

using navtest::ProbeScreen;

class GuiMenuWidget : public testing_support::SceneFixture {
protected:
    ProbeScreen* screen = nullptr;

    void SetUp() override {
        SceneFixture::SetUp();
        engine::World::Batch batch;
        screen = engine::GameObject::Create("Screen")->AddComponent<ProbeScreen>();
    }

    /// Runs frames until the queue is empty; the seconds that took.
    double RunQueue() {
        const double start = engine::Time::unscaledTime;
        // The limit of 600 frames turns a queue that never empties into a failed check instead of
        // an endless loop.
        for (int i = 0; i < 600 && !screen->ShowQueue.empty(); ++i) StepFrames(1);
        // Unscaled time is used because one test stops the scaled clock.
        return engine::Time::unscaledTime - start;
    }

    void HideNow() {
        screen->Hide();
        RunQueue();
        // One more frame after the queue has emptied, so the next request meets a screen fully at
        // rest.
        StepFrames(1);
    }
};

TEST_F(GuiMenuWidget, StartsShownAndAShowOfAShownScreenIsDropped) {
    EXPECT_EQ(screen->ShowPercent, 1.0f);
    EXPECT_TRUE(screen->LastStateIsShow);
    screen->Show(0, "x");
    StepFrames(1);
    EXPECT_TRUE(screen->ShowQueue.empty());
    EXPECT_EQ(screen->setDataCount, 0); // the data of the current showing was applied already
    EXPECT_EQ(screen->settledCount, 0);
}

TEST_F(GuiMenuWidget, HideFadesOutInAThirdOfASecondThenSwitchesOff) {
    screen->Hide();
    StepFrames(1);
    EXPECT_FALSE(screen->PrevStat);
    const double took = RunQueue();
    EXPECT_NEAR(took, 1.0 / 3.0, 0.05);
    EXPECT_EQ(screen->ShowPercent, 0.0f);
    EXPECT_FALSE(screen->LastStateIsShow);
    EXPECT_FALSE(screen->Active());
}

TEST_F(GuiMenuWidget, ShowAppliesDataAtOnceAnimatesAfterItsDelayAndSettlesOnce) {
    HideNow();
    screen->Show(0.5f, "1#2#three");
    EXPECT_TRUE(screen->Active());
    StepFrames(1);
    // Data goes in as soon as the request leads, before its start time.
    EXPECT_EQ(screen->setDataCount, 1);
    EXPECT_EQ(screen->widgetData, (std::vector<std::string>{"1", "2", "three"}));
    EXPECT_TRUE(screen->DataWasSet);
    EXPECT_EQ(screen->ShowPercent, 0.0f);
    StepSeconds(0.5);
    EXPECT_TRUE(screen->IsShowing);
    const double took = RunQueue();
    EXPECT_NEAR(took, 1.0 / 3.0, 0.05);
    EXPECT_EQ(screen->ShowPercent, 1.0f);
    EXPECT_FALSE(screen->IsShowing);
    EXPECT_EQ(screen->settledCount, 1);
    EXPECT_EQ(screen->setDataCount, 1);
}

TEST_F(GuiMenuWidget, AnimationRunsOnUnscaledTime) {
    HideNow();
    // The fade must still finish with game time stopped, as menus do open over a paused mission.
    engine::Time::timeScale = 0;
    screen->Show(0, "");
    RunQueue();
    EXPECT_TRUE(screen->LastStateIsShow);
    EXPECT_EQ(screen->settledCount, 1);
}

TEST_F(GuiMenuWidget, MultiplierSetsTheLength) {
    HideNow();
    // The value is the length in seconds: 1 gives a fade of one second, against the usual third.
    screen->AnimationTimeMultiplyer = 1;
    screen->Show(0, "");
    EXPECT_NEAR(RunQueue(), 1.0, 0.05);
}

TEST_F(GuiMenuWidget, SecondTickComesOnceASecondOnlyAfterData) {
    int ticks = 0;
    for (int i = 0; i < 130; ++i) {
        StepFrames(1);
        // The flag is true for a single frame per tick, so adding it up counts the ticks. The 130
        // frames without data give 0, and the 180 frames after it, three seconds' worth, give 3.
        ticks += screen->UpdateOnSecond;
    }
    EXPECT_EQ(ticks, 0);
    HideNow();
    screen->Show(0, "d");
    RunQueue();
    for (int i = 0; i < 180; ++i) {
        StepFrames(1);
        ticks += screen->UpdateOnSecond;
    }
    EXPECT_EQ(ticks, 3);
}

TEST_F(GuiMenuWidget, OnlyTheHeadStopsARepeatedRequest) {
    HideNow();
    screen->Show(0, "a");
    screen->Hide();
    screen->Hide(); // the head is the show, so this one queues; the third would not
    EXPECT_EQ(screen->ShowQueue.size(), 3u);
    RunQueue();
    EXPECT_FALSE(screen->LastStateIsShow);
    EXPECT_EQ(screen->lastData, "a");
}

TEST_F(GuiMenuWidget, SplitData) {
    EXPECT_EQ(MenuWidget::SplitData(""), (std::vector<std::string>{""}));
    EXPECT_EQ(MenuWidget::SplitData("Hangar"), (std::vector<std::string>{"Hangar"}));
    EXPECT_EQ(MenuWidget::SplitData("0#15#0"), (std::vector<std::string>{"0", "15", "0"}));
    // There is one more part than there are separators, and empty parts are kept: two separators
    // give three parts. Even empty data gives one part, so the first field can be read without a
    // check.
    EXPECT_EQ(MenuWidget::SplitData("a##"), (std::vector<std::string>{"a", "", ""}));
}
