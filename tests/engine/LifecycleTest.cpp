/*
 * Fixes the order in which components' hooks are called and the moments at which objects wake,
 * start, can be found and go away. Recorder appends each call to the shared g_calls, which the
 * fixture empties before a test; the tests then step frames by hand and compare the list, clearing
 * it midway to look at one stage alone. Faulty throws from a chosen hook, and Numbered destroys
 * other objects in the middle of a phase.
 */
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "tests/common/SceneFixture.h"

#include <stdexcept>
#include <string>
#include <vector>

using namespace engine;
using testing_support::SceneFixture;

namespace {
std::vector<std::string> g_calls;

struct Recorder : Component {
    // Read at the moment of each call, so a hook that runs after the name is changed records the
    // new name.
    std::string tagName = "r";
    void Awake() override { g_calls.push_back(tagName + ":Awake"); }
    void OnEnable() override { g_calls.push_back(tagName + ":OnEnable"); }
    void Start() override { g_calls.push_back(tagName + ":Start"); }
    void FixedUpdate() override { g_calls.push_back(tagName + ":FixedUpdate"); }
    void Update() override { g_calls.push_back(tagName + ":Update"); }
    void LateUpdate() override { g_calls.push_back(tagName + ":LateUpdate"); }
    void OnDisable() override { g_calls.push_back(tagName + ":OnDisable"); }
    void OnDestroy() override { g_calls.push_back(tagName + ":OnDestroy"); }
};

class LifecycleTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // Cleared after the base set-up, so any hook call made during it is dropped as well.
        g_calls.clear();
    }
};
} // namespace

TEST_F(LifecycleTest, HooksRunInEngineOrder) {
    GameObject* go = GameObject::Create("a");
    go->AddComponent<Recorder>();
    // On an active object both hooks have run by the time AddComponent returns; Start waits for
    // the next frame.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
    g_calls.clear();
    // One frame of exactly one fixed step.
    StepFrames(1, 0.02);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r:Start", "r:FixedUpdate", "r:Update", "r:LateUpdate"}));
    g_calls.clear();
    go->SetActive(false);
    Object::Destroy(go);
    StepFrames(1, 0.001); // no fixed step in a 1 ms frame
    // The object is already inactive when it is destroyed, so OnDisable appears once and is not
    // repeated by the destruction.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r:OnDisable", "r:OnDestroy"}));
}

TEST_F(LifecycleTest, BatchWakesAfterFieldsAreSet) {
    Recorder* r = nullptr;
    {
        // Waking is put off while the batch lives and happens when it goes out of scope at the
        // closing brace. The inner block is therefore needed: Awake then sees "set", not the
        // default "r".
        World::Batch batch;
        GameObject* go = GameObject::Create("a");
        r = go->AddComponent<Recorder>();
        EXPECT_TRUE(g_calls.empty());
        r->tagName = "set";
    }
    EXPECT_EQ(g_calls, (std::vector<std::string>{"set:Awake", "set:OnEnable"}));
}

TEST_F(LifecycleTest, InactiveObjectsWakeOnFirstActivationAndGetNoUpdates) {
    GameObject* parent = GameObject::Create("parent");
    parent->SetActive(false);
    GameObject* child = GameObject::Create("child", parent);
    child->AddComponent<Recorder>();
    // Each frame is long enough for a fixed step, so FixedUpdate would show up too if it reached
    // an object below an inactive parent.
    StepFrames(2, 0.02);
    EXPECT_TRUE(g_calls.empty());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    parent->SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
    g_calls.clear();
    StepFrames(1, 0.001);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r:Start", "r:Update", "r:LateUpdate"}));
}

TEST_F(LifecycleTest, DisabledComponentStartsWhenFirstEnabled) {
    GameObject* go = GameObject::Create("a");
    {
        World::Batch b;
        auto* r = go->AddComponent<Recorder>();
        // Inside the batch the component is switched off before it wakes. Awake still runs when
        // the batch ends, but OnEnable and Start wait for the first SetEnabled(true).
        r->SetEnabled(false);
    }
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r:Awake"}));
    StepFrames(1, 0.001);
    EXPECT_EQ(g_calls.size(), 1u);
    go->GetComponent<Recorder>()->SetEnabled(true);
    StepFrames(1, 0.001);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r:Awake", "r:OnEnable", "r:Start", "r:Update", "r:LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyHappensAtEndOfFrameOrAfterDelay) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    // A handle turns false once its target is gone, so the checks below never have to touch a raw
    // pointer to a destroyed object.
    Handle<GameObject> ha(a), hb(b);
    Object::Destroy(a);
    EXPECT_TRUE(ha); // still there for the rest of the frame
    Object::Destroy(b, 0.5f);
    StepFrames(1);
    EXPECT_FALSE(ha);
    EXPECT_TRUE(hb);
    // With the first frame's time added, 0.45 s must still fall short of the 0.5 s delay; another
    // 0.1 s brings the total to at least 0.55 s and past it.
    StepSeconds(0.45);
    EXPECT_TRUE(hb);
    StepSeconds(0.1);
    EXPECT_FALSE(hb);
}

TEST_F(LifecycleTest, ARenewedObjectEmptiesOldHandlesAndDropsItsTimedDestroy) {
    GameObject* a = GameObject::Create("a");
    Handle<GameObject> old(a);
    Object::Destroy(a, 0.1f);
    // The object stays at the same address but counts as a new one: older handles go empty, and
    // the destroy due after 0.1 s no longer applies to it. Waiting 0.3 s goes well beyond that
    // delay.
    a->RenewIdentity();
    Handle<GameObject> fresh(a);
    EXPECT_FALSE(old);
    StepSeconds(0.3);
    EXPECT_TRUE(fresh) << "the destroy asked for before the renewal was dropped";
    Object::Destroy(a);
    StepFrames(1);
    EXPECT_FALSE(fresh);
}

TEST_F(LifecycleTest, DestroyingParentTakesChildrenAndEmptiesHandles) {
    GameObject* p = GameObject::Create("p");
    GameObject* c = GameObject::Create("c", p);
    Handle<Recorder> hr(c->AddComponent<Recorder>());
    Handle<GameObject> hc(c);
    // Takes effect before it returns, so no frame is stepped before the handles to the child and
    // its component are checked.
    World::DestroyImmediate(p);
    EXPECT_FALSE(hc);
    EXPECT_FALSE(hr);
    EXPECT_EQ(hr.Get(), nullptr);
    EXPECT_EQ(World::ObjectCount(), 0u);
}

TEST_F(LifecycleTest, ComponentDestroyLeavesObject) {
    GameObject* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>();
    Object::Destroy(r);
    StepFrames(1, 0.001);
    // Asks the object again instead of using r, which may point to a destroyed component by now.
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    EXPECT_TRUE(go->IsAlive());
}

TEST_F(LifecycleTest, FindByNameTagAndLayerRecursion) {
    GameObject* root = GameObject::Create("root");
    GameObject* missile = GameObject::Create("M", root);
    missile->tag = "Missile";
    GameObject* hidden = GameObject::Create("hidden", root);
    hidden->tag = "Missile";
    hidden->SetActive(false);
    EXPECT_EQ(GameObject::Find("M"), missile);
    EXPECT_EQ(GameObject::FindWithTag("Missile"), missile);
    // The tag search passes over inactive objects, so only M counts, while FindChild and the layer
    // recursion still reach "hidden".
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Missile").size(), 1u);
    EXPECT_EQ(root->FindChild("hidden"), hidden);
    root->SetLayerRecursively(9);
    EXPECT_EQ(hidden->layer, 9);
    // Templates are never found.
    GameObject* t = GameObject::CreateTemplate("T");
    t->tag = "Missile";
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Missile").size(), 1u);
}

TEST_F(LifecycleTest, GetComponentInChildrenHonoursInactive) {
    GameObject* root = GameObject::Create("root");
    GameObject* off = GameObject::Create("off", root);
    off->SetActive(false);
    off->AddComponent<Recorder>();
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_NE(root->GetComponentInChildren<Recorder>(true), nullptr);
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>(true).size(), 1u);
}

namespace {
// Throws from one hook every time it is called.
struct Faulty : Component {
    std::string hook;
    int calls = 0;
    // Counts before it throws, so calls includes the failed ones. While hook is still empty it
    // matches no name and nothing is thrown.
    void Fail(const char* name) {
        if (hook != name) return;
        ++calls;
        throw std::runtime_error("bad value in " + hook);
    }
    void Start() override { Fail("Start"); }
    void FixedUpdate() override { Fail("FixedUpdate"); }
    void Update() override { Fail("Update"); }
    void LateUpdate() override { Fail("LateUpdate"); }
};

class HookErrorTest : public LifecycleTest, public ::testing::WithParamInterface<const char*> {};
} // namespace

// An error in one object's hook is logged and survived: the frame and everyone
// else go on, and the object keeps running.
TEST_P(HookErrorTest, IsLoggedAndTheFrameGoesOn) {
    const std::string hook = GetParam();
    auto* faulty = GameObject::Create("Radar")->AddComponent<Faulty>();
    faulty->hook = hook;
    // Created after the faulty object, so its turn comes later in each phase and would be lost if
    // the exception ended the loop.
    GameObject::Create("after")->AddComponent<Recorder>();
    StepFrames(10, 0.02);
    int updates = 0;
    for (const std::string& call : g_calls) updates += call == "r:Update";
    EXPECT_EQ(updates, 10);
    // Every 0.02 s frame holds one fixed step, so FixedUpdate is called 10 times like the
    // per-frame hooks. Start is called once: a throw does not earn it another try.
    EXPECT_EQ(faulty->calls, hook == "Start" ? 1 : 10);
    EXPECT_TRUE(faulty->enabled());
    int logged = 0;
    for (const std::string& line : logLines)
        logged +=
            line.find(hook + " of 'Radar' stopped by an error: bad value in " + hook) != std::string::npos;
    EXPECT_GE(logged, 1);
    EXPECT_LE(logged, 3); // a fault that repeats every frame does not flood the log
}

INSTANTIATE_TEST_SUITE_P(Hooks, HookErrorTest,
                         ::testing::Values("Start", "FixedUpdate", "Update", "LateUpdate"));

namespace {
std::vector<int> g_updated;
struct Numbered : Component {
    int number = 0;
    std::vector<GameObject*> doomed;
    void Update() override {
        g_updated.push_back(number);
        for (GameObject* g : doomed) World::DestroyImmediate(g);
        // Emptied after use, so the next Update does not destroy the same objects through stale
        // pointers.
        doomed.clear();
    }
};
} // namespace

// Destroying many objects in the middle of a phase squeezes the update list:
// every survivor still gets exactly one call, in creation order.
TEST_F(LifecycleTest, DestroyingManyInAPhaseSkipsAndRepeatsNoOne) {
    std::vector<Numbered*> all;
    for (int i = 0; i < 300; ++i) {
        all.push_back(GameObject::Create("n")->AddComponent<Numbered>());
        all.back()->number = i;
    }
    StepFrames(1, 0.001);
    g_updated.clear();
    // Number 50 destroys 100 to 249 during its own Update. All of them come later in the order, so
    // none may be called in that same frame, and 300 - 150 = 150 remain. Closing the gap
    // carelessly under the running loop could skip some from 250 on.
    for (int i = 100; i < 250; ++i) all[50]->doomed.push_back(all[static_cast<size_t>(i)]->gameObject());
    StepFrames(1, 0.001);
    std::vector<int> expected;
    for (int i = 0; i < 300; ++i)
        if (i < 100 || i >= 250) expected.push_back(i);
    EXPECT_EQ(g_updated, expected);
    g_updated.clear();
    StepFrames(1, 0.001);
    EXPECT_EQ(g_updated, expected);
    EXPECT_EQ(World::ComponentCount(), 150u);
    EXPECT_EQ(World::roots().size(), 150u);
}

// A component switched on and off before its first frame starts once, and one
// destroyed while it waits is forgotten.
TEST_F(LifecycleTest, WaitingForStartAcrossEnableTogglesAndDestruction) {
    GameObject* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>();
    auto* gone = GameObject::Create("b")->AddComponent<Recorder>();
    gone->tagName = "gone";
    // If each enabling queued the component afresh, it would be waiting up to four times by now;
    // Start must still run once.
    for (int i = 0; i < 3; ++i) {
        r->SetEnabled(false);
        r->SetEnabled(true);
    }
    World::DestroyImmediate(gone->gameObject());
    // Drops the hooks recorded so far, those of the destruction included. Any "gone:" entry after
    // this would be a call on a destroyed component.
    g_calls.clear();
    StepFrames(1, 0.001);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r:Start", "r:Update", "r:LateUpdate"}));
}
