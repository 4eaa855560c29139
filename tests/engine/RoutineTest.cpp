/*
 * Checks how coroutines start, wait, resume and end under the component that owns them. Starting
 * one runs its body at once up to the first wait; the fixture's step calls then advance frames,
 * seconds or fixed updates until the wait is over. The bodies append marks to a log, so a test can
 * compare the whole order of events.
 */
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/Time.h"
#include "tests/common/SceneFixture.h"

#include <memory>
#include <string>
#include <vector>

using namespace engine;
using testing_support::SceneFixture;

namespace {
// Needs no behaviour of its own; it only gives routines an owner to be stopped or destroyed with.
struct Owner : Component {};

class RoutineTest : public SceneFixture {
protected:
    Owner* MakeOwner() { return GameObject::Create("owner")->AddComponent<Owner>(); }
    std::vector<std::string> log;
};

// The mark is taken by value because a coroutine keeps reference parameters as references, and a
// temporary string would be gone when the wait ends. The log may be a reference, as the fixture
// holds it.
Routine WaitThenMark(std::vector<std::string>& log, float seconds, std::string mark) {
    co_await WaitForSeconds(seconds);
    log.push_back(mark);
}

Routine Inner(std::vector<std::string>& log) {
    log.push_back("inner start");
    co_await NextFrame();
    log.push_back("inner end");
}

Routine Outer(std::vector<std::string>& log) {
    log.push_back("outer start");
    // Starts Inner without a frame in between and continues once Inner has finished.
    co_await Inner(log);
    log.push_back("outer end");
}
} // namespace

TEST_F(RoutineTest, RunsToFirstWaitAtOnceThenResumesAfterUpdate) {
    Owner* o = MakeOwner();
    o->StartCoroutine(Outer(log));
    EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner start"}));
    StepFrames(1);
    // One frame is enough for both: Outer goes on in the same frame in which Inner ends.
    EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner start", "inner end", "outer end"}));
    EXPECT_EQ(Routines::Count(), 0);
}

TEST_F(RoutineTest, ScaledWaitsFollowTheTimeScale) {
    Owner* o = MakeOwner();
    o->StartCoroutine(WaitThenMark(log, 1.0f, "done"));
    Time::timeScale = 0.0f;
    StepSeconds(5.0);
    EXPECT_TRUE(log.empty()); // paused game time never reaches the wait
    Time::timeScale = 0.2f;
    StepSeconds(4.9);
    EXPECT_TRUE(log.empty()); // 0.98 s of game time so far
    // Adds 0.04 s of game time, which brings the total to 1.02 s, past the 1 s wait.
    StepSeconds(0.2);
    EXPECT_EQ(log, (std::vector<std::string>{"done"}));
}

TEST_F(RoutineTest, RealtimeWaitIgnoresTimeScale) {
    Owner* o = MakeOwner();
    // State is passed as parameters because a lambda's captures live in the lambda object and not
    // in the coroutine frame.
    auto r = [](std::vector<std::string>& l) -> Routine {
        co_await WaitForSecondsRealtime(1.0f);
        l.push_back("real");
    };
    o->StartCoroutine(r(log));
    Time::timeScale = 0.0f;
    StepSeconds(0.9);
    EXPECT_TRUE(log.empty());
    StepSeconds(0.2);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(RoutineTest, WaitUntilAndFixedUpdate) {
    Owner* o = MakeOwner();
    bool flag = false;
    int fixedSeen = 0;
    auto until = [](bool& f, std::vector<std::string>& l) -> Routine {
        // The flag is held by reference, so setting the test's local variable is what ends the
        // wait.
        co_await WaitUntil([&f] { return f; });
        l.push_back("until");
    };
    auto fixed = [](int& n) -> Routine {
        for (int i = 0; i < 3; ++i) {
            co_await WaitForFixedUpdate();
            ++n;
        }
    };
    o->StartCoroutine(until(flag, log));
    o->StartCoroutine(fixed(fixedSeen));
    StepFixed(2);
    EXPECT_EQ(fixedSeen, 2);
    EXPECT_TRUE(log.empty());
    flag = true;
    StepFrames(1);
    EXPECT_EQ(log.size(), 1u);
    // Five more steps add only one to the count, since the loop ends after three waits.
    StepFixed(5);
    EXPECT_EQ(fixedSeen, 3);
}

TEST_F(RoutineTest, StopOneStopAllAndOwnerLifetime) {
    Owner* o = MakeOwner();
    RoutineId a = o->StartCoroutine(WaitThenMark(log, 0.1f, "a"));
    o->StartCoroutine(WaitThenMark(log, 0.1f, "b"));
    o->StopCoroutine(a);
    EXPECT_FALSE(Routines::IsRunning(a));
    StepSeconds(0.2);
    EXPECT_EQ(log, (std::vector<std::string>{"b"}));

    // Each of the next three routines ends in a different way: c by a stop call, d by deactivation
    // and e by the destruction of its owner. None may reach the log, and activating the object
    // again doesn't bring d back.
    o->StartCoroutine(WaitThenMark(log, 0.1f, "c"));
    o->StopAllCoroutines();
    o->StartCoroutine(WaitThenMark(log, 0.1f, "d"));
    o->gameObject()->SetActive(false); // deactivation ends routines
    o->gameObject()->SetActive(true);
    Owner* o2 = MakeOwner();
    o2->StartCoroutine(WaitThenMark(log, 0.1f, "e"));
    Object::Destroy(o2->gameObject());
    StepSeconds(0.3);
    EXPECT_EQ(log, (std::vector<std::string>{"b"}));
    EXPECT_EQ(Routines::Count(), 0);
}

TEST_F(RoutineTest, AnErrorInsideStopsOnlyThatRoutine) {
    Owner* o = MakeOwner();
    auto bad = []() -> Routine {
        // Waiting first makes the exception surface while routines are being resumed, not inside
        // StartCoroutine.
        co_await NextFrame();
        throw std::runtime_error("boom");
    };
    o->StartCoroutine(bad());
    o->StartCoroutine(WaitThenMark(log, 0.05f, "ok"));
    StepSeconds(0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"ok"}));
    bool logged = false;
    for (auto& l : logLines) logged |= l.find("boom") != std::string::npos;
    EXPECT_TRUE(logged);
}

// A routine stopped while it waits releases what its wait holds exactly once.
TEST_F(RoutineTest, StoppedWaitReleasesItsPredicateOnce) {
    Owner* o = MakeOwner();
    auto keep = std::make_shared<bool>(false);
    auto waiting = [](std::shared_ptr<bool> flag) -> Routine {
        // As a named local, the wait lives in the coroutine frame and has to be destroyed with it
        // when the routine is stopped.
        auto ready = WaitUntil([flag] { return *flag; });
        co_await ready;
    };
    o->StartCoroutine(waiting(keep));
    EXPECT_EQ(keep.use_count(), 3); // ours, the routine's argument, the wait's copy
    o->StopAllCoroutines();
    // A missed release would leave the count above 1.
    EXPECT_EQ(keep.use_count(), 1);
}
